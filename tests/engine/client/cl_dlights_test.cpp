// The client's light pools: allocation by key, retiring low-priority
// lights, and aging with the client's clock.
#include "engine/client/local_client.h"
#include "engine/console/console_fixture.h"

#include "client/cl_dlights.h"
#include "client/client.h"
#include "host/host.h"

#include "basis1/convar.h"
#include "icvar.h"

#include <gtest/gtest.h>

namespace {

class ClientLightPools : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    ResetLocalClient();
    CL_ClearLights();
    m_bWasInitialized = std::exchange(host_initialized, true);
    SetClock(1.0f, 0.0f);
  }
  void TearDown() override {
    host_initialized = m_bWasInitialized;
    SetRetire("0");
    CL_ClearLights();
    ResetLocalClient();
    EngineCommandTest::TearDown();
  }
  // The client's time (whole ticks) and frame time.
  void SetClock(float flTime, float flFrameTime) {
    CClientState &client = GetBaseLocalClient();
    client.m_nClientTick = int(flTime / host_state.interval_per_tick + 0.5f);
    client.m_flTickFraction = 0.0f;
    client.m_flClientFrameTime = flFrameTime;
  }
  static void SetRetire(const char *pValue) { g_pCVar->FindVar("cl_retire_low_priority_lights")->SetValue(pValue); }
  // Fills every dynamic light with a live light of a key.
  static void FillDynamicLights(int32_t firstKey, float radius) {
    for (int i = 0; i < MAX_DLIGHTS; ++i) {
      dlight_t *pLight = CL_AllocDynamicLight(firstKey + i);
      pLight->radius = radius + float(i);
      pLight->die = 100.0f;
    }
  }
  bool m_bWasInitialized = false;
};

TEST_F(ClientLightPools, AKeyInUseGetsItsOwnLightBackEvenWhenDead) {
  dlight_t *pFirst = CL_AllocDynamicLight(42);
  pFirst->radius = 10.0f;
  pFirst->die = 0.5f; // already out at time 1
  EXPECT_EQ(CL_AllocDynamicLight(42), pFirst);
  EXPECT_EQ(pFirst->radius, 0.0f); // handed back zeroed
  EXPECT_EQ(pFirst->key, 42);
}

TEST_F(ClientLightPools, AFullPoolGivesLightZeroUnlessALowPriorityLightCanRetire) {
  const CLightState &lights = ClientLights();
  FillDynamicLights(1, 50.0f);
  EXPECT_EQ(CL_AllocDynamicLight(1000), &lights.m_Dlights[0]);

  CL_ClearLights();
  FillDynamicLights(DLIGHT_LOW_PRIORITY_KEY, 50.0f);
  ClientLights().m_Dlights[7].radius = 1.0f; // the smallest
  EXPECT_EQ(CL_AllocDynamicLight(1000), &lights.m_Dlights[0]) << "retiring is off";
  ClientLights().m_Dlights[0].die = 100.0f;
  SetRetire("1");
  EXPECT_EQ(CL_AllocDynamicLight(1001), &lights.m_Dlights[7]);
  ClientLights().m_Dlights[7].die = 100.0f;
  // A low-priority request never retires another light.
  EXPECT_EQ(CL_AllocDynamicLight(DLIGHT_LOW_PRIORITY_KEY + 500), &lights.m_Dlights[0]);
}

TEST_F(ClientLightPools, ADecayingLightShrinksWithUnpausedFramesOnly) {
  dlight_t *pLight = CL_AllocDynamicLight(5);
  pLight->radius = 50.0f;
  pLight->decay = 100.0f;
  pLight->die = 100.0f;
  SetClock(1.0f, 0.0f); // paused: no frame time
  CL_FadeLightsForFrame();
  EXPECT_EQ(pLight->radius, 50.0f);
  SetClock(1.0f, 0.25f);
  CL_FadeLightsForFrame();
  EXPECT_FLOAT_EQ(pLight->radius, 25.0f);
  EXPECT_EQ(ClientLights().m_nActiveDlights, 1);
  CL_FadeLightsForFrame();
  EXPECT_EQ(pLight->radius, 0.0f);
  EXPECT_EQ(ClientLights().m_nActiveDlights, 0);
  // Without decay (the client library's own update) nothing shrinks.
  pLight->radius = 30.0f;
  CL_FadeLights(false);
  EXPECT_EQ(pLight->radius, 30.0f);
}

TEST_F(ClientLightPools, ADeadLightLeavesTheActiveListAndShowsInTheChangedMaskOnce) {
  dlight_t *pLight = CL_AllocDynamicLight(9);
  pLight->radius = 20.0f;
  pLight->die = 2.0f;
  CL_FadeLights(false);
  EXPECT_EQ(ClientLights().m_nDlightActiveMask, 1u);
  SetClock(3.0f, 0.0f);
  CL_FadeLights(false);
  EXPECT_EQ(ClientLights().m_nDlightChangedMask, 1u);
  EXPECT_EQ(ClientLights().m_nDlightActiveMask, 0u);
  EXPECT_EQ(ClientLights().m_nActiveDlights, 0);
  CL_FadeLights(false);
  EXPECT_EQ(ClientLights().m_nDlightChangedMask, 0u);
}

TEST_F(ClientLightPools, EntityLightsAgeLikeDynamicOnes) {
  dlight_t *pLight = CL_AllocEntityLight(3);
  EXPECT_TRUE(ClientLights().m_bElightsChanged);
  pLight->radius = 10.0f;
  pLight->die = 100.0f;
  pLight->decay = 20.0f;
  SetClock(1.0f, 0.25f);
  CL_FadeLightsForFrame();
  EXPECT_FLOAT_EQ(pLight->radius, 5.0f);
  EXPECT_EQ(ClientLights().m_nActiveElights, 1);
}

} // namespace
