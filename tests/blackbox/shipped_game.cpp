#include "shipped_game.h"

#include "test_paths.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A start and quit takes well under a few seconds; a run still going after
// this is hung and is ended.
constexpr int kRunTimeLimitMs = 60000;

// Where -condebug writes the log, preferred first. It is being moved to the
// game folder; until then it may still be found beside the modules.
const std::array<const char *, 2> kConsoleLogPlaces = {"marrowfen/console.log", "bin/console.log"};

std::string ReadWhole(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The child's side of a run: a clean environment of its own (the
// single-instance lock, the registry file and the home folder all in the
// test's folder, so that tests run in parallel), then the executable. The
// sanitizers' options are the test's, leak checks included.
[[noreturn]] void ExecGame(const fs::path &exe, const std::vector<std::string> &args, const fs::path &temp,
                           const fs::path &cwd) {
  if (chdir(cwd.c_str()) != 0)
    _exit(120);
  setenv("XDG_RUNTIME_DIR", temp.c_str(), 1);
  setenv("QUARN_REGISTRY_FILE", (temp / "registry.txt").c_str(), 1);
  setenv("HOME", temp.c_str(), 1);
  for (const char *name : {"XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "VPROJECT"})
    unsetenv(name);
  const int in = open((temp / "stdin.txt").c_str(), O_RDONLY);
  const int out = open((temp / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open((temp / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
      dup2(err, STDERR_FILENO) < 0)
    _exit(122);
  std::vector<char *> argv{const_cast<char *>(exe.c_str())};
  for (const std::string &arg : args)
    argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(121);
}

// Waits on the child's process descriptor: no sleeping, and a hung run is
// ended after the time limit.
int WaitForGame(pid_t pid) {
  bool bOverran = false;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    if (poll(&pfd, 1, kRunTimeLimitMs) == 0) {
      kill(pid, SIGKILL);
      bOverran = true;
    }
    close(pidfd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (bOverran)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

bool GameRun::ConsoleHas(const std::string &text) const {
  return m_Stdout.find(text) != std::string::npos || m_ConsoleLog.find(text) != std::string::npos;
}

std::vector<std::string> GameRun::ConsoleLines() const {
  return SplitLines(m_ConsoleLogPath.empty() ? m_Stdout : m_ConsoleLog);
}

std::ostream &operator<<(std::ostream &out, const GameRun &run) {
  out << "exit code " << run.m_nExitCode << "\n--- stdout ---\n"
      << run.m_Stdout << "\n--- stderr ---\n"
      << run.m_Stderr << "\n--- console.log";
  if (!run.m_ConsoleLogPath.empty())
    out << " (" << run.m_ConsoleLogPath.string() << ")";
  return out << " ---\n" << run.m_ConsoleLog << "\n---";
}

const std::vector<std::string> ShippedGameTest::kHeadless = {"-textmode", "-nomessagebox", "-noshaderapi",
                                                             "-nosound", "-condebug"};

void ShippedGameTest::SetUp() {
  const char *tmpdir = getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/quarn_blackbox_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
  m_Temp = pattern;
  m_Root = m_Temp / "root";
  m_Cwd = m_Temp / "cwd";
  fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive);
  fs::create_directory(m_Cwd);
  ASSERT_TRUE(fs::exists(m_Root / "marrowfen.x86_64")) << "no run tree at " << QUARN_ROOT;
}

void ShippedGameTest::TearDown() {
  std::error_code error;
  if (!m_Temp.empty())
    fs::remove_all(m_Temp, error);
}

GameRun ShippedGameTest::Run(const std::vector<std::string> &cfgLines,
                             const std::vector<std::string> &switches) {
  std::string cfg;
  for (const std::string &line : cfgLines)
    cfg += line + "\n";
  WriteTreeFile(fs::path("marrowfen/cfg") / (std::string(kCfgName) + ".cfg"), cfg);
  std::vector<std::string> args = kHeadless;
  args.insert(args.end(), switches.begin(), switches.end());
  args.insert(args.end(), {"+exec", kCfgName, "+quit"});
  return RunWithArgs(args);
}

GameRun ShippedGameTest::RunWithArgs(const std::vector<std::string> &args, const std::string &stdinText) {
  std::ofstream(m_Temp / "stdin.txt", std::ios::binary) << stdinText;
  std::array<std::string, kConsoleLogPlaces.size()> logsBefore;
  std::array<bool, kConsoleLogPlaces.size()> logExisted{};
  for (size_t i = 0; i < kConsoleLogPlaces.size(); ++i) {
    logExisted[i] = fs::exists(m_Root / kConsoleLogPlaces[i]);
    logsBefore[i] = ReadWhole(m_Root / kConsoleLogPlaces[i]);
  }

  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0)
    ExecGame(m_Root / "marrowfen.x86_64", args, m_Temp, m_Cwd);
  GameRun run;
  if (pid < 0)
    return run;
  run.m_nExitCode = WaitForGame(pid);
  run.m_Stdout = ReadWhole(m_Temp / "stdout.txt");
  run.m_Stderr = ReadWhole(m_Temp / "stderr.txt");

  // The log this run wrote: the first place this run changed, else the
  // first that exists. Text appended to the old log is this run's; a log
  // that no longer starts with the old text was cleared and is read whole.
  for (int pass = 0; pass < 2 && run.m_ConsoleLogPath.empty(); ++pass) {
    for (size_t i = 0; i < kConsoleLogPlaces.size(); ++i) {
      const fs::path path = m_Root / kConsoleLogPlaces[i];
      if (!fs::exists(path))
        continue;
      const std::string text = ReadWhole(path);
      if (pass == 0 && logExisted[i] && text == logsBefore[i])
        continue;
      run.m_ConsoleLogPath = path;
      run.m_ConsoleLog = text.compare(0, logsBefore[i].size(), logsBefore[i]) == 0
                             ? text.substr(logsBefore[i].size())
                             : text;
      break;
    }
  }
  return run;
}

std::string ShippedGameTest::ReadTreeFile(const fs::path &relative) const {
  return ReadWhole(m_Root / relative);
}

void ShippedGameTest::WriteTreeFile(const fs::path &relative, const std::string &text) const {
  fs::create_directories((m_Root / relative).parent_path());
  std::ofstream(m_Root / relative, std::ios::binary) << text;
}

fs::path BlackboxBuildFile(const char *pName) {
  // The run tree is <build>/game.
  return fs::path(QUARN_ROOT).parent_path() / "tests" / "blackbox" / pName;
}
