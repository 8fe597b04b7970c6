// A test script driving the real executable end to end: the shipped smoke
// script waits for frames, loops and quits. A run that never ends is killed.
#include "run_tree.h"

#include <string>

namespace fs = std::filesystem;

namespace {

class TestScriptRunTest : public RunTreeTest {};

TEST_F(TestScriptRunTest, SmokeScriptRunsFramesLoopsAndQuits) {
  RunResult r = Run({"-textmode", "-condebug", "-testscript", "smoke.txt"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  // The console's text reaches the console log, not the standard output.
  for (const fs::path &log : FindAll("console.log"))
    r.m_Output += ReadTextFile(log);
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = r.m_Output.find("smoke frame", pos);
    ASSERT_NE(pos, std::string::npos) << r.m_Output;
    ++pos;
  }
  EXPECT_EQ(r.m_Output.find("smoke frame", pos), std::string::npos) << r.m_Output;
  EXPECT_NE(r.m_Output.find("smoke done", pos), std::string::npos) << r.m_Output;
}

TEST_F(TestScriptRunTest, MissingScriptFromTheCommandLineIsFatal) {
  RunResult r = Run({"-textmode", "-testscript", "no_such_script.txt"});
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE(r.m_nExitCode, -1) << r.m_Output;
  EXPECT_NE(r.m_Output.find("StartTestScript( no_such_script.txt ) failed."), std::string::npos) << r.m_Output;
}

} // namespace
