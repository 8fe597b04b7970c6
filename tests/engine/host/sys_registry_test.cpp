// The registry access over the platform store, kept in a scratch file.
#include "host/sys_registry.h"

#include "host/registrystore.h"

#include "outside/filesystem_test_util.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class Registry : public ::testing::Test {
protected:
  void SetUp() override { setenv("QUARN_REGISTRY_FILE", (dir / "registry.txt").c_str(), 1); }
  void TearDown() override { unsetenv("QUARN_REGISTRY_FILE"); }
  ScratchFolder dir;
};

TEST_F(Registry, TypedRoundTrip) {
  std::unique_ptr<IRegistry> reg(CreateRegistryAccess("Quarn\\roundtrip\\Settings"));
  reg->SetInt("ScreenWidth", -1280);
  reg->SetString("Name", "abc");
  reg->SetIntIn("Video", "Mode", 7);
  reg->SetStringIn("Video", "Aspect", "wide");
  EXPECT_EQ(reg->GetInt("ScreenWidth", 0), -1280);
  EXPECT_STREQ(reg->GetString("Name", "def"), "abc");
  EXPECT_EQ(reg->GetIntIn("Video", "Mode", 0), 7);
  EXPECT_STREQ(reg->GetStringIn("Video", "Aspect", ""), "wide");
  // The joined name is one value under the key, not a sub-key.
  EXPECT_EQ(reg->GetInt("Video\\Mode", 0), 7);
  EXPECT_FALSE(RegistryStore()->KeyExists("Software\\Morvane\\Quarn\\roundtrip\\Settings\\Video"));

  // The values live in the store: a second access sees them.
  std::unique_ptr<IRegistry> again(CreateRegistryAccess("Quarn\\roundtrip\\Settings"));
  EXPECT_EQ(again->GetInt("ScreenWidth", 0), -1280);
}

TEST_F(Registry, MissingAndWrongTypeGiveDefault) {
  std::unique_ptr<IRegistry> reg(CreateRegistryAccess("Quarn\\types"));
  reg->SetString("Text", "5");
  reg->SetInt("Number", 5);
  EXPECT_EQ(reg->GetInt("Text", 42), 42);
  EXPECT_STREQ(reg->GetString("Number", "dflt"), "dflt");
  EXPECT_EQ(reg->GetInt("Missing", -3), -3);
  EXPECT_EQ(reg->GetString("Missing", nullptr), nullptr);

  // Text that does not fit the 512-byte buffer is not returned.
  reg->SetString("Long", std::string(512, 'x').c_str());
  EXPECT_STREQ(reg->GetString("Long", "short"), "short");
  reg->SetString("Fits", std::string(511, 'y').c_str());
  EXPECT_EQ(std::string(reg->GetString("Fits", "")), std::string(511, 'y'));
}

TEST_F(Registry, ClosedRegistryReadsDefaultsAndIgnoresWrites) {
  registry->Close();
  registry->SetInt("Ignored", 1);
  EXPECT_EQ(registry->GetInt("Ignored", 9), 9);
  EXPECT_STREQ(registry->GetString("Ignored", "d"), "d");

  ASSERT_TRUE(registry->Open("Quarn\\closedtest"));
  EXPECT_EQ(registry->GetInt("Ignored", 9), 9); // the write above went nowhere
  registry->SetInt("Kept", 3);
  EXPECT_TRUE(RegistryStore()->KeyExists("Software\\Morvane\\Quarn\\closedtest\\Settings"));
  registry->Close();
  EXPECT_EQ(registry->GetInt("Kept", 0), 0);
  ASSERT_TRUE(registry->Open("Quarn\\closedtest"));
  EXPECT_EQ(registry->GetInt("Kept", 0), 3);
  registry->Close();
}

TEST_F(Registry, GetStringSharesOneBuffer) {
  std::unique_ptr<IRegistry> reg(CreateRegistryAccess("Quarn\\shared"));
  reg->SetString("A", "first");
  reg->SetString("B", "second");
  const char *pA = reg->GetString("A", "");
  const char *pB = reg->GetString("B", "");
  EXPECT_EQ(pA, pB);
  EXPECT_STREQ(pA, "second");
}

} // namespace
