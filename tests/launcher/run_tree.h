// The shipped run tree copied to a temporary folder, and its executable run
// the way a user starts it: from a working folder outside the game's root
// (the temporary folder itself), with its own runtime folder and registry
// file. A run that never ends is killed; nothing waits on a timer otherwise.
#pragma once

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

struct RunResult {
  int m_nExitCode; // -1 when the run was killed for taking too long
  std::string m_Output;
};

inline std::string ReadTextFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline RunResult RunWithTimeout(const std::filesystem::path &exe, const std::vector<std::string> &args,
                                const std::filesystem::path &cwd) {
  constexpr int kRunTimeoutMs = 120000;
  const std::filesystem::path outFile = cwd / "run_output.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0)
      _exit(120);
    setenv("XDG_RUNTIME_DIR", cwd.c_str(), 1);
    setenv("QUARN_REGISTRY_FILE", (cwd / "registry.txt").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The headless game reads its console from stdin: none here.
    if (!freopen("/dev/null", "r", stdin) || !freopen(outFile.c_str(), "w", stdout))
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
  const int nCode = bTimedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return {nCode, ReadTextFile(outFile)};
}

class RunTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_runtree_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    m_Root = m_Temp / "root";
    std::filesystem::copy(QUARN_ROOT, m_Root, std::filesystem::copy_options::recursive);
    // A fresh install has no saved configuration; runs of the tree in place
    // may have left one.
    std::filesystem::remove(m_Root / "marrowfen/cfg/config.cfg");
  }
  void TearDown() override { std::filesystem::remove_all(m_Temp); }

  RunResult Run(const std::vector<std::string> &args) {
    return RunWithTimeout(m_Root / "marrowfen.x86_64", args, m_Temp);
  }
  // A file of the game folder.
  std::filesystem::path Game(const std::string &relative) const { return m_Root / "marrowfen" / relative; }
  void WriteGameFile(const std::string &relative, const std::string &contents) const {
    std::ofstream(Game(relative), std::ios::binary) << contents;
  }
  // Every file of that name below the temporary folder, the working folder
  // and the run tree both.
  std::vector<std::filesystem::path> FindAll(const std::string &fileName) const {
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_Temp))
      if (entry.path().filename() == fileName)
        found.push_back(entry.path());
    return found;
  }

  std::filesystem::path m_Temp;
  std::filesystem::path m_Root;
};
