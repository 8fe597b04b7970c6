// The real executable end to end: the shipped smoke test script waits for
// frames, loops and quits, and "maps *" lists the shipped map. A run that
// never ends is killed.
#include "test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRunTimeoutMs = 120000;

struct RunResult {
  int m_nExitCode; // -1 when the run was killed for taking too long
  std::string m_Output;
};

RunResult RunWithTimeout(const fs::path &exe, const std::vector<std::string> &args, const fs::path &cwd) {
  const fs::path outFile = cwd / "run_output.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0)
      _exit(120);
    setenv("XDG_RUNTIME_DIR", cwd.c_str(), 1);
    setenv("QUARN_REGISTRY_FILE", (cwd / "registry.txt").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (!freopen(outFile.c_str(), "w", stdout))
      _exit(122);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    std::vector<char *> argv{const_cast<char *>(exe.c_str())};
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(121);
  }
  // Waits on the child's process descriptor: no sleeping, and a hung run
  // is ended after the time-out.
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
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  const int nCode = bTimedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return {nCode, text.str()};
}

class TestScriptRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_testscript_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    m_Root = m_Temp / "root";
    fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(m_Temp); }
  RunResult Run(const std::vector<std::string> &args) {
    return RunWithTimeout(m_Root / "marrowfen.x86_64", args, m_Temp);
  }
  // The console's text reaches the console log, not the standard output.
  std::string ConsoleLog() const {
    std::string text;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_Root))
      if (entry.path().filename() == "console.log") {
        std::ifstream in(entry.path());
        std::stringstream log;
        log << in.rdbuf();
        text += log.str();
      }
    return text;
  }
  fs::path m_Temp;
  fs::path m_Root;
};

TEST_F(TestScriptRunTest, SmokeScriptRunsFramesLoopsAndQuits) {
  RunResult r = Run({"-textmode", "-condebug", "-testscript", "smoke.txt"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  r.m_Output += ConsoleLog();
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = r.m_Output.find("smoke frame", pos);
    ASSERT_NE(pos, std::string::npos) << r.m_Output;
    ++pos;
  }
  EXPECT_EQ(r.m_Output.find("smoke frame", pos), std::string::npos) << r.m_Output;
  EXPECT_NE(r.m_Output.find("smoke done", pos), std::string::npos) << r.m_Output;
}

TEST_F(TestScriptRunTest, TheShippedMapIsListed) {
  RunResult r =
      Run({"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "-condebug", "+maps", "*", "+quit"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  const std::string log = ConsoleLog();
  EXPECT_NE(log.find(" boxroom.bsp\n"), std::string::npos) << log;
}

TEST_F(TestScriptRunTest, MissingScriptFromTheCommandLineIsFatal) {
  RunResult r = Run({"-textmode", "-testscript", "no_such_script.txt"});
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE(r.m_nExitCode, -1) << r.m_Output;
  EXPECT_NE(r.m_Output.find("StartTestScript( no_such_script.txt ) failed."), std::string::npos)
      << r.m_Output;
}

} // namespace
