// The engine frame's pacing: the "fps_max" cap, the sleep while meeting it,
// a clock that runs backwards, power savings, and the main loop's restart.
#include "host_loop_fixture.h"
#include "video/igame.h"

namespace {

class FramePacing : public HostLoopTest {
protected:
  void TearDown() override {
    mat_powersavingsmode.Revert();
    fps_max.Revert();
    PowerSavings_SetRefreshRateSource(nullptr);
    HostLoopTest::TearDown();
  }

  // Runs engine frames a step of the clock apart; answers how many ran.
  int RunFrames(int nFrames, double step) {
    const int before = host_framenumber;
    for (int i = 0; i < nFrames; ++i) {
      Advance(step);
      eng->Frame();
    }
    return host_framenumber - before;
  }

  CEngine m_Engine;
};

TEST_F(FramePacing, NoCapRunsEveryFrame) {
  LoadEngine();
  fps_max.SetValue(0);
  EXPECT_EQ(RunFrames(20, 0.0001), 20);
  EXPECT_EQ(s_nSleeps, 0);
}

TEST_F(FramePacing, MinimumFrameTimeFollowsTheCap) {
  const struct {
    float fpsMax;
    float minFrameTime;
  } cases[] = {{0, 0}, {-5, 0}, {300, 1.0f / 300}, {1000, 0.001f}, {5000, 0.001f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fpsMax);
    fps_max.SetValue(c.fpsMax);
    float minFrameTime = -1.0f;
    EXPECT_TRUE(m_Engine.FilterTime(1.0f, &minFrameTime));
    EXPECT_FLOAT_EQ(minFrameTime, c.minFrameTime);
    EXPECT_EQ(m_Engine.FilterTime(0.0005f, &minFrameTime), c.minFrameTime <= 0.0005f);
  }
}

// Clock steps of 1/1024 s add up exactly.
constexpr double kStep = 1.0 / 1024;

TEST_F(FramePacing, CapHoldsFramesBackAndSleepsOnlyWithHeadroom) {
  LoadEngine();
  fps_max.SetValue(128); // 8 steps a frame
  // Sleeps while at least 2.25 ms remain, then spins.
  EXPECT_EQ(RunFrames(5, kStep), 0);
  EXPECT_EQ(s_nSleeps, 5);
  EXPECT_EQ(RunFrames(2, kStep), 0);
  EXPECT_EQ(s_nSleeps, 5);
  EXPECT_EQ(RunFrames(1, kStep), 1);
  EXPECT_FLOAT_EQ(eng->GetFrameTime(), 0.0f);

  sleep_when_meeting_framerate.SetValue(0);
  EXPECT_EQ(RunFrames(16, kStep), 2);
  EXPECT_EQ(s_nSleeps, 5);
  sleep_when_meeting_framerate.Revert();
}

TEST_F(FramePacing, LowCapIsRaisedOnceInMultiplayerWithoutCheats) {
  float minFrameTime;
  GetBaseLocalClient().m_nMaxClients = 1;
  fps_max.SetValue(20);
  m_Engine.FilterTime(1.0f, &minFrameTime);
  EXPECT_EQ(fps_max.GetInt(), 20);

  GetBaseLocalClient().m_nMaxClients = 4;
  const std::string warning =
      "sv_cheats is 0 and fps_max is being limited to a minimum of 30 (or set to 0).\n";
  EXPECT_NE(Output([&] { m_Engine.FilterTime(1.0f, &minFrameTime); }).find(warning), std::string::npos);
  EXPECT_EQ(fps_max.GetInt(), 30);
  EXPECT_FLOAT_EQ(minFrameTime, 1.0f / 30);
  EXPECT_EQ(Output([&] { m_Engine.FilterTime(1.0f, &minFrameTime); }).find(warning), std::string::npos);

  // No cap at all, cheats on, or a dedicated server: left alone.
  fps_max.SetValue(0);
  m_Engine.FilterTime(1.0f, &minFrameTime);
  EXPECT_EQ(fps_max.GetInt(), 0);
  CheatsOn cheats;
  fps_max.SetValue(20);
  m_Engine.FilterTime(1.0f, &minFrameTime);
  EXPECT_EQ(fps_max.GetInt(), 20);
  sv_cheats.SetValue(0);
  g_HostStatus.bDedicated = true;
  m_Engine.FilterTime(1.0f, &minFrameTime);
  EXPECT_EQ(fps_max.GetInt(), 20);
}

TEST_F(FramePacing, BackwardsClockWaitsUntilTheTimeIsMadeUp) {
  LoadEngine();
  EXPECT_EQ(RunFrames(1, 0.01), 1);
  EXPECT_EQ(RunFrames(1, -0.05), 0);
  EXPECT_LT(eng->GetFrameTime(), 0.0f);
  EXPECT_EQ(RunFrames(1, 0.03), 0); // still 20 ms behind
  EXPECT_EQ(RunFrames(1, 0.03), 1);
  EXPECT_EQ(RunFrames(1, 0.01), 1);
}

TEST_F(FramePacing, PowerSavingsHalvesTheFrameRate) {
  static int s_nRefreshHz = 60;
  PowerSavings_SetRefreshRateSource([] { return s_nRefreshHz; });
  LoadEngine();
  fps_max.SetValue(300);
  mat_powersavingsmode.SetValue(1);
  EXPECT_EQ(fps_max.GetInt(), 30);
  // A frame every 1/30 s: 35 steps each.
  EXPECT_EQ(RunFrames(105, kStep), 3);

  s_nRefreshHz = 100;
  mat_powersavingsmode.SetValue(0);
  mat_powersavingsmode.SetValue(1);
  EXPECT_EQ(fps_max.GetInt(), 50);
  mat_powersavingsmode.SetValue(0);
  EXPECT_EQ(fps_max.GetInt(), 300);
}

TEST_F(FramePacing, BackgroundGameWaitsForInput) {
  class CInactiveGame : public IGame {
  public:
    bool Init(void *) override { return true; }
    bool Shutdown() override { return true; }
    bool CreateGameWindow() override { return true; }
    void DestroyGameWindow() override {}
    void AdoptWindow(void *) override {}
    bool AttachInput() override { return true; }
    void DetachInput() override {}
    void PlayIntroMovies() override {}
    void *MainWindow() override { return nullptr; }
    void **MainWindowRef() override { return nullptr; }
    void DesktopInfo(int &w, int &h, int &r) override { w = h = r = 0; }
    void SetWindowPosition(int, int) override {}
    void SetWindowExtent(int, int) override {}
    void WindowRect(int *, int *, int *, int *) override {}
    bool IsAppActive() override { return false; }
    void DispatchInputEvents() override {}
    void NotifyScreenSizeChanged(int, int) override {}
    void PlayMovieList(const char *, int) override {}
    void PlayMovie(const char *, int) override {}
  } inactive;
  SetGameObject(&inactive);
  LoadEngine();
  RunFrames(2, 0.01);
  EXPECT_EQ(m_Systems.nInputSleeps, 2);
  g_HostStatus.bDedicated = true;
  RunFrames(1, 0.01);
  EXPECT_EQ(m_Systems.nInputSleeps, 2);
  SetGameObject(nullptr);
}

// Restart and quit requests reach the main loop through the engine's state,
// at the end of the frame that carries them out.
TEST_F(FramePacing, MainLoopEndsWithRestartOrQuit) {
  const struct {
    void (*request)();
    bool restart;
    int quitting;
  } cases[] = {{HostState_Restart, true, IEngine::QUIT_RESTART},
               {HostState_Shutdown, false, IEngine::QUIT_TODESKTOP}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.restart);
    ResetHost();
    LoadEngine();
    static int s_nPasses;
    s_nPasses = 0;
    c.request();
    const bool restart = Engine_MainLoop([] {
      s_flNow += 0.01;
      if (++s_nPasses > 10)
        eng->SetQuitting(IEngine::QUIT_TODESKTOP); // never hang the test
    });
    EXPECT_EQ(restart, c.restart);
    EXPECT_EQ(eng->GetQuitting(), c.quitting);
    EXPECT_EQ(s_nPasses, 2); // the run step, then the game shutdown and the request
    eng->Unload();
  }
}

} // namespace
