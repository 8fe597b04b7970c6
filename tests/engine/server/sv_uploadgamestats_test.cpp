// The game-statistics service: the switches that turn statistics off, the
// machine identity kept in the user's registry, and uploads refused while
// no statistics server is known.
#include "iuploadgamestats.h"

#include "host/sys_registry.h"

#include "basis0/icommandline.h"
#include "basis1/interface.h"
#include "outside/filesystem_test_util.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>

namespace {

class UploadGameStatsTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QUARN_REGISTRY_FILE", (m_Dir / "registry.txt").c_str(), 1);
    m_pStats = static_cast<IUploadGameStats *>(CreateInterfaceInternal("ServerUploadGameStats001", nullptr));
    ASSERT_NE(m_pStats, nullptr);
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine("test");
    unsetenv("QUARN_REGISTRY_FILE");
  }

  ScratchFolder m_Dir;
  IUploadGameStats *m_pStats = nullptr;
};

TEST_F(UploadGameStatsTest, StatisticsAreOnUnlessSwitchedOff) {
  const struct {
    const char *pCommandLine;
    int nDisableGameStats; // -1: no value stored
    bool bEnabled;
  } cases[] = {
      {"test", -1, true},
      {"test", 0, true},
      {"test", 1, false},
      {"test -nogamestats", 0, false},
      {"test -nogamestats", -1, false},
  };
  for (const auto &c : cases) {
    CommandLine()->CreateCmdLine(c.pCommandLine);
    std::unique_ptr<IRegistry> pRegistry(CreateRegistryAccess("Plexo"));
    pRegistry->SetInt("DisableGameStats", c.nDisableGameStats < 0 ? 0 : c.nDisableGameStats);
    EXPECT_EQ(m_pStats->IsGameStatsLoggingEnabled(), c.bEnabled)
        << c.pCommandLine << " " << c.nDisableGameStats;
  }
}

TEST_F(UploadGameStatsTest, TheMachineIdentityIsMadeOnceAndKept) {
  char first[64], second[64];
  m_pStats->GetPseudoUniqueId(first, sizeof(first));
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{16}"))) << first;
  m_pStats->GetPseudoUniqueId(second, sizeof(second));
  EXPECT_STREQ(first, second);
  std::unique_ptr<IRegistry> pRegistry(CreateRegistryAccess("Plexo"));
  EXPECT_STREQ(pRegistry->GetString("PseudoUUID", ""), first);

  char small[5];
  m_pStats->GetPseudoUniqueId(small, sizeof(small));
  EXPECT_EQ(std::string(small), std::string(first, 4)) << "cut to the buffer";
  m_pStats->GetPseudoUniqueId(nullptr, 0); // nothing to fill
}

TEST_F(UploadGameStatsTest, UploadsAreRefusedWithoutAStatisticsServer) {
  const char blob[] = "stats";
  m_pStats->InitConnection();
  m_pStats->UpdateConnection();
  EXPECT_FALSE(m_pStats->UploadGameStats("boxroom", 1, sizeof(blob), blob));
  EXPECT_FALSE(m_pStats->ReservedQuery());
  EXPECT_FALSE(m_pStats->IsHDREnabled());
}

} // namespace
