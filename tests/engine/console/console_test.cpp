// The console: logged text reaching the console log file and the notify
// area, filtering, debug lines, and the logging-channel commands.
#include "console/console.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/logging.h"
#include "console_test_util.h"
#include "host/host.h"

#include <string>

namespace {

class ConsoleTest : public EngineConsoleTest {
protected:
  void SetUp() override {
    EngineConsoleTest::SetUp();
    m_SavedCommandLine = CommandLine()->GetCmdLine();
    m_nSavedDeveloper = GetDeveloperLevel();
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    LoggingSystem_PushLoggingState();
    LoggingSystem_RegisterLoggingListener(Con_GetLoggingListener());
  }
  void TearDown() override {
    LoggingSystem_PopLoggingState();
    Con_Shutdown();
    Con_ClearNotify();
    host_initialized = false;
    SetDeveloperLevel(m_nSavedDeveloper);
    CommandLine()->CreateCmdLine(m_SavedCommandLine.c_str());
    EngineConsoleTest::TearDown();
  }
  static void SetVar(const char *pName, const char *pValue) { g_pCVar->FindVar(pName)->SetValue(pValue); }
  static std::string NotifyText(int i) {
    std::string text;
    for (const char16_t *p = Con_NotifyLine(i).m_szText; *p; ++p)
      text += char(*p);
    return text;
  }

  ScratchFolder m_Game;

private:
  std::string m_SavedCommandLine;
  int m_nSavedDeveloper = 0;
};

TEST_F(ConsoleTest, CondebugWritesLoggedTextToConsoleLog) {
  CommandLine()->CreateCmdLine("marrowfen -condebug");
  Con_Init();
  EXPECT_TRUE(Con_IsLogging());
  EXPECT_STREQ(Con_LogFileName(), "console.log");
  ConMsg("first line\n");
  Log_Warning(LOG_GENERAL, "a warning\n");
  Con_ColorPrintf(Color(1, 2, 3, 255), "direct %d\n", 7);
  EXPECT_EQ(m_Game.Read("console.log"), "first line\na warning\ndirect 7\n");

  // A path that leaves the game folder is not a log file name.
  SetVar("con_logfile", "../escape.log");
  EXPECT_TRUE(Con_IsLogging()); // -condebug still logs
  EXPECT_STREQ(Con_LogFileName(), "console.log");
}

TEST_F(ConsoleTest, WithoutCondebugNothingIsLogged) {
  CommandLine()->CreateCmdLine("marrowfen");
  Con_Init();
  EXPECT_FALSE(Con_IsLogging());
  ConMsg("not logged\n");
  SetVar("con_logfile", "../escape.log");
  EXPECT_FALSE(Con_IsLogging());
  SetVar("con_logfile", "logs.txt");
  EXPECT_TRUE(Con_IsLogging());
  ConMsg("logged\n");
  EXPECT_EQ(m_Game.Read("console.log"), "");
  EXPECT_EQ(m_Game.Read("logs.txt"), "logged\n");
}

TEST_F(ConsoleTest, ConclearlogEmptiesTheOldLog) {
  m_Game.Write("console.log", "old\n");
  CommandLine()->CreateCmdLine("marrowfen -condebug");
  Con_Init();
  ConMsg("kept\n");
  EXPECT_EQ(m_Game.Read("console.log"), "old\nkept\n");
  Con_Shutdown();
  CommandLine()->CreateCmdLine("marrowfen -condebug -conclearlog");
  Con_Init();
  ConMsg("new\n");
  EXPECT_EQ(m_Game.Read("console.log"), "new\n");
}

TEST_F(ConsoleTest, NotifyLinesJoinAgeAndStayFewerThanContimes) {
  CommandLine()->CreateCmdLine("marrowfen");
  Con_Init();
  host_initialized = true;
  SetDeveloperLevel(0);
  ConMsg("hidden\n");
  EXPECT_EQ(Con_NotifyLineCount(), 0);

  SetDeveloperLevel(1);
  ConMsg("one ");
  ConMsg("line\n");
  ASSERT_GE(Con_NotifyLineCount(), 1);
  EXPECT_EQ(NotifyText(0), "one line\n");
  EXPECT_FLOAT_EQ(Con_NotifyLine(0).m_flLifeRemaining, 8.0f);

  for (int i = 0; i < 20; ++i)
    ConMsg("line %d\n", i);
  EXPECT_LE(Con_NotifyLineCount(), 7);

  EXPECT_TRUE(Con_AgeNotify(7.5f));
  EXPECT_FALSE(Con_AgeNotify(0.5f));
  EXPECT_EQ(Con_NotifyLineCount(), 0);
}

TEST_F(ConsoleTest, FilterHidesFromNotifyButNotFromLog) {
  CommandLine()->CreateCmdLine("marrowfen -condebug");
  Con_Init();
  host_initialized = true;
  SetDeveloperLevel(1);
  SetVar("con_filter_enable", "1");
  SetVar("con_filter_text", "KEEP");
  ConMsg("drop this\n");
  ConMsg("keep this\n");
  SetVar("con_filter_enable", "0");
  ASSERT_EQ(Con_NotifyLineCount(), 2); // the kept line and the empty current one
  EXPECT_EQ(NotifyText(0), "keep this\n");
  EXPECT_EQ(m_Game.Read("console.log"), "drop this\nkeep this\n");
}

TEST_F(ConsoleTest, DebugLines) {
  Con_NPrintf(-1, "ignored");
  Con_NPrintf(MAX_DBG_NOTIFY, "ignored");
  EXPECT_FALSE(Con_AnyDebugLineSet());
  con_nprint_t info{5, -1.0f, {1.0f, 0.0f, 0.0f}, true};
  Con_NXPrintf(&info, "once %d", 1);
  int slots[MAX_DBG_NOTIFY];
  ASSERT_EQ(Con_CollectDebugLines(100.0f, slots, MAX_DBG_NOTIFY), 1);
  EXPECT_EQ(slots[0], 5);
  EXPECT_TRUE(Con_DebugLine(5).m_bFixedFont);
  EXPECT_EQ(Con_CollectDebugLines(100.0f, slots, MAX_DBG_NOTIFY), 0); // one frame only
  EXPECT_FALSE(Con_AnyDebugLineSet());
}

// The logging-channel commands on channels of this test.
BEGIN_DEFINE_LOGGING_CHANNEL(LOG_TEST_A, "ConTestA")
ADD_LOGGING_CHANNEL_TAG("ConTestTag");
END_DEFINE_LOGGING_CHANNEL();
BEGIN_DEFINE_LOGGING_CHANNEL(LOG_TEST_B, "ConTestB")
ADD_LOGGING_CHANNEL_TAG("ConTestTag");
ADD_LOGGING_CHANNEL_TAG("ConTestOther");
END_DEFINE_LOGGING_CHANNEL();

class LogCommandsTest : public EngineConsoleTest {
protected:
  void TearDown() override {
    for (LoggingChannelID_t channel : {LOG_TEST_A, LOG_TEST_B}) {
      LoggingSystem_SetChannelSpewLevel(channel, LS_MESSAGE);
      LoggingSystem_SetChannelFlags(channel, 0);
      LoggingSystem_SetChannelColor(channel, UNSPECIFIED_LOGGING_COLOR);
    }
    EngineConsoleTest::TearDown();
  }
};

TEST_F(LogCommandsTest, LevelByNameAndByTags) {
  Run("log_level contesta warning");
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_A), LS_WARNING);
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_B), LS_MESSAGE);

  Run("log_level +ConTestTag -ConTestOther error");
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_A), LS_ERROR);
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_B), LS_MESSAGE);

  // Refused: mixed specifiers, unknown levels, too few arguments.
  Run("log_level ConTestB +ConTestTag off");
  Run("log_level ConTestB loud");
  Run("log_level off");
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_B), LS_MESSAGE);
  Run("log_level ConTestB OFF");
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_B), LS_HIGHEST_SEVERITY);
}

TEST_F(LogCommandsTest, TooManySpecifiersAreRefused) {
  std::string line = "log_level";
  for (int i = 0; i < 17; ++i)
    line += " ConTestA";
  Run((line + " off").c_str());
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_A), LS_MESSAGE);
}

TEST_F(LogCommandsTest, FlagsAndColor) {
  Run("log_flags ConTestA +donotecho");
  EXPECT_EQ(LoggingSystem_GetChannelFlags(LOG_TEST_A), LCF_DO_NOT_ECHO);
  Run("log_flags ConTestA +ConsoleOnly");
  Run("log_flags ConTestA -donotecho");
  EXPECT_EQ(LoggingSystem_GetChannelFlags(LOG_TEST_A), LCF_CONSOLE_ONLY);
  Run("log_flags ConTestA donotecho");
  Run("log_flags ConTestA +loud");
  EXPECT_EQ(LoggingSystem_GetChannelFlags(LOG_TEST_A), LCF_CONSOLE_ONLY);

  Run("log_color ConTestB 11223344");
  const Color clr = LoggingSystem_GetChannelColor(LOG_TEST_B);
  EXPECT_EQ(clr.r(), 0x11);
  EXPECT_EQ(clr.g(), 0x22);
  EXPECT_EQ(clr.b(), 0x33);
  EXPECT_EQ(clr.a(), 0x44);
  for (const char *bad : {"112233", "1122334455", "GG223344", ""}) {
    Run((std::string("log_color ConTestB \"") + bad + "\"").c_str());
    EXPECT_EQ(LoggingSystem_GetChannelColor(LOG_TEST_B).GetRawColor(), clr.GetRawColor()) << bad;
  }
  Run("log_dumpchannels");
}

} // namespace
