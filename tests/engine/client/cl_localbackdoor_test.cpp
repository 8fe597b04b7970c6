// The local client's switch of the local network backdoor: switching on takes
// the engine's backdoor object, switching off lets it go and asks the server
// for a full update (once); a frame without a loopback connection to a
// running local server switches it off.
#include "client/cl_localbackdoor.h"
#include "client/client.h"
#include "networktables/localnetworkbackdoor.h"

#include <gtest/gtest.h>

namespace {

class LocalBackdoorSwitch : public ::testing::Test {
protected:
  void TearDown() override {
    CL_SetLocalNetworkBackdoor(false);
    m_Client.m_nDeltaTick = -1;
  }
  CClientState &m_Client = GetBaseLocalClient();
};

TEST_F(LocalBackdoorSwitch, OffAsksForAFullUpdateOnlyWhenItWasOn) {
  const struct {
    bool bUse;
    CLocalNetworkBackdoor *pExpected;
    int nDeltaTickAfter; // the delta tick was 10
  } steps[] = {
      {false, nullptr, 10},                      // off already: nothing to ask
      {true, &LocalNetworkBackdoorObject(), 10}, // on: the entities follow the server
      {true, &LocalNetworkBackdoorObject(), 10}, // on again: no change
      {false, nullptr, -1},                      // off: a full update rebuilds every entity
  };
  int nStep = 0;
  for (const auto &step : steps) {
    SCOPED_TRACE(nStep++);
    m_Client.m_nDeltaTick = 10;
    CL_SetLocalNetworkBackdoor(step.bUse);
    EXPECT_EQ(g_pLocalNetworkBackdoor, step.pExpected);
    EXPECT_EQ(m_Client.m_nDeltaTick, step.nDeltaTickAfter);
  }
}

TEST_F(LocalBackdoorSwitch, AFrameWithoutALocalConnectionSwitchesItOff) {
  ASSERT_EQ(m_Client.m_NetChannel, nullptr);
  CL_SetLocalNetworkBackdoor(true);
  CL_UpdateLocalNetworkBackdoor();
  EXPECT_EQ(g_pLocalNetworkBackdoor, nullptr);
}

} // namespace
