#include "host_test_util.h"

#include <string>

namespace {

class HostConfigTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    WriteGameFile("cfg/config_default.cfg", "bind w +forward\nbind s +back\n");
  }
  // Captures what reading the configuration prints.
  std::string Read() {
    testing::internal::CaptureStdout();
    Host_ReadConfiguration(-1);
    return testing::internal::GetCapturedStdout();
  }
};

} // namespace

TEST_F(HostConfigTest, FirstStartRunsTheDefaultsAndWritesConfigAtOnce) {
  ASSERT_FALSE(GameFileExists("cfg/config.cfg"));
  EXPECT_NE(Read().find("Host_WriteConfiguration: Wrote cfg/config.cfg\n"), std::string::npos);
  const std::string written = ReadGameFile("cfg/config.cfg");
  EXPECT_EQ(written.rfind("unbindall\n", 0), 0u) << written;
  EXPECT_NE(written.find("bind \"W\" \"+forward\"\n"), std::string::npos) << written;
  EXPECT_NE(written.find("bind \"S\" \"+back\"\n"), std::string::npos) << written;
  // Writing stays closed outside start-up.
  EXPECT_FALSE(g_HostStatus.bConfigWriteAllowed);

  // The next start reads config.cfg and does not rewrite it.
  Key_Shutdown();
  WriteGameFile("cfg/config.cfg", "bind d +moveright\n");
  EXPECT_EQ(Read().find("Wrote"), std::string::npos);
  EXPECT_STREQ(Key_GetBinding(Key_CodeForName("D")), "+moveright");
  EXPECT_EQ(ReadGameFile("cfg/config.cfg"), "bind d +moveright\n");
}

TEST_F(HostConfigTest, EssentialBindingsAreAlwaysThere) {
  Read();
  EXPECT_STREQ(Key_GetBinding(ButtonCode_t(70)), "cancelselect");
  EXPECT_STREQ(Key_GetBinding(ButtonCode_t(57)), "toggleconsole");
  EXPECT_STREQ(Key_GetBinding(ButtonCode_t(94)), "askconnect_accept");
}

TEST_F(HostConfigTest, WriteConfigCommandNamesTheFileInCfg) {
  Read();
  g_HostStatus.bConfigWriteAllowed = true;
  const struct {
    const char *pCommand;
    const char *pFile;
  } cases[] = {{"host_writeconfig mysettings.txt\n", "cfg/mysettings.cfg"},
               {"host_writeconfig some/folder/other\n", "cfg/other.cfg"},
               {"host_writeconfig_ss 0 split.cfg\n", "cfg/split.cfg"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pCommand);
    EXPECT_EQ(Run(c.pCommand), std::string("Host_WriteConfiguration: Wrote ") + c.pFile + "\n");
    EXPECT_EQ(ReadGameFile(c.pFile).rfind("unbindall\n", 0), 0u);
  }
  EXPECT_EQ(Run("host_writeconfig a b\n"), "Usage:  writeconfig <filename.cfg>\n");
  EXPECT_EQ(Run("host_writeconfig_ss\n"), "Usage:  writeconfig <controller index> <filename.cfg>\n");
}

TEST_F(HostConfigTest, NothingIsWrittenWithoutBindingsOrBeforeReading) {
  // Before the configuration was read: silently nothing.
  g_HostStatus.bConfigWriteAllowed = true;
  EXPECT_EQ(Run("host_writeconfig\n"), "");
  Read();
  for (int nBound : {0, 1}) {
    Key_Shutdown();
    if (nBound)
      Key_SetBinding(Key_CodeForName("W"), "+forward");
    EXPECT_EQ(Run("host_writeconfig\n"), "skipping config.cfg output, no keys bound\n");
  }
  mapEditMode = true;
  Key_SetBinding(Key_CodeForName("S"), "+back");
  EXPECT_EQ(Run("host_writeconfig\n"), "skipping config.cfg output when in map edit mode\n");
}

TEST(HostBuildNumber, CountsDaysFromTheEngineEpoch) {
  const struct {
    const char *pDate;
    int nBuild;
  } cases[] = {{"May  9 2012", 4932}, {"Dec 31 2012", 5168}, {"may 10 2012", 4933}};
  for (const auto &c : cases)
    EXPECT_EQ(ComputeBuildNumber(c.pDate), c.nBuild) << c.pDate;
}

TEST_F(HostConfigTest, EarlyVariablesComeFromConfigBeforeAnythingRuns) {
  ConVar inMemory("save_in_memory", "0");
  ConVar chapters("sv_unlockedchapters", "1");
  g_pCVar->RegisterConCommand(&inMemory);
  g_pCVar->RegisterConCommand(&chapters);
  WriteGameFile("cfg/config.cfg", "bind w +forward\nSAVE_IN_MEMORY \"1\"\nsv_unlockedchapters 7\n");
  Host_RestoreEarlyVariables();
  EXPECT_EQ(inMemory.GetInt(), 1);
  EXPECT_EQ(chapters.GetInt(), 7);
  // Nothing was executed.
  EXPECT_EQ(Key_GetBinding(Key_CodeForName("W")), nullptr);
  g_pCVar->UnregisterConCommand(&inMemory);
  g_pCVar->UnregisterConCommand(&chapters);
}
