// The game executable end to end: a run through the engine, the single
// instance, the hand-over to a running instance, the restart pass and a run
// tree without the launcher. Each case runs the real executable.
#include "os/os_instance.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int m_nExitCode;
  std::string m_Stderr;
};

// Runs the executable with the arguments in the given working folder; the
// environment gets the extra assignments.
RunResult RunExecutable(const fs::path &exe, const std::vector<std::string> &args,
                        const std::vector<std::string> &env, const fs::path &cwd) {
  fs::path errFile = fs::temp_directory_path() / ("quarn_launcher_err_" + std::to_string(getpid()));
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0)
      _exit(120);
    for (const std::string &e : env)
      putenv(const_cast<char *>(e.c_str()));
    freopen(errFile.c_str(), "w", stderr);
    freopen("/dev/null", "w", stdout);
    // The headless game reads its console from stdin: none here.
    freopen("/dev/null", "r", stdin);
    std::vector<char *> argv{const_cast<char *>(exe.c_str())};
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(errFile);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
}

class LauncherRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_launcher_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    m_Env = {"XDG_RUNTIME_DIR=" + m_Temp.string(),
             "QUARN_REGISTRY_FILE=" + (m_Temp / "registry.txt").string(), "ASAN_OPTIONS=detect_leaks=0"};
  }
  // Takes the single-instance lock the way a running game holds it.
  bool HoldSingleInstanceLock() {
    setenv("XDG_RUNTIME_DIR", m_Temp.c_str(), 1);
    return os::AcquireSingleInstanceLock("gv2_singleton_mutex") == os::INSTANCE_LOCK_ACQUIRED;
  }
  void TearDown() override {
    os::ReleaseSingleInstanceLock();
    fs::remove_all(m_Temp);
  }
  // A copy of the run tree that a test may change.
  fs::path CopyRunTree() {
    fs::path root = m_Temp / "root";
    fs::copy(QUARN_ROOT, root, fs::copy_options::recursive);
    return root;
  }
  RunResult Run(const std::vector<std::string> &args, const fs::path &root = QUARN_ROOT) {
    return RunExecutable(root / "marrowfen.x86_64", args, m_Env, m_Temp);
  }
  fs::path m_Temp;
  std::vector<std::string> m_Env;
};

TEST_F(LauncherRunTest, TextModeRunsTheEngineOnceFromAnyFolder) {
  fs::path root = CopyRunTree();
  RunResult r = Run({"-textmode", "-profile", "+quit"}, root);
  EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
  std::ifstream in(root / "timestamped.log");
  std::stringstream log;
  log << in.rdbuf();
  const std::string text = log.str();
  const char *kOrder[] = {
      "CQuarnAppSystemGroup::Create()",
      "VCvarQuery001 from engine.dll",
      "VENGINE_LAUNCHER_API_VERSION004 from engine.dll",
      "secs to load libraries and get factories.",
      "CEngineAPI::Connect",
      "CEngineAPI::SetStartupInfo",
      "CEngineAPI::Init",
      "CEngineAPI::Run",
      "CEngineAPI::Shutdown",
      "CQuarnAppSystemGroup::PostShutdown()",
      "CEngineAPI::Disconnect",
      "CQuarnAppSystemGroup::Destroy()",
  };
  size_t pos = 0;
  for (const char *pStep : kOrder) {
    size_t found = text.find(pStep, pos);
    ASSERT_NE(found, std::string::npos) << pStep << "\n" << text;
    pos = found;
  }
  EXPECT_NE(text.find("secs to load libraries and get factories."), std::string::npos);
}

TEST_F(LauncherRunTest, WindowedRunUnderSDLDummyDriverOpensAWindowAndQuits) {
  fs::path root = CopyRunTree();
  m_Env.push_back("SDL_VIDEODRIVER=dummy");
  RunResult r = Run({"-windowed", "-w", "800", "-profile", "+quit"}, root);
  EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
  std::ifstream in(root / "timestamped.log");
  std::stringstream log;
  log << in.rdbuf();
  const std::string text = log.str();
  // The windowed video mode made the window and set the mode; the headless
  // one logs none of these.
  size_t pos = 0;
  for (const char *pStep : {"CVideoMode_Common::Init  CreateGameWindow", "CreateGameWindow - Finish",
                            "SetMode - Finish", "CEngineAPI::Shutdown"}) {
    size_t found = text.find(pStep, pos);
    ASSERT_NE(found, std::string::npos) << pStep << "\n" << text;
    pos = found;
  }
}

TEST_F(LauncherRunTest, SecondInstanceIsRefusedUnlessAllowed) {
  ASSERT_TRUE(HoldSingleInstanceLock());
  // The check is made only without -textmode, and such a game needs a display.
  m_Env.push_back("SDL_VIDEODRIVER=dummy");
  RunResult r = Run({});
  EXPECT_EQ(r.m_nExitCode, 255);
  EXPECT_NE(r.m_Stderr.find("Only one instance of the game can be running at one time."), std::string::npos);

  // Text mode makes no check. A run that starts the engine writes the
  // configuration, so it runs from a copy of the tree.
  const fs::path root = CopyRunTree();
  EXPECT_EQ(Run({"-textmode", "+quit"}, root).m_nExitCode, 0);
  // -allowmultiple counts only with VPROJECT set.
  EXPECT_EQ(Run({"-allowmultiple"}).m_nExitCode, 255);
  m_Env.push_back("VPROJECT=x");
  EXPECT_EQ(Run({"-allowmultiple", "+quit"}, root).m_nExitCode, 0);
}

bool AcceptText(void *context, const void *data, uint32_t size) {
  *static_cast<std::string *>(context) = std::string(static_cast<const char *>(data), size);
  return true;
}
bool DeclineText(void *, const void *, uint32_t) { return false; }

TEST_F(LauncherRunTest, HijackHandsTheCommandLineToTheRunningEngine) {
  ASSERT_TRUE(HoldSingleInstanceLock());

  RunResult none = Run({"Save.SAV", "-hijack"});
  EXPECT_EQ(none.m_nExitCode, 255);
  EXPECT_NE(none.m_Stderr.find("because the engine does not appear to be running."), std::string::npos);

  os::CopyDataReceiver receiver;
  ASSERT_TRUE(receiver.Listen("Morvane001"));
  std::string received;
  std::thread server([&] { receiver.ServeOne(AcceptText, &received); });
  RunResult accepted = Run({"Save.SAV", "+exec", "x.cfg", "-hijack"});
  server.join();
  EXPECT_EQ(accepted.m_nExitCode, 0) << accepted.m_Stderr;
  EXPECT_EQ(received, std::string("load save;exec x.cfg;", 22)); // the terminating zero travels

  std::thread decliner([&] { receiver.ServeOne(DeclineText, nullptr); });
  RunResult declined = Run({"Save.SAV", "-hijack"});
  decliner.join();
  EXPECT_EQ(declined.m_nExitCode, 255);
  EXPECT_NE(declined.m_Stderr.find("did not accept the request to load a savegame."), std::string::npos);
}

TEST_F(LauncherRunTest, ResourceListsRunTheirPassesAndMerge) {
  fs::path root = CopyRunTree();
  std::ofstream(root / "marrowfen" / "rules.txt") << "reslists { 0 { subdir one } 1 { subdir two } }";
  std::ofstream(root / "marrowfen" / "maplist.txt") << "boxroom\n";
  RunResult r = Run({"-textmode", "-profile", "-makereslists", "rules.txt", "+quit"}, root);
  EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
  std::ifstream in(root / "timestamped.log");
  std::stringstream log;
  log << in.rdbuf();
  const std::string text = log.str();
  int passes = 0;
  for (size_t pos = text.find("CEngineAPI::Run"); pos != std::string::npos;
       pos = text.find("CEngineAPI::Run", pos + 1))
    ++passes;
  EXPECT_GT(passes, 1); // the generator asked for further passes
  EXPECT_TRUE(fs::exists(root / "marrowfen" / "reslists" / "all.lst"));
  EXPECT_TRUE(fs::exists(root / "marrowfen" / "reslists" / "boxroom.lst"));
}

TEST_F(LauncherRunTest, RestartRunsAgainWithoutVideoSwitches) {
  fs::path root = CopyRunTree();
  fs::copy_file(fs::path(QUARN_FIXTURE_BIN) / "fixture_engine.so", root / "bin" / "engine.so",
                fs::copy_options::overwrite_existing);
  // The game folder "g" needs its GameInfo.txt for the file-system set-up.
  fs::create_directories(root / "g");
  fs::copy_file(root / "marrowfen" / "GameInfo.txt", root / "g" / "GameInfo.txt");
  fs::path engineLog = m_Temp / "engine.log";
  m_Env.push_back("FIXTURE_ENGINE_LOG=" + engineLog.string());
  RunResult r =
      Run({"-textmode", "-w", "640", "-fullscreen", "+mat_hdr_level", "2", "-game", "g", "+map", "m"}, root);
  EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;

  std::ifstream in(engineLog);
  std::vector<std::string> runs;
  for (std::string line; std::getline(in, line);)
    runs.push_back(line);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NE(runs[0].find("-w 640 -fullscreen +mat_hdr_level 2"), std::string::npos) << runs[0];
  EXPECT_EQ(runs[1].find("-w "), std::string::npos) << runs[1];
  EXPECT_EQ(runs[1].find("-fullscreen"), std::string::npos) << runs[1];
  EXPECT_EQ(runs[1].find("mat_hdr_level"), std::string::npos) << runs[1];
  EXPECT_NE(runs[1].find("-game g +map m"), std::string::npos) << runs[1];
}

TEST_F(LauncherRunTest, MissingLauncherIsReportedAndEndsAsAFailure) {
  fs::path root = CopyRunTree();
  fs::remove(root / "bin" / "launcher.so");
  RunResult r = Run({"-textmode", "+quit"}, root);
  EXPECT_EQ(r.m_nExitCode, 255);
  EXPECT_NE(r.m_Stderr.find("Failed to load the launcher DLL:\n\n"), std::string::npos) << r.m_Stderr;
}

TEST_F(LauncherRunTest, RelaunchAddressIsReadOnceAndRemoved) {
  std::ofstream(m_Temp / "registry.txt") << "Software\\\\Morvane\\\\Quarn\tRelaunch URL\ts\thttp://x\n";
  EXPECT_EQ(Run({"-textmode", "+quit"}, CopyRunTree()).m_nExitCode, 0);
  std::ifstream in(m_Temp / "registry.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("Relaunch URL"), std::string::npos);
}

} // namespace
