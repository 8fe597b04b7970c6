// The game executable end to end: a run through the engine, the single
// instance, the hand-over to a running instance, the restart pass and a run
// tree without the launcher. Each case runs the real executable, from the
// test's own copy of the run tree.
#include "os/os_instance.h"
#include "shipped_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LauncherRunTest : public ShippedGameTest {
protected:
  // Takes the single-instance lock the way a running game holds it, with
  // the runs' runtime folder.
  bool HoldSingleInstanceLock() {
    ShareRuntimeFolder();
    return os::AcquireSingleInstanceLock("gv2_singleton_mutex") == os::INSTANCE_LOCK_ACQUIRED;
  }
  void TearDown() override { os::ReleaseSingleInstanceLock(); }
};

TEST_F(LauncherRunTest, TextModeRunsTheEngineOnceFromAnyFolder) {
  GameRun r = RunWithArgs({"-textmode", "-profile", "+quit"});
  EXPECT_EQ(r.m_nExitCode, 0) << r;
  const std::string text = ReadTreeFile("timestamped.log");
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
  m_Env.push_back("SDL_VIDEODRIVER=dummy");
  GameRun r = RunWithArgs({"-windowed", "-w", "800", "-profile", "+quit"});
  EXPECT_EQ(r.m_nExitCode, 0) << r;
  const std::string text = ReadTreeFile("timestamped.log");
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
  GameRun r = RunWithArgs({});
  EXPECT_EQ(r.m_nExitCode, 255);
  EXPECT_NE(r.m_Stderr.find("Only one instance of the game can be running at one time."), std::string::npos);

  // Text mode makes no check.
  EXPECT_EQ(RunWithArgs({"-textmode", "+quit"}).m_nExitCode, 0);
  // -allowmultiple counts only with VPROJECT set.
  EXPECT_EQ(RunWithArgs({"-allowmultiple"}).m_nExitCode, 255);
  m_Env.push_back("VPROJECT=x");
  EXPECT_EQ(RunWithArgs({"-allowmultiple", "+quit"}).m_nExitCode, 0);
}

bool AcceptText(void *context, const void *data, uint32_t size) {
  *static_cast<std::string *>(context) = std::string(static_cast<const char *>(data), size);
  return true;
}
bool DeclineText(void *, const void *, uint32_t) { return false; }

TEST_F(LauncherRunTest, HijackHandsTheCommandLineToTheRunningEngine) {
  ASSERT_TRUE(HoldSingleInstanceLock());

  GameRun none = RunWithArgs({"Save.SAV", "-hijack"});
  EXPECT_EQ(none.m_nExitCode, 255);
  EXPECT_NE(none.m_Stderr.find("because the engine does not appear to be running."), std::string::npos);

  os::CopyDataReceiver receiver;
  ASSERT_TRUE(receiver.Listen("Morvane001"));
  std::string received;
  std::thread server([&] { receiver.ServeOne(AcceptText, &received); });
  GameRun accepted = RunWithArgs({"Save.SAV", "+exec", "x.cfg", "-hijack"});
  server.join();
  EXPECT_EQ(accepted.m_nExitCode, 0) << accepted;
  EXPECT_EQ(received, std::string("load save;exec x.cfg;", 22)); // the terminating zero travels

  std::thread decliner([&] { receiver.ServeOne(DeclineText, nullptr); });
  GameRun declined = RunWithArgs({"Save.SAV", "-hijack"});
  decliner.join();
  EXPECT_EQ(declined.m_nExitCode, 255);
  EXPECT_NE(declined.m_Stderr.find("did not accept the request to load a savegame."), std::string::npos);
}

TEST_F(LauncherRunTest, ResourceListsRunTheirPassesAndMerge) {
  std::ofstream(m_Root / "marrowfen" / "rules.txt") << "reslists { 0 { subdir one } 1 { subdir two } }";
  std::ofstream(m_Root / "marrowfen" / "maplist.txt") << "boxroom\n";
  GameRun r = RunWithArgs({"-textmode", "-profile", "-makereslists", "rules.txt", "+quit"});
  EXPECT_EQ(r.m_nExitCode, 0) << r;
  const std::string text = ReadTreeFile("timestamped.log");
  int passes = 0;
  for (size_t pos = text.find("CEngineAPI::Run"); pos != std::string::npos;
       pos = text.find("CEngineAPI::Run", pos + 1))
    ++passes;
  EXPECT_GT(passes, 1); // the generator asked for further passes
  EXPECT_TRUE(fs::exists(m_Root / "marrowfen" / "reslists" / "all.lst"));
  EXPECT_TRUE(fs::exists(m_Root / "marrowfen" / "reslists" / "boxroom.lst"));
}

TEST_F(LauncherRunTest, RestartRunsAgainWithoutVideoSwitches) {
  fs::copy_file(fs::path(QUARN_FIXTURE_BIN) / "fixture_engine.so", m_Root / "bin" / "engine.so",
                fs::copy_options::overwrite_existing);
  // The game folder "g" needs its GameInfo.txt for the file-system set-up.
  fs::create_directories(m_Root / "g");
  fs::copy_file(m_Root / "marrowfen" / "GameInfo.txt", m_Root / "g" / "GameInfo.txt");
  fs::path engineLog = m_Temp / "engine.log";
  m_Env.push_back("FIXTURE_ENGINE_LOG=" + engineLog.string());
  GameRun r = RunWithArgs(
      {"-textmode", "-w", "640", "-fullscreen", "+mat_hdr_level", "2", "-game", "g", "+map", "m"});
  EXPECT_EQ(r.m_nExitCode, 0) << r;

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
  fs::remove(m_Root / "bin" / "launcher.so");
  GameRun r = RunWithArgs({"-textmode", "+quit"});
  EXPECT_EQ(r.m_nExitCode, 255);
  EXPECT_NE(r.m_Stderr.find("Failed to load the launcher DLL:\n\n"), std::string::npos) << r;
}

TEST_F(LauncherRunTest, RelaunchAddressIsReadOnceAndRemoved) {
  std::ofstream(m_Temp / "registry.txt") << "Software\\\\Morvane\\\\Quarn\tRelaunch URL\ts\thttp://x\n";
  EXPECT_EQ(RunWithArgs({"-textmode", "+quit"}).m_nExitCode, 0);
  EXPECT_EQ(ReadFileText(m_Temp / "registry.txt").find("Relaunch URL"), std::string::npos);
}

} // namespace
