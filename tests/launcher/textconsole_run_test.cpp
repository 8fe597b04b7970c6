// The headless game's console on the terminal, end to end: the shipped
// executable, started with -textmode, shows its console on standard output
// and runs the lines piped or typed on standard input. Each case runs a copy
// of the run tree; a run that never ends is killed.
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of the text that equal the given one.
int CountLines(const std::string &text, const std::string &line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    n += l == line;
  return n;
}

class TextConsoleRunTest : public ShippedGameTest {
protected:
  // The game with its input already waiting on standard input: a pipe whose
  // writer then closes, /dev/null, or a terminal whose controlling process
  // it is.
  GameRun Run(const std::vector<std::string> &extraArgs, ChildInput input, const std::string &text = "") {
    std::vector<std::string> args{"-textmode", "-nomessagebox", "-noshaderapi", "-nosound"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    GameRunOptions options;
    options.m_Input = input;
    options.m_InputText = text;
    return RunWithArgs(args, options);
  }
  // A test script that runs frames, then reports and quits: a game still
  // running after its input ended gets there.
  void WriteLateQuitScript() {
    WriteTreeFile("marrowfen/testscripts/late_quit.txt", "Test_WaitForCheckPoint frame_end\n"
                                                         "Test_StartLoop frames\n"
                                                         "Test_RunFrame\n"
                                                         "Test_LoopCount frames 5\n"
                                                         "echo still running\n"
                                                         "quit\n");
  }
};

TEST_F(TextConsoleRunTest, PipedLinesRunWithTheirOutputOnStdoutOnceAndQuitEndsTheGame) {
  const std::string overlong(3000, 'x');
  GameRun r = Run({"-condebug"}, ChildInput::Pipe,
                  "echo hi\nstatus\nno_such_command\n" + overlong + "\necho after\nquit\necho never\n");
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stdout << r.m_Stderr;
  const std::string &out = r.m_Stdout;
  for (const char *pLine : {"hi ", "Can't \"status\", not connected", "Unknown command \"no_such_command\"",
                            "Console input line longer than 2047 characters ignored.", "after "})
    EXPECT_EQ(CountLines(out, pLine), 1) << pLine << "\n" << out;
  EXPECT_LT(out.find("hi \n"), out.find("after \n")) << out;
  EXPECT_EQ(out.find("never"), std::string::npos) << out;
  EXPECT_EQ(out.find(overlong), std::string::npos);

  // The console log still receives the console's text.
  const std::string log = ReadTreeFile("bin/console.log") + ReadTreeFile("marrowfen/console.log");
  EXPECT_EQ(CountLines(log, "hi "), 1) << log;
}

TEST_F(TextConsoleRunTest, InputThatEndsWithoutQuitLeavesTheGameRunning) {
  WriteLateQuitScript();
  struct Case {
    const char *name;
    ChildInput input;
    const char *text;
  };
  for (const Case &c :
       {Case{"pipe", ChildInput::Pipe, "echo piped\n"}, Case{"/dev/null", ChildInput::DevNull, ""}}) {
    GameRun r = Run({"-testscript", "late_quit.txt"}, c.input, c.text);
    ASSERT_EQ(r.m_nExitCode, 0) << c.name << "\n" << r.m_Stdout << r.m_Stderr;
    EXPECT_EQ(CountLines(r.m_Stdout, "still running "), 1) << c.name << "\n" << r.m_Stdout;
    if (*c.text) {
      EXPECT_LT(r.m_Stdout.find("piped \n"), r.m_Stdout.find("still running")) << r.m_Stdout;
    }
  }
}

TEST_F(TextConsoleRunTest, TypedLinesRunAndEndOfInputOnATerminalQuits) {
  // Ctrl+D at the start of a line ends a terminal's input.
  GameRun r = Run({}, ChildInput::Terminal, "echo typed\n\x04");
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stdout << r.m_Stderr;
  EXPECT_EQ(CountLines(r.m_Stdout, "typed "), 1) << r.m_Stdout;
}

} // namespace
