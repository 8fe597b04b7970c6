// The real executable end to end: the shipped smoke test script waits for
// frames, loops and quits, and "maps *" lists the shipped map. A run that
// never ends is killed.
#include "shipped_game.h"

#include <string>

namespace fs = std::filesystem;

namespace {

class TestScriptRunTest : public ShippedGameTest {
protected:
  // Standard output and error in one, as the terminal shows them.
  GameRun RunScript(const std::vector<std::string> &args) {
    GameRunOptions options;
    options.m_bOneOutput = true;
    return RunWithArgs(args, options);
  }
};

TEST_F(TestScriptRunTest, SmokeScriptRunsFramesLoopsAndQuits) {
  GameRun r = RunScript({"-textmode", "-condebug", "-testscript", "smoke.txt"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stdout;
  // The console's text reaches the terminal and the console log alike.
  std::string log;
  for (const fs::path &path : FindAll("console.log"))
    log += ReadFileText(path);
  for (const std::string *pText : {&r.m_Stdout, &log}) {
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
  GameRun r = RunScript(
      {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "-condebug", "+maps", "*", "+quit"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stdout;
  std::string log;
  for (const fs::path &path : FindAll("console.log"))
    log += ReadFileText(path);
  EXPECT_NE(log.find(" boxroom.bsp\n"), std::string::npos) << log;
}

TEST_F(TestScriptRunTest, MissingScriptFromTheCommandLineIsFatal) {
  GameRun r = RunScript({"-textmode", "-testscript", "no_such_script.txt"});
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE(r.m_nExitCode, -1) << r.m_Stdout;
  EXPECT_NE(r.m_Stdout.find("StartTestScript( no_such_script.txt ) failed."), std::string::npos)
      << r.m_Stdout;
}

} // namespace
