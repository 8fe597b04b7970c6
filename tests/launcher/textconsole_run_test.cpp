// The headless game's console on the terminal, end to end: the shipped
// executable, started with -textmode, shows its console on standard output
// and runs the lines piped or typed on standard input. Each case runs a copy
// of the run tree; a run that never ends is killed.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRunTimeoutMs = 120000;

enum class Input { Pipe, DevNull, Terminal };

struct RunResult {
  int m_nExitCode; // -1 when the run was killed for taking too long
  std::string m_Stdout;
  std::string m_Stderr;
};

std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the text that equal the given one.
int CountLines(const std::string &text, const std::string &line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    n += l == line;
  return n;
}

// Runs the game in cwd with the input already waiting on its standard input
// (a pipe whose writer then closes, /dev/null, or a terminal whose
// controlling process it is); stdout and stderr go to files.
RunResult RunGame(const fs::path &exe, const std::vector<std::string> &args, const fs::path &cwd, Input input,
                  const std::string &text) {
  int inputFd = -1, writerFd = -1;
  if (input == Input::Pipe) {
    int fds[2];
    if (pipe(fds) != 0 || write(fds[1], text.data(), text.size()) != ssize_t(text.size()))
      return {-2, "", "pipe"};
    inputFd = fds[0];
    writerFd = fds[1];
  } else if (input == Input::Terminal) {
    writerFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (writerFd < 0 || grantpt(writerFd) != 0 || unlockpt(writerFd) != 0)
      return {-2, "", "pty"};
    inputFd = open(ptsname(writerFd), O_RDWR | O_NOCTTY);
    if (inputFd < 0 || write(writerFd, text.data(), text.size()) != ssize_t(text.size()))
      return {-2, "", "pty"};
  } else {
    inputFd = open("/dev/null", O_RDONLY);
  }

  const fs::path outFile = cwd / "run_stdout.txt", errFile = cwd / "run_stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0)
      _exit(120);
    if (input == Input::Terminal && (setsid() < 0 || ioctl(inputFd, TIOCSCTTY, 0) != 0))
      _exit(123);
    if (writerFd >= 0)
      close(writerFd);
    dup2(inputFd, STDIN_FILENO);
    close(inputFd);
    setenv("XDG_RUNTIME_DIR", cwd.c_str(), 1);
    setenv("QUARN_REGISTRY_FILE", (cwd / "registry.txt").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr))
      _exit(122);
    std::vector<char *> argv{const_cast<char *>(exe.c_str())};
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(121);
  }
  close(inputFd);
  // A pipe's writer goes at once, so the game sees the end of its input; a
  // terminal stays open until the game is gone (closing it would hang up).
  if (input == Input::Pipe)
    close(writerFd);

  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  bool bTimedOut = false;
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    if (poll(&pfd, 1, kRunTimeoutMs) == 0) {
      kill(pid, SIGKILL);
      bTimedOut = true;
    }
    close(pidfd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (input == Input::Terminal)
    close(writerFd);
  const int nCode = bTimedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return {nCode, ReadFile(outFile), ReadFile(errFile)};
}

class TextConsoleRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_textconsole_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    m_Root = m_Temp / "root";
    fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(m_Temp); }

  RunResult Run(const std::vector<std::string> &extraArgs, Input input, const std::string &text = "") {
    std::vector<std::string> args{"-textmode", "-nomessagebox", "-noshaderapi", "-nosound"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return RunGame(m_Root / "marrowfen.x86_64", args, m_Temp, input, text);
  }
  // A test script that runs frames, then reports and quits: a game still
  // running after its input ended gets there.
  void WriteLateQuitScript() {
    std::ofstream(m_Root / "marrowfen" / "testscripts" / "late_quit.txt")
        << "Test_WaitForCheckPoint frame_end\n"
           "Test_StartLoop frames\n"
           "Test_RunFrame\n"
           "Test_LoopCount frames 5\n"
           "echo still running\n"
           "quit\n";
  }

  fs::path m_Temp;
  fs::path m_Root;
};

TEST_F(TextConsoleRunTest, PipedLinesRunWithTheirOutputOnStdoutOnceAndQuitEndsTheGame) {
  const std::string overlong(3000, 'x');
  RunResult r = Run({"-condebug"}, Input::Pipe,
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
  const std::string log =
      ReadFile(m_Root / "bin" / "console.log") + ReadFile(m_Root / "marrowfen" / "console.log");
  EXPECT_EQ(CountLines(log, "hi "), 1) << log;
}

TEST_F(TextConsoleRunTest, InputThatEndsWithoutQuitLeavesTheGameRunning) {
  WriteLateQuitScript();
  struct Case {
    const char *name;
    Input input;
    const char *text;
  };
  for (const Case &c : {Case{"pipe", Input::Pipe, "echo piped\n"}, Case{"/dev/null", Input::DevNull, ""}}) {
    RunResult r = Run({"-testscript", "late_quit.txt"}, c.input, c.text);
    ASSERT_EQ(r.m_nExitCode, 0) << c.name << "\n" << r.m_Stdout << r.m_Stderr;
    EXPECT_EQ(CountLines(r.m_Stdout, "still running "), 1) << c.name << "\n" << r.m_Stdout;
    if (*c.text) {
      EXPECT_LT(r.m_Stdout.find("piped \n"), r.m_Stdout.find("still running")) << r.m_Stdout;
    }
  }
}

TEST_F(TextConsoleRunTest, TypedLinesRunAndEndOfInputOnATerminalQuits) {
  // Ctrl+D at the start of a line ends a terminal's input.
  RunResult r = Run({}, Input::Terminal, "echo typed\n\x04");
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stdout << r.m_Stderr;
  EXPECT_EQ(CountLines(r.m_Stdout, "typed "), 1) << r.m_Stdout;
}

} // namespace
