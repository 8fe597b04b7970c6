// Debug drawings from server code: direct forwards always reach the
// overlay, lines only with a listen-server host to see them, and triangles
// and texts only where the host could see them.
#include "player_world.h"
#include "recording_overlay.h"
#include "stub_enginetrace.h"

#include "util/ndebugoverlay.h"

#include <gtest/gtest.h>

namespace {

// A wall across the x axis at m_flWallX: a trace crossing it ends there.
class WallTrace : public StubEngineTrace {
public:
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *, trace_t *pTrace) override {
    m_Mask = mask;
    pTrace->Clear();
    pTrace->startPos = ray.m_Start;
    const Vector end = ray.m_Start + ray.m_Delta;
    if (ray.m_Start.x < m_flWallX && end.x > m_flWallX) {
      pTrace->fraction = (m_flWallX - ray.m_Start.x) / ray.m_Delta.x;
      pTrace->endPos = ray.m_Start + ray.m_Delta * pTrace->fraction;
    } else {
      pTrace->endPos = end;
    }
  }
  float m_flWallX = 100.0f;
  unsigned int m_Mask = 0;
};

class DebugOverlayCalls : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldOverlay = debugoverlay;
    m_pOldTrace = enginetrace;
    debugoverlay = &m_Overlay;
    enginetrace = &m_Trace;
  }
  void TearDown() override {
    debugoverlay = m_pOldOverlay;
    enginetrace = m_pOldTrace;
  }
  // The host at the origin looking along +x (eyes at the origin).
  void AddHost() { m_World.AddPlayer(1, Vector(0, 0, 0)); }

  RecordingOverlay m_Overlay;
  WallTrace m_Trace;
  PlayerWorld m_World{4};
  IVDebugOverlay *m_pOldOverlay = nullptr;
  IEngineTrace *m_pOldTrace = nullptr;
};

TEST_F(DebugOverlayCalls, DedicatedServerDrawsBoxesButNoLines) {
  m_World.m_Engine.m_bDedicated = true;
  AddHost();
  NDebugOverlay::Line(Vector(0, 0, 0), Vector(10, 0, 0), 255, 0, 0, true, 1.0f);
  NDebugOverlay::Cross3D(Vector(0, 0, 0), 5.0f, 255, 0, 0, true, 1.0f);
  NDebugOverlay::Box(Vector(1, 2, 3), Vector(-1, -1, -1), Vector(1, 1, 1), 0, 255, 0, 128, 2.0f);
  ASSERT_EQ(m_Overlay.m_Queued.size(), 1u);
  const QueuedOverlay &box = m_Overlay.m_Queued[0];
  EXPECT_EQ(box.kind, "box");
  EXPECT_EQ(box.points[0], Vector(1, 2, 3));
  EXPECT_EQ(box.points[3], Vector(0, 0, 0)) << "zero angles";
  EXPECT_EQ(box.a, 128);

  m_World.m_Engine.m_bDedicated = false;
  NDebugOverlay::Line(Vector(0, 0, 0), Vector(10, 0, 0), 255, 0, 0, true, 1.0f);
  NDebugOverlay::Cross3D(Vector(0, 0, 0), 5.0f, 255, 0, 0, true, 1.0f);
  EXPECT_EQ(m_Overlay.Count("line"), 4);
}

TEST_F(DebugOverlayCalls, NothingWithoutTheOverlay) {
  AddHost();
  debugoverlay = nullptr;
  NDebugOverlay::Box(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), 0, 255, 0, 0, 1.0f);
  NDebugOverlay::Line(Vector(0, 0, 0), Vector(1, 0, 0), 0, 0, 0, false, 1.0f);
  NDebugOverlay::Text(Vector(10, 0, 0), "x", false, 1.0f);
  DebugDrawLineRaised(Vector(0, 0, 0), Vector(1, 0, 0), 255, 0, 0, true, -1.0f);
  EXPECT_TRUE(m_Overlay.m_Queued.empty());
}

TEST_F(DebugOverlayCalls, TrianglesTheHostCannotSeeAreSkipped) {
  AddHost();
  const struct {
    Vector p1, p2, p3;
    bool drawn;
  } kCases[] = {
      {Vector(10, 0, 0), Vector(-10, 5, 0), Vector(-10, -5, 0), true},     // one vertex in front
      {Vector(-10, 0, 0), Vector(-10, 5, 0), Vector(-20, -5, 0), false},   // all behind
      {Vector(20000, 0, 0), Vector(20000, 5, 0), Vector(20000, 0, 5), false}, // all past the cut-off
      {Vector(20000, 0, 0), Vector(9000, 5, 0), Vector(20000, 0, 5), true},   // one within it
  };
  for (const auto &c : kCases) {
    m_Overlay.m_Queued.clear();
    NDebugOverlay::Triangle(c.p1, c.p2, c.p3, 1, 2, 3, 4, false, 1.0f);
    EXPECT_EQ(m_Overlay.Count("triangle"), c.drawn ? 1 : 0) << c.p1.x << " " << c.p2.x;
  }
}

TEST_F(DebugOverlayCalls, TextNeedsTheHostsLineOfSightWhenAsked) {
  NDebugOverlay::Text(Vector(50, 0, 0), "no host", false, 1.0f);
  EXPECT_TRUE(m_Overlay.m_Queued.empty());
  AddHost();
  const struct {
    Vector at;
    bool bViewCheck;
    bool drawn;
  } kCases[] = {
      {Vector(150, 0, 0), true, false}, // behind the wall at x 100
      {Vector(109, 0, 0), true, true},  // 9 units behind a thin obstacle
      {Vector(150, 0, 0), false, true}, // no view check
      {Vector(-50, 0, 0), false, false}, // behind the eye
      {Vector(9500, 0, 0), false, false}, // past the cut-off
  };
  for (const auto &c : kCases) {
    m_Overlay.m_Queued.clear();
    NDebugOverlay::Text(c.at, "100%s", c.bViewCheck, 2.0f);
    ASSERT_EQ(m_Overlay.Count("text"), c.drawn ? 1 : 0) << c.at.x << " " << c.bViewCheck;
    if (c.drawn) {
      EXPECT_EQ(m_Overlay.m_Queued[0].text, "100%s") << "the text is never a format";
    }
  }
  EXPECT_EQ(m_Trace.m_Mask, 0x4081u);
}

TEST_F(DebugOverlayCalls, ArrowsAreSixLinesAndFilledInBothWindings) {
  AddHost();
  NDebugOverlay::HorzArrow(Vector(0, 0, 0), Vector(100, 0, 0), 10.0f, 255, 255, 0, 0, false, 1.0f);
  EXPECT_EQ(m_Overlay.Count("line"), 6);
  EXPECT_EQ(m_Overlay.Count("triangle"), 0) << "alpha 0 draws only the outline";
  // The outline starts at the shaft's side and reaches the tip.
  EXPECT_EQ(m_Overlay.m_Queued[0].points[0], Vector(0, 5, 0));
  EXPECT_EQ(m_Overlay.m_Queued[2].points[1], Vector(100, 0, 0));
  m_Overlay.m_Queued.clear();
  NDebugOverlay::YawArrow(Vector(0, 0, 0), 90.0f, 100.0f, 10.0f, 255, 255, 0, 64, false, 1.0f);
  EXPECT_EQ(m_Overlay.Count("line"), 6);
  EXPECT_EQ(m_Overlay.Count("triangle"), 6);
  EXPECT_NEAR(m_Overlay.m_Queued[2].points[1].y, 100.0f, 1e-3f);
}

TEST_F(DebugOverlayCalls, ForwardsCarryTheirArguments) {
  NDebugOverlay::BoxDirection(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), Vector(0, 1, 0), 1, 2, 3, 4,
                              1.0f);
  EXPECT_FLOAT_EQ(m_Overlay.m_Queued.back().points[3].y, 90.0f) << "yaw of the direction";
  NDebugOverlay::TextAtLine(Vector(1, 1, 1), 3, "50% done", 2.0f, 10, 20, 30, 40);
  EXPECT_EQ(m_Overlay.m_Queued.back().kind, "textrgb");
  EXPECT_EQ(m_Overlay.m_Queued.back().text, "50% done");
  EXPECT_EQ(m_Overlay.m_Queued.back().line, 3);
  NDebugOverlay::ScreenTextAt(0.5f, 0.25f, "hi", 1, 2, 3, 4, 5.0f);
  EXPECT_EQ(m_Overlay.m_Queued.back().text, "hi");
  NDebugOverlay::GridAt(Vector(7, 8, 9));
  EXPECT_EQ(m_Overlay.m_Queued.back().kind, "grid");
  NDebugOverlay::PurgeTexts();
  EXPECT_EQ(m_Overlay.m_Queued.back().kind, "purgetexts");
  DebugDrawLineRaised(Vector(0, 0, 0), Vector(1, 0, 0), 255, 0, 0, true, -1.0f);
  EXPECT_EQ(m_Overlay.m_Queued.back().points[0], Vector(0, 0, 0.1f)) << "drawn without a host, raised";
}

} // namespace
