// The host frame: ticks from frame time and the carried remainder, alternate
// ticks, locked and limited frame times, threaded-server mode selection and
// the frame's statistics.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "console/console.h"
#include "host_loop_fixture.h"
#include "host/host_cvars.h"
#include "client/cl_dll.h"
#include "globalvars.h"

#include <string>

namespace {

class HostFrame : public HostLoopTest {
protected:
  void TearDown() override {
    host_framerate.Revert();
    host_timescale.Revert();
    host_thread_mode.Revert();
    host_speeds.Revert();
    mem_dumpstats.Revert();
    host_ShowIPCCallCount.Revert();
    HostLoopTest::TearDown();
  }
  static float Interval() { return host_state.interval_per_tick; }
};

std::string Narrow(const char16_t *pText) {
  std::string out;
  for (; *pText; ++pText)
    out += char(*pText);
  return out;
}

TEST_F(HostFrame, SubTickFrameCarriesItsTimeToTheNextFrame) {
  Host_RunFrame(0.6f * Interval());
  EXPECT_EQ(host_ticksthisframe, 0);
  EXPECT_EQ(host_totalticks, 0);
  EXPECT_FLOAT_EQ(host_remainder, 0.6f * Interval());
  Host_RunFrame(0.6f * Interval());
  EXPECT_EQ(host_ticksthisframe, 1);
  EXPECT_EQ(host_totalticks, 1);
  EXPECT_NEAR(host_remainder, 0.2f * Interval(), 1e-6);
  // The host's time runs on with the local client's share of a tick.
  EXPECT_NEAR(host_time, 1.2f * Interval(), 1e-6);
}

// What the host publishes for the client side is what the client library
// was handed: its timing and the local client's clock.
TEST_F(HostFrame, TheClientLibraryReadsTheHostsTiming) {
  CClientState &client = GetBaseLocalClient();
  client.m_nClientTick = 40;
  const int nFrame = host_framenumber;
  Host_RunFrame(2.5f * Interval());
  EXPECT_EQ(g_ClientGlobals.framecount, nFrame);
  EXPECT_FLOAT_EQ(g_ClientGlobals.absoluteframetime, host_frametime);
  EXPECT_FLOAT_EQ(g_ClientGlobals.interval_per_tick, Interval());
  EXPECT_EQ(g_ClientGlobals.simTicksThisFrame, 1);
  EXPECT_EQ(g_ClientGlobals.tickcount, client.m_nClientTick);
  EXPECT_FLOAT_EQ(g_ClientGlobals.curtime, client.GetTime());
  EXPECT_NEAR(g_ClientGlobals.interpolation_amount, 0.5f, 1e-4); // the half tick left over
  client.m_nClientTick = 0;
}

// In single player the server's tick count stays even.
TEST_F(HostFrame, AlternateTicksKeepTheServerTickCountEven) {
  const struct {
    int maxClients;
    int serverTicks;
    float intervals;
    int ticks;
  } cases[] = {
      {1, 0, 1.5f, 0}, {1, 0, 2.5f, 2}, {1, 0, 3.5f, 2}, {1, 1, 3.5f, 3},
      {1, 2, 5.5f, 4}, {2, 0, 1.5f, 1}, {2, 1, 3.5f, 3},
  };
  sv_alternateticks().SetValue(1);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxClients << " " << c.serverTicks << " " << c.intervals);
    host_remainder = 0.0f;
    m_Systems.nClientMaxClients = c.maxClients;
    m_Systems.nServerTickCount = c.serverTicks;
    Host_RunFrame(c.intervals * Interval());
    EXPECT_EQ(host_ticksthisframe, c.ticks);
    if (c.maxClients == 1) {
      EXPECT_EQ((c.serverTicks + c.ticks) % 2, 0);
    }
    EXPECT_NEAR(host_remainder, (c.intervals - c.ticks) * Interval(), 1e-6);
  }
}

TEST_F(HostFrame, FrameRateLocksTheFrameTimeWithCheats) {
  CheatsOn cheats;
  const struct {
    float framerate;
    float dt;
    float frametime;
  } cases[] = {{0.5f, 0.01f, 0.5f},
               {60, 0.3f, 1.0f / 60},
               {-30, 0.5f, 1.0f / 30},
               {-30, 0.01f, 0.01f},
               {0, 0.05f, 0.05f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.framerate);
    host_framerate.SetValue(c.framerate);
    Host_AdvanceFrameTime(c.dt);
    EXPECT_FLOAT_EQ(host_frametime, c.frametime);
    EXPECT_FLOAT_EQ(host_frametime_raw, c.frametime);
  }
  host_framerate.SetValue(0);
  host_timescale.SetValue(2.0f);
  Host_AdvanceFrameTime(0.02f);
  EXPECT_FLOAT_EQ(host_frametime, 0.04f);
  EXPECT_FLOAT_EQ(host_frametime_raw, 0.02f);
}

TEST_F(HostFrame, FrameRateAndTimeScaleNeedCheats) {
  host_framerate.SetValue(0.5f);
  Host_AdvanceFrameTime(0.02f);
  EXPECT_FLOAT_EQ(host_frametime, 0.02f);
  host_framerate.SetValue(0);
  host_timescale.SetValue(2.0f);
  Host_AdvanceFrameTime(0.02f);
  EXPECT_FLOAT_EQ(host_frametime, 0.02f);
}

TEST_F(HostFrame, LongFrameIsCutOutsideToolMode) {
  Host_AdvanceFrameTime(0.3f);
  EXPECT_FLOAT_EQ(host_frametime, 0.1f);
  EXPECT_FLOAT_EQ(host_frametime_unlimited, 0.3f);
  Host_AdvanceFrameTime(0.0f);
  EXPECT_FLOAT_EQ(host_frametime, 0.001f);

  CommandLine()->AppendParm("-tools", nullptr);
  Host_AdvanceFrameTime(0.3f);
  EXPECT_FLOAT_EQ(host_frametime, 0.3f);
  Host_AdvanceFrameTime(3.0f);
  EXPECT_FLOAT_EQ(host_frametime, 2.0f);
  CommandLine()->RemoveParm("-tools");
}

TEST_F(HostFrame, PausedDemoHoldsTheRemainderAndTime) {
  Host_RunFrame(1.5f * Interval());
  const float remainder = host_remainder;
  const float time = host_time;
  m_Systems.bDemoPaused = true;
  Host_RunFrame(0.05f);
  EXPECT_FLOAT_EQ(host_remainder, remainder);
  EXPECT_FLOAT_EQ(host_time, time);
}

TEST_F(HostFrame, ThreadModeThreeKeepsThePreviousMode) {
  sv.m_State = ss_active;
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_FULL;
  const struct {
    int mode;
    bool threaded;
  } steps[] = {{2, true}, {3, true}, {0, false}, {3, false}, {1, false}};
  for (const auto &s : steps) {
    SCOPED_TRACE(s.mode);
    host_thread_mode.SetValue(s.mode);
    Host_RunFrame(2.0f * Interval());
    EXPECT_EQ(threadedServerMode, s.threaded);
  }
  // Threaded mode still simulates every tick, one frame behind on the client.
  host_thread_mode.SetValue(2);
  const int ticks = host_totalticks;
  Host_RunFrame(2.0f * Interval());
  EXPECT_EQ(host_totalticks, ticks + 2);
  // Without a fully connected local client it is off whatever the setting.
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  Host_RunFrame(Interval());
  EXPECT_FALSE(threadedServerMode);
}

TEST_F(HostFrame, SpeedsLineReportsTicksAndCapsTheFrameRate) {
  host_speeds.SetValue(2);
  Host_RunFrame(2.0f * Interval());
  std::string line = Narrow(Con_DebugLine(0).m_szText);
  EXPECT_NE(line.find(" fps -- inp("), std::string::npos) << line;
  EXPECT_NE(line.find("ticks(2)"), std::string::npos) << line;
  EXPECT_EQ(line.find("999 fps"), std::string::npos) << line;

  CheatsOn cheats;
  host_framerate.SetValue(0.00005f);
  Host_RunFrame(0.0f);
  line = Narrow(Con_DebugLine(0).m_szText);
  EXPECT_EQ(line.rfind("999 fps", 0), 0u) << line;
  EXPECT_EQ(g_HostTimes.time_server, 0.0);
}

TEST_F(HostFrame, FrameStatisticsFollowTheRingOfDurations) {
  g_HostTimes = HostTimingRecord();
  // Steady frames: no deviation; the first frames count up to the first gap.
  for (int i = 0; i < 5; ++i)
    Host_UpdateFrameStats(0.02);
  EXPECT_NEAR(g_HostTimes.frameRateDeviation, 0.0, 1e-3);
  EXPECT_NEAR(g_HostTimes.frameTimeStdDeviation, 0.0, 1e-6);
  // One long frame stands out against the weighted mean of the recent ones.
  Host_UpdateFrameStats(0.04);
  EXPECT_GT(g_HostTimes.frameRateDeviation, 5.0);
  EXPECT_LT(g_HostTimes.frameRateDeviation, 25.0);
  EXPECT_GT(g_HostTimes.frameTimeStdDeviation, 0.005);
  // Very long frames count as 0.25 s in the standard deviation.
  g_HostTimes = HostTimingRecord();
  Host_UpdateFrameStats(1.0);
  EXPECT_EQ(g_HostTimes.frameTimeStdDeviation, 0.0); // one entry keeps the old value
  Host_UpdateFrameStats(5.0);
  EXPECT_NEAR(g_HostTimes.frameTimeStdDeviation, 0.0, 1e-9);
}

TEST_F(HostFrame, DumpStatsOnceOrEveryFrame) {
  mem_dumpstats.SetValue(1);
  EXPECT_NE(Output([] { Host_CheckMemory(); }).find("MEMORY:  Run-time Heap\n"), std::string::npos);
  EXPECT_EQ(mem_dumpstats.GetInt(), 0);
  EXPECT_EQ(Output([] { Host_CheckMemory(); }).find("MEMORY:"), std::string::npos);
  mem_dumpstats.SetValue(2);
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(Output([] { Host_CheckMemory(); }).find("Current mem"), std::string::npos);
  EXPECT_EQ(mem_dumpstats.GetInt(), 2);
}

TEST_F(HostFrame, HeapCheckEveryFrameIsQuiet) {
  mem_test_each_frame.SetValue(1);
  EXPECT_EQ(Output([] { Host_CheckMemory(); }).find("mem_test"), std::string::npos);
  mem_test_each_frame.SetValue(0);
  mem_test_every_n_seconds.SetValue(1);
  Advance(2.0);
  EXPECT_NE(Output([] { Host_CheckMemory(); }).find("\nBegin mem_test\n"), std::string::npos);
  mem_test_every_n_seconds.SetValue(0);
}

TEST_F(HostFrame, CallCountReportsOnlyWhenFramesAndTicksAdvanced) {
  host_ShowIPCCallCount.SetValue(-1);
  Output([&] { Host_RunFrame(2.0f * Interval()); }); // the first report may cover earlier frames
  const std::string report = "host_ShowIPCCallCount: 0 IPC calls in the past [1 frames, 2 ticks]";
  EXPECT_NE(Output([&] { Host_RunFrame(2.0f * Interval()); }).find(report), std::string::npos);
  // A frame without ticks is not reported.
  EXPECT_EQ(Output([&] { Host_RunFrame(0.5f * Interval()); }).find("host_ShowIPCCallCount:"),
            std::string::npos);
}

TEST_F(HostFrame, CheatVarRangeIsEnforcedOnlyInMultiplayerWithoutCheats) {
  ConVar lod("test_lod", "0");
  const struct {
    bool singlePlayer;
    int value;
    int kept;
  } cases[] = {{false, 5, 2}, {false, -3, -1}, {false, 1, 1}, {true, 5, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    GetBaseLocalClient().m_nMaxClients = c.singlePlayer ? 1 : 4;
    lod.SetValue(c.value);
    const std::string out = Output([&] { Host_CheckCheatVarRange(&lod, -1, 2); });
    EXPECT_EQ(lod.GetInt(), c.kept);
    const std::string warning = "sv_cheats=0 prevented changing test_lod outside of the range [0,2] (was " +
                                std::to_string(c.value) + ").\n";
    EXPECT_EQ(out.find(warning) != std::string::npos, c.kept != c.value) << out;
  }
}

TEST_F(HostFrame, SingleStepLetsOneTickRunPerNext) {
  CheatsOn cheats;
  ConVar &singlestep = *g_pCVar->FindVar("singlestep");
  ConVar &next = *g_pCVar->FindVar("next");
  EXPECT_TRUE(Host_SingleStepAllowsTick());
  singlestep.SetValue(1);
  EXPECT_FALSE(Host_SingleStepAllowsTick());
  next.SetValue(1);
  ++host_totalticks;
  EXPECT_TRUE(Host_SingleStepAllowsTick());
  ++host_totalticks;
  EXPECT_FALSE(Host_SingleStepAllowsTick());
  EXPECT_EQ(next.GetInt(), 0);
  singlestep.SetValue(0);
}

} // namespace
