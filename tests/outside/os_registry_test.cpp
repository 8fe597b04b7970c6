#include "os/os_registry.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_registry_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/sub/registry.txt";
    setenv("QUARN_REGISTRY_FILE", file_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUARN_REGISTRY_FILE");
    unlink(file_.c_str());
    rmdir((dir_ + "/sub").c_str());
    rmdir(dir_.c_str());
  }
  void WriteRaw(const std::string &text) {
    ASSERT_TRUE(os::RegistrySetInt("x", "y", 1)); // creates the folder
    FILE *fp = fopen(file_.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    fwrite(text.data(), 1, text.size(), fp);
    fclose(fp);
  }
  std::string dir_, file_;
};

TEST_F(RegistryTest, ValuesKeepTheirTypeAndSurviveRewrites) {
  const char *key = "Software\\Morvane\\Quarn";
  EXPECT_FALSE(os::RegistryKeyExists(key));
  ASSERT_TRUE(os::RegistrySetString(key, "Relaunch URL", "http://a\tb\\c\nd"));
  ASSERT_TRUE(os::RegistrySetInt(key, "Count", -7));
  EXPECT_TRUE(os::RegistryKeyExists("software\\morvane\\QUARN"));

  char text[64];
  ASSERT_TRUE(os::RegistryGetString(key, "relaunch url", text, sizeof(text)));
  EXPECT_STREQ(text, "http://a\tb\\c\nd");
  int32_t n = 0;
  ASSERT_TRUE(os::RegistryGetInt(key, "Count", &n));
  EXPECT_EQ(n, -7);
  // An int is not text and text is not an int.
  EXPECT_FALSE(os::RegistryGetString(key, "Count", text, sizeof(text)));
  EXPECT_FALSE(os::RegistryGetInt(key, "Relaunch URL", &n));

  char small[5];
  ASSERT_TRUE(os::RegistryGetString(key, "Relaunch URL", small, sizeof(small)));
  EXPECT_STREQ(small, "http");

  ASSERT_TRUE(os::RegistrySetInt(key, "Count", 12));
  ASSERT_TRUE(os::RegistryGetInt(key, "Count", &n));
  EXPECT_EQ(n, 12);
  EXPECT_TRUE(os::RegistryDeleteValue(key, "Relaunch URL"));
  EXPECT_FALSE(os::RegistryDeleteValue(key, "Relaunch URL"));
  EXPECT_FALSE(os::RegistryGetString(key, "Relaunch URL", text, sizeof(text)));
}

TEST_F(RegistryTest, MalformedLinesAreSkipped) {
  static const char kRaw[] = "k\tgood\ti\t5\n"
                             "k\tbad\ti\t99999999999\n"
                             "k\tnotype\tq\tv\n"
                             "k\tshort\n"
                             "\tnokey\ts\tv\n"
                             "k\tnum\ti\t12x\n"
                             "\x01\xff\0\t\t\t\t\n"
                             "k\ttext\ts\ttrail\\";
  WriteRaw(std::string(kRaw, sizeof(kRaw) - 1));
  int32_t n = 0;
  EXPECT_TRUE(os::RegistryGetInt("k", "good", &n));
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(os::RegistryGetInt("k", "bad", &n));
  EXPECT_FALSE(os::RegistryGetInt("k", "num", &n));
  EXPECT_FALSE(os::RegistryKeyExists(""));
  char text[16];
  EXPECT_TRUE(os::RegistryGetString("k", "text", text, sizeof(text)));
  EXPECT_STREQ(text, "trail\\");
}

} // namespace
