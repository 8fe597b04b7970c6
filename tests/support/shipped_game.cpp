#include "shipped_game.h"

#include "test_paths.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Where -condebug writes the log, preferred first. It is being moved to the
// game folder; until then it may still be found beside the modules.
const std::array<const char *, 2> kConsoleLogPlaces = {"marrowfen/console.log", "bin/console.log"};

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

const std::vector<std::string> ShippedGame::kHeadless = {"-textmode", "-nomessagebox", "-noshaderapi",
                                                         "-nosound", "-condebug"};

std::string ShippedGame::Prepare() {
  const char *tmpdir = getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/quarn_game_XXXXXX";
  if (!mkdtemp(pattern.data()))
    return "cannot make " + pattern;
  m_Temp = pattern;
  m_Root = m_Temp / "root";
  m_Cwd = m_Temp / "cwd";
  std::error_code error;
  fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive, error);
  fs::create_directory(m_Cwd);
  if (error || !fs::exists(m_Root / "marrowfen.x86_64"))
    return std::string("no run tree at ") + QUARN_ROOT + " " + error.message();
  // Runs of the tree in place may have left one.
  fs::remove(m_Root / "marrowfen/cfg/config.cfg");
  return {};
}

ShippedGame::~ShippedGame() {
  if (m_bSharingRuntimeFolder)
    m_OwnRuntimeFolder ? setenv("XDG_RUNTIME_DIR", m_OwnRuntimeFolder->c_str(), 1)
                       : unsetenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (!m_Temp.empty())
    fs::remove_all(m_Temp, error);
}

void ShippedGame::ShareRuntimeFolder() {
  if (!m_bSharingRuntimeFolder) {
    if (const char *own = getenv("XDG_RUNTIME_DIR"))
      m_OwnRuntimeFolder = own;
    m_bSharingRuntimeFolder = true;
  }
  setenv("XDG_RUNTIME_DIR", m_Temp.c_str(), 1);
}

GameRun ShippedGame::Run(const std::vector<std::string> &cfgLines, const std::vector<std::string> &switches) {
  std::string cfg;
  for (const std::string &line : cfgLines)
    cfg += line + "\n";
  WriteTreeFile(fs::path("marrowfen/cfg") / (std::string(kCfgName) + ".cfg"), cfg);
  std::vector<std::string> args = kHeadless;
  args.insert(args.end(), switches.begin(), switches.end());
  args.insert(args.end(), {"+exec", kCfgName, "+quit"});
  return RunWithArgs(args);
}

GameRun ShippedGame::RunWithArgs(const std::vector<std::string> &args, const GameRunOptions &options) {
  std::array<std::string, kConsoleLogPlaces.size()> logsBefore;
  std::array<bool, kConsoleLogPlaces.size()> logExisted{};
  for (size_t i = 0; i < kConsoleLogPlaces.size(); ++i) {
    logExisted[i] = fs::exists(m_Root / kConsoleLogPlaces[i]);
    logsBefore[i] = ReadFileText(m_Root / kConsoleLogPlaces[i]);
  }

  ProgramRun program = ProgramOf(options.m_Program, args);
  program.m_Input = options.m_Input;
  program.m_InputText = options.m_InputText;
  program.m_StdoutFile = m_Temp / "stdout.txt";
  program.m_StderrFile = options.m_bOneOutput ? program.m_StdoutFile : m_Temp / "stderr.txt";
  const ProgramResult result = RunProgram(program);
  GameRun run;
  run.m_nExitCode = result.m_nExitCode;
  run.m_Stdout = result.m_Stdout;
  run.m_Stderr = result.m_Stderr;

  // The log this run wrote: the first place this run changed, else the
  // first that exists. Text appended to the old log is this run's; a log
  // that no longer starts with the old text was cleared and is read whole.
  for (int pass = 0; pass < 2 && run.m_ConsoleLogPath.empty(); ++pass) {
    for (size_t i = 0; i < kConsoleLogPlaces.size(); ++i) {
      const fs::path path = m_Root / kConsoleLogPlaces[i];
      if (!fs::exists(path))
        continue;
      const std::string text = ReadFileText(path);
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

ProgramRun ShippedGame::ProgramOf(const std::string &programName,
                                  const std::vector<std::string> &args) const {
  // The per-user things a game touches (the single-instance lock and the
  // instance socket, both named from the runtime folder; the registry file;
  // the home folder) are the test's own, and no display or stand-in driver
  // of the developer's reaches it. The sanitizers' options are the test's,
  // leak checks included.
  std::vector<std::string> changes = {"XDG_RUNTIME_DIR=" + m_Temp.string(),
                                      "QUARN_REGISTRY_FILE=" + (m_Temp / "registry.txt").string(),
                                      "HOME=" + m_Temp.string(),
                                      "XDG_CONFIG_HOME",
                                      "DISPLAY",
                                      "WAYLAND_DISPLAY",
                                      "SDL_VIDEODRIVER",
                                      "VPROJECT"};
  changes.insert(changes.end(), m_Env.begin(), m_Env.end());
  ProgramRun program;
  program.m_Exe = m_Root / programName;
  program.m_Args = args;
  program.m_Env = EnvironmentWith(changes);
  program.m_Cwd = m_Cwd;
  return program;
}

std::string ShippedGame::ReadTreeFile(const fs::path &relative) const {
  return ReadFileText(m_Root / relative);
}

void ShippedGame::WriteTreeFile(const fs::path &relative, const std::string &text) const {
  fs::create_directories((m_Root / relative).parent_path());
  std::ofstream(m_Root / relative, std::ios::binary) << text;
}

void ShippedGame::UseFixtureGameLibraries() const {
  for (const char *pLibrary : {"server", "client"})
    fs::copy_file(fs::path(QUARN_FIXTURE_BIN) / (std::string("test") + pLibrary + ".so"),
                  m_Root / "marrowfen" / "bin" / (std::string(pLibrary) + ".so"), fs::copy_options::overwrite_existing);
}

std::vector<fs::path> ShippedGame::FindAll(const std::string &fileName) const {
  std::vector<fs::path> found;
  for (const auto &entry : fs::recursive_directory_iterator(m_Temp))
    if (entry.path().filename() == fileName)
      found.push_back(entry.path());
  return found;
}
