// Runs the real executable of a run tree in a child process: in a given
// working folder, with changes to the environment, standard output and error
// together in one file. A run that does not end in time is killed, so a test
// never hangs on a game that keeps running.
#pragma once

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct RunTreeResult {
  int m_nExitCode; // 128 + signal when killed by one; -1 when it ran too long
  std::string m_Output;
};

// Each pair sets a variable; a null value removes it.
using RunTreeEnv = std::vector<std::pair<std::string, const char *>>;

inline RunTreeResult RunTreeProgram(const std::filesystem::path &exe, const std::vector<std::string> &args,
                                    const std::filesystem::path &cwd, const RunTreeEnv &env,
                                    int timeoutMs = 120000) {
  const std::filesystem::path outFile = cwd / "run_output.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0)
      _exit(120);
    for (const auto &[name, value] : env)
      value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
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
    if (poll(&pfd, 1, timeoutMs) == 0) {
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
