#include "child_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// A descriptor closed when it goes out of scope. Every one is close-on-exec
// and above the standard three, so that a test process started with one of
// those closed cannot have the child's stream land on it and vanish at exec.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) { Reset(fd); }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  ~Fd() { Close(); }
  void Reset(int fd) {
    Close();
    m_n = fd < 0 || fd > 2 ? fd : Moved(fd);
  }
  void Close() {
    if (m_n >= 0)
      close(m_n);
    m_n = -1;
  }
  int Get() const { return m_n; }

private:
  static int Moved(int fd) {
    const int above = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return above;
  }
  int m_n = -1;
};

// The child's side, between fork and exec: only calls that are safe there
// while other threads of the test hold locks (no allocation, no stdio).
[[noreturn]] void BecomeProgram(const char *exe, char *const *argv, char *const *envp, const char *cwd,
                                int in, int out, int err, bool bTerminal) {
  if (bTerminal && (setsid() < 0 || ioctl(in, TIOCSCTTY, 0) != 0))
    _exit(123);
  if (chdir(cwd) != 0)
    _exit(120);
  if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
    _exit(122);
  execve(exe, argv, envp);
  _exit(121);
}

// Waits on the child's process descriptor: no sleeping, and a child still
// running at the limit is ended.
int WaitForExit(pid_t pid, int timeLimitMs) {
  bool bOverran = false;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    int n;
    do {
      n = poll(&pfd, 1, timeLimitMs);
    } while (n < 0 && errno == EINTR);
    if (n == 0) {
      kill(pid, SIGKILL);
      bOverran = true;
    }
    close(pidfd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (bOverran)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramResult Failed(const std::string &what) {
  ProgramResult result;
  result.m_Stderr = what;
  return result;
}

std::string Error(const char *what) { return std::string(what) + ": " + strerror(errno); }

// The child's end of its input in childEnd; for a terminal, its controlling
// side in keepOpen, which must outlive the child (closing it hangs up).
// Empty, or what failed.
std::string MakeInput(const ProgramRun &run, Fd &childEnd, Fd &keepOpen) {
  const std::string &text = run.m_InputText;
  if (run.m_Input == ChildInput::DevNull) {
    childEnd.Reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
    return childEnd.Get() >= 0 ? "" : Error("/dev/null");
  }
  if (run.m_Input == ChildInput::Pipe) {
    // All of the text waits in the pipe, and the writer closes before the
    // child starts: it reads the text, then the end of its input. A text
    // larger than the pipe is refused rather than left blocking.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
      return Error("pipe");
    childEnd.Reset(fds[0]);
    Fd writer(fds[1]);
    if (fcntl(writer.Get(), F_SETFL, O_NONBLOCK) != 0)
      return Error("pipe");
    return write(writer.Get(), text.data(), text.size()) == ssize_t(text.size())
               ? ""
               : "the input text does not fit a pipe (" + std::to_string(text.size()) + " bytes)";
  }
  keepOpen.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  char name[128];
  if (keepOpen.Get() < 0 || grantpt(keepOpen.Get()) != 0 || unlockpt(keepOpen.Get()) != 0 ||
      ptsname_r(keepOpen.Get(), name, sizeof(name)) != 0)
    return Error("terminal");
  childEnd.Reset(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (childEnd.Get() < 0 || write(keepOpen.Get(), text.data(), text.size()) != ssize_t(text.size()))
    return Error("terminal");
  return {};
}

} // namespace

ProgramResult RunProgram(const ProgramRun &run) {
  Fd in, terminal;
  if (const std::string error = MakeInput(run, in, terminal); !error.empty())
    return Failed(error);
  const int outFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  Fd out(open(run.m_StdoutFile.c_str(), outFlags, 0644));
  const bool bOneOutput = run.m_StderrFile == run.m_StdoutFile;
  Fd err(bOneOutput ? -1 : open(run.m_StderrFile.c_str(), outFlags, 0644));
  if (out.Get() < 0 || (!bOneOutput && err.Get() < 0))
    return Failed(Error("output files"));

  // Everything the child needs is made before the fork.
  std::vector<char *> argv{const_cast<char *>(run.m_Exe.c_str())};
  for (const std::string &arg : run.m_Args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (const std::string &entry : run.m_Env)
    envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);

  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0)
    BecomeProgram(run.m_Exe.c_str(), argv.data(), envp.data(), run.m_Cwd.c_str(), in.Get(), out.Get(),
                  bOneOutput ? out.Get() : err.Get(), run.m_Input == ChildInput::Terminal);
  if (pid < 0)
    return Failed(Error("fork"));
  in.Close();
  out.Close();
  err.Close();

  ProgramResult result;
  result.m_nExitCode = WaitForExit(pid, run.m_nTimeLimitMs);
  terminal.Close();
  result.m_Stdout = ReadFileText(run.m_StdoutFile);
  if (!bOneOutput)
    result.m_Stderr = ReadFileText(run.m_StderrFile);
  return result;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string> &changes) {
  std::vector<std::string> env;
  for (char **entry = environ; *entry; ++entry)
    env.emplace_back(*entry);
  for (const std::string &change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string &entry) {
      return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
             entry[name.size()] == '=';
    });
    if (change.size() > name.size())
      env.push_back(change);
  }
  return env;
}

std::string ReadFileText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in)
    text << in.rdbuf();
  return text.str();
}

RunningProgram::RunningProgram(const ProgramRun &run) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    m_StartError = Error("pipe");
    return;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    m_StartError = Error("pipe");
    close(in[0]);
    close(in[1]);
    return;
  }
  Fd childIn(in[0]), childOut(out[1]);
  Fd input(in[1]), output(out[0]);

  std::vector<char *> argv{const_cast<char *>(run.m_Exe.c_str())};
  for (const std::string &arg : run.m_Args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (const std::string &entry : run.m_Env)
    envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);

  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0)
    BecomeProgram(run.m_Exe.c_str(), argv.data(), envp.data(), run.m_Cwd.c_str(), childIn.Get(),
                  childOut.Get(), childOut.Get(), false);
  if (pid < 0) {
    m_StartError = Error("fork");
    return;
  }
  m_nPid = pid;
  // Taken over from the guards: this object closes them.
  m_nInput = fcntl(input.Get(), F_DUPFD_CLOEXEC, 3);
  m_nOutput = fcntl(output.Get(), F_DUPFD_CLOEXEC, 3);
  // A child that ended must not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

RunningProgram::~RunningProgram() {
  if (m_nPid > 0 && m_nExitCode == -2) {
    kill(m_nPid, SIGKILL);
    Finish(60000);
  }
  if (m_nInput >= 0)
    close(m_nInput);
  if (m_nOutput >= 0)
    close(m_nOutput);
}

bool RunningProgram::Send(const std::string &text) {
  if (m_nInput < 0)
    return false;
  size_t nDone = 0;
  while (nDone < text.size()) {
    const ssize_t n = write(m_nInput, text.data() + nDone, text.size() - nDone);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    nDone += size_t(n);
  }
  return true;
}

bool RunningProgram::ReadSome(int timeLimitMs) {
  if (m_nOutput < 0)
    return false;
  pollfd pfd{m_nOutput, POLLIN, 0};
  int n;
  do {
    n = poll(&pfd, 1, timeLimitMs < 0 ? 0 : timeLimitMs);
  } while (n < 0 && errno == EINTR);
  if (n <= 0)
    return false;
  char buffer[4096];
  ssize_t nRead;
  do {
    nRead = read(m_nOutput, buffer, sizeof(buffer));
  } while (nRead < 0 && errno == EINTR);
  if (nRead <= 0) {
    close(m_nOutput);
    m_nOutput = -1;
    return false;
  }
  m_Output.append(buffer, size_t(nRead));
  return true;
}

namespace {
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  return int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}
} // namespace

bool RunningProgram::WaitForOutput(const std::string &text, int timeLimitMs, size_t nFrom) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
  for (;;) {
    // The whole output is searched each time, so a text split across two
    // reads is found too.
    if (m_Output.size() >= nFrom && m_Output.find(text, nFrom) != std::string::npos)
      return true;
    const int nLeft = MillisecondsUntil(deadline);
    if (nLeft == 0 || !ReadSome(nLeft))
      return m_Output.find(text, std::min(nFrom, m_Output.size())) != std::string::npos;
  }
}

int RunningProgram::Finish(int timeLimitMs) {
  if (m_nPid <= 0)
    return -2;
  if (m_nExitCode != -2)
    return m_nExitCode;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
  if (m_nInput >= 0) {
    close(m_nInput);
    m_nInput = -1;
  }
  while (m_nOutput >= 0 && MillisecondsUntil(deadline) > 0)
    ReadSome(MillisecondsUntil(deadline));
  m_nExitCode = WaitForExit(m_nPid, std::max(MillisecondsUntil(deadline), 1));
  // What the child wrote before it was ended.
  while (m_nOutput >= 0 && ReadSome(0)) {
  }
  return m_nExitCode;
}
