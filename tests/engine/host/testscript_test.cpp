// The test-script manager over scripts in a scratch game folder, and the
// shutdown-function list.
#include "engine/child_process.h"
#include "engine/console/console_fixture.h"
#include "host/testscript.h"
#include "host/tracestartup.h"

#include "basis1/ccommand.h"
#include "basis1/convar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Recorded;
void Record_f(const CCommand &args) { g_Recorded.push_back(args.GetCommandString()); }
ConCommand ts_record("ts_record", Record_f);

class TestScriptTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    g_pCVar->RegisterConCommand(&ts_record);
    g_Recorded.clear();
  }
  void TearDown() override {
    GetTestScriptMgr()->StartScript("no such script"); // closes any script left running
    g_pCVar->UnregisterConCommand(&ts_record);
    EngineCommandTest::TearDown();
  }
  // Writes the script and starts it as the console command would.
  std::string Start(const std::string &text) {
    WriteGameFile("testscripts/t.txt", text);
    return Run("Test_StartScript t.txt");
  }
  // Runs the command in a child process that it is expected to end.
  static ChildResult RunFatal(const char *pCommand) {
    return RunInChild([pCommand] {
      Cbuf_AddText(0, pCommand);
      Cbuf_Execute();
    });
  }
  std::string CheckPoint(const char *pName) {
    testing::internal::CaptureStdout();
    GetTestScriptMgr()->CheckPoint(pName);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(TestScriptTest, SemicolonsSplitAndCommentsEndCommands) {
  Start("ts_record a; ts_record b // c; ts_record d\nts_record e/f\nts_record g");
  EXPECT_EQ(g_Recorded, (std::vector<std::string>{"ts_record a", " ts_record b ", "ts_record e/f", "ts_record g"}));
  EXPECT_FALSE(GetTestScriptMgr()->IsInitialized()); // closed at the end of the file
}

TEST_F(TestScriptTest, WaitsForCheckPointsAndOnceSkipsOneAlreadySeen) {
  Start("Test_WaitForCheckPoint map_load\nts_record loaded\nTest_RunFrame\nts_record frame\n"
        "Test_WaitForCheckPoint MAP_LOAD once\nts_record again\nTest_WaitForCheckPoint map_load\nts_record never\n");
  EXPECT_TRUE(g_Recorded.empty());
  CheckPoint("frame_end"); // not the awaited one
  EXPECT_TRUE(g_Recorded.empty());
  CheckPoint("Map_Load");
  EXPECT_EQ(g_Recorded, (std::vector<std::string>{"ts_record loaded"}));
  CheckPoint("frame_end");
  EXPECT_EQ(g_Recorded, (std::vector<std::string>{"ts_record loaded", "ts_record frame", "ts_record again"}));
  EXPECT_STREQ(GetTestScriptMgr()->WaitCheckPoint(), "map_load");
}

TEST_F(TestScriptTest, LoopCountRunsTheBodyThatManyTimesThenForgetsTheLoop) {
  Start("Test_StartLoop body\nts_record pass\nTest_LoopCount BODY 3\nts_record done\nTest_WaitForCheckPoint x");
  EXPECT_EQ(g_Recorded, (std::vector<std::string>{"ts_record pass", "ts_record pass", "ts_record pass",
                                                  "ts_record done"}));
  EXPECT_EQ(GetTestScriptMgr()->LoopCountOf("body"), -1);
  ChildResult r = RunFatal("Test_Loop body");
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE((r.m_Stdout + r.m_Stderr).find("CTestScriptMgr::LoopCount( body ): no loop with this name exists."),
            std::string::npos);
}

TEST_F(TestScriptTest, LoopCountMinusOneLoopsForever) {
  Start("Test_StartLoop forever\nTest_RunFrame\nTest_LoopCount forever -1\nts_record out\n");
  for (int i = 0; i < 50; ++i)
    CheckPoint("frame_end");
  EXPECT_EQ(GetTestScriptMgr()->LoopCountOf("forever"), 50);
  EXPECT_TRUE(g_Recorded.empty());
}

TEST_F(TestScriptTest, RandomChanceJoinsTokensEachWithASpace) {
  Run("Test_RandomChance 0 ts_record never");
  EXPECT_TRUE(g_Recorded.empty());
  Run("Test_RandomChance 100 ts_record a b");
  EXPECT_EQ(g_Recorded, (std::vector<std::string>{"ts_record a b "}));
}

TEST_F(TestScriptTest, StartScriptWithoutNameShowsUsageThenFails) {
  const std::string out = Run("Test_StartScript");
  const size_t usage = out.find("Test_StartScript: requires filename of script to start (file must be under "
                                "testscripts directory).\n");
  const size_t error = out.find("Error starting testscript ''\n");
  ASSERT_NE(usage, std::string::npos) << out;
  ASSERT_NE(error, std::string::npos) << out;
  EXPECT_LT(usage, error);
  EXPECT_FALSE(GetTestScriptMgr()->IsInitialized());
}

TEST_F(TestScriptTest, DebugLinesSkipFrameEnd) {
  Run("testscript_debug 1");
  std::string out = Start("Test_RunFrame\nTest_WaitForCheckPoint screenshot\n");
  EXPECT_EQ(out.find("TESTSCRIPT:"), std::string::npos) << out;
  out = CheckPoint("frame_end");
  EXPECT_EQ(out, "TESTSCRIPT: waiting for checkpoint 'screenshot'.\n");
  out = CheckPoint("screenshot");
  EXPECT_NE(out.find("TESTSCRIPT: CheckPoint -> 'screenshot'.\n"), std::string::npos) << out;
  Run("testscript_debug 0");
}

TEST_F(TestScriptTest, MisusedCommandsAreFatal) {
  struct Case {
    const char *m_pCommand;
    const char *m_pMessage;
  } cases[] = {
      {"Test_Wait", "Test_Wait: requires seconds parameter."},
      {"Test_StartLoop a", "CTestScriptMgr: not initialized."},
      {"Test_LoopCount a", "Test_LoopCount: requires a loop name and number of times to loop."},
      {"Test_LoopForNumSeconds a 1", "CTestScriptMgr: not initialized."},
      {"Test_RandomChance 50", "Test_RandomChance: requires percentage chance parameter (0-100) followed by "
                               "command to execute."},
      {"Test_SendKey", "Test_SendKey: requires key to send."},
  };
  for (const Case &c : cases) {
    ChildResult r = RunFatal(c.m_pCommand);
    EXPECT_NE(r.m_nExitCode, 0) << c.m_pCommand;
    EXPECT_NE((r.m_Stdout + r.m_Stderr).find(c.m_pMessage), std::string::npos) << c.m_pCommand;
  }
}

TEST(ShutdownFunctionList, ReportsUnknownAndMissingShutdownSteps) {
  TraceReportAndClear();
  testing::internal::CaptureStdout();
  TraceShutdown("Never_Started()", 1);
  TraceInit("A_Init()", "A_Shutdown()", 1);
  TraceInit("B_Init()", "B_Shutdown()", 1);
  TraceShutdown("b_shutdown()", 1);
  TraceShutdown("Never_Started()", 1);
  TraceReportAndClear();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Mismatched shutdown function Never_Started()\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Shutdown function Never_Started() not in list!!!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Missing shutdown function for A_Init() : A_Shutdown()\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("B_Init()"), std::string::npos) << out;
}

} // namespace
