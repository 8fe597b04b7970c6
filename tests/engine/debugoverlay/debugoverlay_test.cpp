// The debug overlay store: lifetimes by tick, by client time and until the
// next server; expiry while drawing; the switch that stops drawing; paused
// clients; map changes; text colours; screen positions; and the interface
// served by name under both of its version names.
#include "client/client.h"
#include "debugoverlay/debugoverlay.h"
#include "host/host.h"

#include "basis1/convar.h"
#include "basis1/debugrender.h"
#include "basis1/interface.h"
#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern ConVar enable_debug_overlays;

namespace {

// Counts the meshes the shapes draw.
class CountingTarget final : public IDebugRenderTarget {
public:
  IMaterial *CreateMaterial(const char *, KeyValues *pParams) override {
    pParams->deleteThis();
    return reinterpret_cast<IMaterial *>(&m_Material);
  }
  void Bind(IMaterial *, void *) override {}
  void Draw(DebugPrimitive_t, const DebugVertex_t *, int, const uint16 *, int) override { ++m_nDraws; }
  void GetViewport(int &nWidth, int &nHeight) override {
    nWidth = 800;
    nHeight = 600;
  }
  void PushIdentityMatrices() override {}
  void PopMatrices() override {}

  int m_nDraws = 0;
  char m_Material = 0;
};

class DebugOverlayStore : public ::testing::Test {
protected:
  void SetUp() override {
    m_bOldInitialized = host_initialized;
    m_flOldInterval = host_state.interval_per_tick;
    host_initialized = true;
    host_state.interval_per_tick = 0.25f;
    Client().m_nClientTick = 100;
    Client().m_nServerCount = 7;
    Client().m_bPaused = false;
    SetDebugRenderTarget(&m_Target);
    CDebugOverlay::Draw3DOverlays(); // remember this server
    CDebugOverlay::ClearAllOverlays();
  }
  void TearDown() override {
    CDebugOverlay::ClearAllOverlays();
    SetDebugRenderTarget(nullptr);
    host_initialized = m_bOldInitialized;
    host_state.interval_per_tick = m_flOldInterval;
    Client().m_nServerCount = -1;
    Client().m_nClientTick = 0;
  }
  static CClientState &Client() { return GetBaseLocalClient(); }
  // Draws one view; the shapes still queued afterwards.
  int DrawAndCount() {
    CDebugOverlay::Draw3DOverlays();
    return CDebugOverlay::CountShapes();
  }
  static void Line(float duration) {
    CDebugOverlay::AddLineOverlay(Vector(0, 0, 0), Vector(1, 0, 0), 255, 0, 0, 255, false, duration);
  }

  CountingTarget m_Target;
  bool m_bOldInitialized = false;
  float m_flOldInterval = 0.0f;
};

TEST_F(DebugOverlayStore, LifetimesByTickTimeAndNextServer) {
  // A duration of 0 or less lasts for the current tick, in every view.
  for (float duration : {0.0f, -5.0f}) {
    Line(duration);
    EXPECT_EQ(DrawAndCount(), 1);
    EXPECT_EQ(DrawAndCount(), 1);
    ++Client().m_nClientTick;
    EXPECT_EQ(DrawAndCount(), 0) << duration;
  }
  // Durations in client time: 1 s is four ticks of 0.25 s.
  Line(1.0f);
  Client().m_nClientTick += 3;
  EXPECT_EQ(DrawAndCount(), 1);
  ++Client().m_nClientTick;
  EXPECT_EQ(DrawAndCount(), 0) << "dead at the end time";

  // Until the next server: through any number of ticks, then one more tick.
  CDebugOverlay::AddBoxOverlay(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), QAngle(0, 0, 0), 255, 0, 0,
                               0, OVERLAY_UNTIL_NEXT_SERVER);
  Client().m_nClientTick += 50;
  EXPECT_EQ(DrawAndCount(), 1);
  CDebugOverlay::PurgeServerOverlays();
  EXPECT_EQ(DrawAndCount(), 1);
  ++Client().m_nClientTick;
  EXPECT_EQ(DrawAndCount(), 0);
}

TEST_F(DebugOverlayStore, DrawingByKindAndTheSwitch) {
  struct Case {
    const char *what;
    void (*add)();
    int draws;
  };
  const Case kCases[] = {
      {"box, alpha 0: the wireframe only",
       [] { CDebugOverlay::AddBoxOverlay(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), QAngle(0, 0, 0), 1, 2, 3, 0, 10.0f); },
       1},
      {"box, alpha 50: solid and wireframe",
       [] { CDebugOverlay::AddBoxOverlay(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), QAngle(0, 0, 0), 1, 2, 3, 50, 10.0f); },
       2},
      {"two-colour box, both alphas 0: nothing",
       [] {
         CDebugOverlay::AddBoxOverlay2(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), QAngle(0, 0, 0),
                                       Color(1, 2, 3, 0), Color(4, 5, 6, 0), 10.0f);
       },
       0},
      {"line", [] { Line(10.0f); }, 1},
      {"triangle",
       [] { CDebugOverlay::AddTriangleOverlay(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), 1, 2, 3, 4, true, 10.0f); },
       1},
  };
  for (const Case &c : kCases) {
    CDebugOverlay::ClearAllOverlays();
    c.add();
    m_Target.m_nDraws = 0;
    EXPECT_EQ(DrawAndCount(), 1) << c.what;
    EXPECT_EQ(m_Target.m_nDraws, c.draws) << c.what;
  }

  // Switched off, shapes are neither drawn nor freed; back on, the expired
  // ones go and the live ones draw.
  CDebugOverlay::ClearAllOverlays();
  Line(0.0f);
  Line(10.0f);
  enable_debug_overlays.SetValue(0);
  ++Client().m_nClientTick;
  m_Target.m_nDraws = 0;
  EXPECT_EQ(DrawAndCount(), 2);
  EXPECT_EQ(m_Target.m_nDraws, 0);
  enable_debug_overlays.SetValue(1);
  EXPECT_EQ(DrawAndCount(), 1);
  EXPECT_EQ(m_Target.m_nDraws, 1);

  // The grid shows in one draw only: 3 layers of 17 rows (a line and 17
  // drops each) and 17 columns.
  CDebugOverlay::ClearAllOverlays();
  CDebugOverlay::AddGridOverlay(Vector(250, -250, 0));
  m_Target.m_nDraws = 0;
  DrawAndCount();
  EXPECT_EQ(m_Target.m_nDraws, 3 * (17 * 18 + 17));
  m_Target.m_nDraws = 0;
  DrawAndCount();
  EXPECT_EQ(m_Target.m_nDraws, 0);
}

TEST_F(DebugOverlayStore, PausedClientsAndMapChanges) {
  Client().m_bPaused = true;
  Line(10.0f);
  CDebugOverlay::AddTextOverlay(Vector(0, 0, 0), 10.0f, "paused");
  EXPECT_EQ(CDebugOverlay::CountShapes(), 0);
  EXPECT_EQ(CDebugOverlay::GetFirstText(), nullptr);
  Client().m_bPaused = false;

  Line(10.0f);
  CDebugOverlay::AddTextOverlay(Vector(0, 0, 0), 10.0f, "old map");
  Client().m_nServerCount = 8;
  EXPECT_EQ(DrawAndCount(), 0);
  EXPECT_EQ(CDebugOverlay::GetFirstText(), nullptr) << "the first draw after a change clears both lists";
}

TEST_F(DebugOverlayStore, TextsThroughTheInterface) {
  auto *pOverlay = static_cast<IVDebugOverlay *>(Sys_GetFactoryThis()(VDEBUG_OVERLAY_INTERFACE_VERSION, nullptr));
  auto *pPhysics =
      static_cast<IMPhysicsDebugOverlay *>(Sys_GetFactoryThis()(VMPHYSICS_DEBUG_OVERLAY_INTERFACE_VERSION, nullptr));
  ASSERT_NE(pOverlay, nullptr);
  ASSERT_NE(pPhysics, nullptr);

  const struct {
    float r, a;
    int storedR, storedA;
  } kColours[] = {{1.0f, 2.0f, 255, 255}, {0.5f, -1.0f, 127, 0}};
  for (const auto &c : kColours) {
    pOverlay->AddTextOverlayRGB(Vector(1, 2, 3), 2, 10.0f, c.r, 0.0f, 0.0f, c.a, "n=%d", 5);
    const DebugOverlayText_t *pText = pOverlay->GetFirst();
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->r, c.storedR);
    EXPECT_EQ(pText->a, c.storedA);
    EXPECT_STREQ(pText->text, "n=5");
    EXPECT_EQ(pText->lineOffset, 2);
    EXPECT_TRUE(pText->bUseOrigin);
  }
  pOverlay->AddTextOverlayRGB(Vector(0, 0, 0), 0, 10.0f, 255, 255, 255, 255, "int");
  EXPECT_EQ(pOverlay->GetFirst()->r, 255) << "255 x 1/255 x 255, clamped";

  // Newest first; the physics view reaches the same store; a long text is cut.
  const std::string longText(700, 'x');
  pPhysics->AddTextOverlay(Vector(0, 0, 0), 10.0f, "%s", longText.c_str());
  pOverlay->AddScreenTextOverlay(0.5f, 0.5f, 10.0f, 1, 2, 3, 4, "50% as is");
  DebugOverlayText_t *pFirst = pOverlay->GetFirst();
  EXPECT_STREQ(pFirst->text, "50% as is");
  EXPECT_FALSE(pFirst->bUseOrigin);
  EXPECT_EQ(strlen(pOverlay->GetNext(pFirst)->text), 511u);

  // Frame-bound texts die at PurgeTextOverlays; ClearDeadOverlays frees them.
  pOverlay->AddTextOverlay(Vector(0, 0, 0), 0.0f, "frame");
  pOverlay->PurgeTextOverlays();
  pOverlay->ClearDeadOverlays();
  EXPECT_STREQ(pOverlay->GetFirst()->text, "50% as is");

  Vector screen(0, 0, 9);
  EXPECT_EQ(pOverlay->ScreenPosition(1.2f, 0.5f, screen), 1);
  EXPECT_EQ(screen, Vector(0, 0, 9));
  EXPECT_EQ(pOverlay->ScreenPosition(1.0f, 1.0f, screen), 0);
  EXPECT_EQ(screen, Vector(800, 600, 9));
}

} // namespace
