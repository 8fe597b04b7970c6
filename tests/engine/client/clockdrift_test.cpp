// The clock drift manager: snapping, recorded offsets and the frame-time
// correction.
#include "basis1/convar.h"
#include "client/cl_clockdrift.h"
#include "engine/module_registrations.h"
#include "net/net_cvars.h"
#include "server/server.h"

#include <string>

namespace {

struct FakeClient final : IClockDriftClient {
  int GetClientTickCount() const override { return tick; }
  void SetClientTickCount(int nTick) override { tick = nTick; }
  int GetSimulatedTicks() const override { return simulated; }
  int GetOldestTick() const override { return oldest; }
  void SetOldestTick(int nTick) override { oldest = nTick; }
  float GetTickInterval() const override { return interval; }
  bool IsPlayingBackDemo() const override { return demo; }
  bool IsThreadedServerMode() const override { return threaded; }

  int tick = 0;
  int simulated = 1;
  int oldest = 0;
  float interval = 0.01f;
  bool demo = false;
  bool threaded = false;
};

class ClockDrift : public ModuleRegistrations {
protected:
  void TearDown() override {
    for (const char *pName :
         {"cl_clock_correction_force_server_tick", "cl_clock_showdebuginfo",
          "cl_clock_correction_adjustment_min_offset", "cl_clock_correction_adjustment_max_offset"})
      g_pCVar->FindVar(pName)->Revert();
    sv.m_State = ss_dead;
    ModuleRegistrations::TearDown();
  }

  // Fills every sample with the client nAhead ticks ahead of the server.
  void RecordOffsets(int nAhead) {
    for (int i = 0; i < CClockDriftManager::NUM_CLOCKDRIFT_SAMPLES; ++i) {
      client.tick = 1000 + nAhead;
      drift.OnServerTick(1000);
    }
  }

  FakeClient client;
  CClockDriftManager drift{client};
};

TEST_F(ClockDrift, FirstServerTickSnaps) {
  client.oldest = 500;
  drift.OnServerTick(400);
  EXPECT_EQ(client.tick, 400);
  EXPECT_EQ(client.oldest, 400);
  EXPECT_EQ(drift.GetServerTick(), 400);
  EXPECT_EQ(drift.GetClockOffset(0), 0.0f);
  EXPECT_EQ(drift.GetCurClockOffset(), 1);
}

TEST_F(ClockDrift, SnapsBeyondTheLimitAndClearsTheOffsets) {
  client.interval = 1.0f / 60.0f; // 150 ms is 9 ticks
  client.tick = 1005;
  drift.OnServerTick(1000);
  EXPECT_EQ(client.tick, 1005);
  EXPECT_EQ(drift.GetClockOffset(0), 5.0f);
  client.tick = 1009;
  drift.OnServerTick(1000);
  EXPECT_EQ(client.tick, 1009);

  // 200 ms ahead: 12 ticks.
  client.tick = 1012;
  drift.OnServerTick(1000);
  EXPECT_EQ(client.tick, 1000);
  for (int i = 0; i < CClockDriftManager::NUM_CLOCKDRIFT_SAMPLES; ++i)
    EXPECT_EQ(drift.GetClockOffset(i), 0.0f) << i;
  EXPECT_EQ(drift.GetCurClockOffset(), 3);

  // Far-apart ticks from the wire snap without overflow.
  client.tick = 2000000000;
  drift.OnServerTick(-2000000000);
  EXPECT_EQ(client.tick, -2000000000);
}

TEST_F(ClockDrift, ForcedServerTickOffset) {
  ConVarRef("cl_clock_correction_force_server_tick").SetValue(2);
  for (int serverTick : {10, 500, 20}) {
    client.tick = 7;
    drift.OnServerTick(serverTick);
    EXPECT_EQ(client.tick, serverTick + 2);
  }
}

TEST_F(ClockDrift, AdjustmentRateGrowsBetweenTheOffsets) {
  const struct {
    float offsetMs;
    float rate;
  } cases[] = {{5, 0}, {10, 0}, {50, 0.1f}, {90, 0.2f}, {500, 0.2f}};
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(drift.GetAdjustmentRate(c.offsetMs), c.rate) << c.offsetMs;

  // Equal bounds: any offset is clamped onto them and gets the full amount.
  ConVarRef("cl_clock_correction_adjustment_max_offset").SetValue(10);
  EXPECT_FLOAT_EQ(drift.GetAdjustmentRate(5), 0.2f);
  EXPECT_FLOAT_EQ(drift.GetAdjustmentRate(10), 0.2f);
}

TEST_F(ClockDrift, AheadSlowsTheFrameNotBeyondTheOffset) {
  RecordOffsets(5); // 50 ms at 100 ticks a second
  EXPECT_FLOAT_EQ(drift.GetMeanOffset(), 5.0f);
  // 0.1 s per second over a 0.1 s frame.
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.09f);
  // The offsets are scaled as if the 10 ms were already made up.
  EXPECT_FLOAT_EQ(drift.GetMeanOffset(), 4.0f);

  RecordOffsets(5);
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(1.0f), 0.95f);
}

TEST_F(ClockDrift, BehindSpeedsTheFrameUp) {
  RecordOffsets(-5);
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.11f);
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(1.0f), 1.05f);
}

TEST_F(ClockDrift, NoCorrectionCases) {
  RecordOffsets(1); // 10 ms: inside the dead zone
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.1f);

  RecordOffsets(5);
  client.demo = true;
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.1f);
  client.demo = false;

  // A local server without simulated lag needs no correction.
  sv.m_State = ss_active;
  EXPECT_FALSE(drift.IsCorrectionEnabled());
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.1f);
  net_fakelag.SetValue(50);
  EXPECT_TRUE(drift.IsCorrectionEnabled());
  net_fakelag.Revert();
}

TEST_F(ClockDrift, ThreadedServerSnapsAtItsOwnLimit) {
  // Its limit is 0 ms: any drift snaps.
  client.threaded = true;
  RecordOffsets(1);
  EXPECT_EQ(client.tick, 1000);
  EXPECT_FLOAT_EQ(drift.GetMeanOffset(), 0.0f);
}

TEST_F(ClockDrift, ThreadedServerTakesTheWholeOffset) {
  RecordOffsets(3);
  client.threaded = true;
  EXPECT_FLOAT_EQ(drift.AdjustFrameTime(0.1f), 0.07f);
}

TEST_F(ClockDrift, DebugInfo) {
  ConVarRef("cl_clock_showdebuginfo").SetValue(1);
  RecordOffsets(5);
  client.tick = 1004;
  testing::internal::CaptureStdout();
  drift.PrintDebugInfo(-0.1f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Clock drift: adjustment (per sec): -100.00ms, avg: 5.000, lo: 5, hi: 5, ex: 4\n");

  sv.m_State = ss_active;
  testing::internal::CaptureStdout();
  drift.PrintDebugInfo(0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Clock drift disabled.\n");
}

} // namespace
