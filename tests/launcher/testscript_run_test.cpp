// The real executable end to end: the shipped smoke test script waits for
// frames, loops and quits, and "maps *" lists the shipped map. A run that
// never ends is killed.
#include "run_tree.h"

#include <string>

namespace fs = std::filesystem;

namespace {

class TestScriptRunTest : public RunTreeTest {};

TEST_F(TestScriptRunTest, SmokeScriptRunsFramesLoopsAndQuits) {
  RunResult r = Run({"-textmode", "-condebug", "-testscript", "smoke.txt"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  // The console's text reaches the terminal and the console log alike.
  std::string log;
  for (const fs::path &path : FindAll("console.log"))
    log += ReadTextFile(path);
  for (const std::string *pText : {&r.m_Output, &log}) {
    const std::string &text = *pText;
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
      pos = text.find("smoke frame", pos);
      ASSERT_NE(pos, std::string::npos) << text;
      ++pos;
    }
    EXPECT_EQ(text.find("smoke frame", pos), std::string::npos) << text;
    EXPECT_NE(text.find("smoke done", pos), std::string::npos) << text;
  }
}

TEST_F(TestScriptRunTest, TheShippedMapIsListed) {
  RunResult r =
      Run({"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "-condebug", "+maps", "*", "+quit"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  std::string log;
  for (const fs::path &path : FindAll("console.log"))
    log += ReadTextFile(path);
  EXPECT_NE(log.find(" boxroom.bsp\n"), std::string::npos) << log;
}

TEST_F(TestScriptRunTest, MissingScriptFromTheCommandLineIsFatal) {
  RunResult r = Run({"-textmode", "-testscript", "no_such_script.txt"});
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE(r.m_nExitCode, -1) << r.m_Output;
  EXPECT_NE(r.m_Output.find("StartTestScript( no_such_script.txt ) failed."), std::string::npos) << r.m_Output;
}

} // namespace
