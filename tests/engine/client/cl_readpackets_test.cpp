// The client tick's packet reading: the base local client's clock moves on
// and the client library's global variables follow it, the client hears its
// socket, and on the final tick a channel that heard nothing for its
// time-out ends the connection with the reason kept for the user. Each
// rendered frame tells the channel how far it runs into the interpolation.
#include "client/cl_commands.h"
#include "client/cl_dll.h"
#include "client/cl_frame.h"
#include "client/client.h"
#include "clientstate_test_util.h"
#include "local_client.h"

#include "basis1/convar.h"
#include "globalvars.h"
#include "host/host.h"
#include "inetchannel.h"

namespace {

class ClientReadPackets : public ClientStateTest {
protected:
  void TearDown() override {
    ResetLocalClient();
    ClientStateTest::TearDown();
  }
};

TEST_F(ClientReadPackets, TheBaseClientHearsItsSocket) {
  CClientState &client = GetBaseLocalClient();
  Printed([&] { client.Connect("127.0.0.1:27015", "127.0.0.1:27015"); });
  // The server's rejection waits in the client's queue.
  NET_OutOfBandPrintf(NS_SERVER, TestAddress(27005), "%cNo room.\n", '9');
  const std::string out = Printed([] { CL_ReadPackets(false); });
  EXPECT_NE(out.find("No room.\n"), std::string::npos) << out;
  EXPECT_EQ(client.m_nSignonState, SIGNONSTATE_NONE);
}

TEST_F(ClientReadPackets, ASilentChannelTimesOutOnTheFinalTick) {
  CClientState &client = GetBaseLocalClient();
  const netadr_t server = TestAddress(27015);
  client.m_NetChannel = NET_CreateNetChannel(NS_CLIENT, &server, "CLIENT", &client, true);
  ASSERT_NE(client.m_NetChannel, nullptr);
  client.m_nSignonState = SIGNONSTATE_CONNECTED;
  client.m_NetChannel->SetTimeout(5.0f);

  AdvanceTime(4.0);
  EXPECT_EQ(Printed([] { CL_ReadPackets(true); }), "");
  AdvanceTime(2.0);
  EXPECT_EQ(Printed([] { CL_ReadPackets(false); }), "") << "only the final tick checks";
  const std::string out = Printed([] { CL_ReadPackets(true); });
  EXPECT_NE(out.find("\nServer connection timed out.\n"), std::string::npos) << out;
  EXPECT_EQ(client.m_nSignonState, SIGNONSTATE_NONE);
  EXPECT_EQ(client.m_NetChannel, nullptr);
  EXPECT_STREQ(COM_GetDisconnectionReason(), "Connection to server timed out.");
}

TEST_F(ClientReadPackets, EachTickMovesTheClockTheClientLibraryReads) {
  CClientState &client = GetBaseLocalClient();
  ConVarRef correction("cl_clock_correction");
  host_initialized = true;
  const struct {
    bool bPaused, bCorrection;
    int clientTick, serverTick;
  } cases[] = {{false, false, 11, 11}, {false, true, 11, 4}, {true, false, 10, 4}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "paused " << c.bPaused << " correction " << c.bCorrection);
    correction.SetValue(c.bCorrection);
    client.m_bPaused = c.bPaused;
    client.m_nClientTick = 10;
    client.m_nServerTick = 4;
    client.m_flTickFraction = 0.25f * host_state.interval_per_tick;
    CL_ReadPackets(false);
    EXPECT_EQ(client.m_nClientTick, c.clientTick);
    EXPECT_EQ(client.m_nServerTick, c.serverTick);
    EXPECT_EQ(client.m_nPrevClientTick, 10);
    EXPECT_EQ(g_ClientGlobals.tickcount, c.clientTick);
    EXPECT_FLOAT_EQ(g_ClientGlobals.curtime, client.GetTime());
    EXPECT_FLOAT_EQ(g_ClientGlobals.frametime, client.GetFrameTime());
  }
  host_initialized = false;
  client.m_bPaused = false;
  correction.SetValue(1);
}

TEST_F(ClientReadPackets, TheChannelHearsHowFarItRunsIntoTheInterpolation) {
  // Without the client library's settings the interpolation is 0.1 s,
  // six whole ticks at 60 a second.
  CClientState &client = GetBaseLocalClient();
  const netadr_t server = TestAddress(27015);
  client.m_NetChannel = NET_CreateNetChannel(NS_CLIENT, &server, "CLIENT", &client, true);
  ASSERT_NE(client.m_NetChannel, nullptr);
  const struct {
    int signonState;
    double silence;
    float amount;
  } cases[] = {{SIGNONSTATE_CONNECTED, 0.0, 0.0f},
               {SIGNONSTATE_FULL, 0.05, 0.5f},
               {SIGNONSTATE_FULL, 0.1, 1.5f},
               {SIGNONSTATE_FULL, 1.0, 3.0f},
               {SIGNONSTATE_CHALLENGE, 1.0, 3.0f}}; // not connected: the last amount stays
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.signonState << " after " << c.silence << " s");
    client.m_nSignonState = c.signonState;
    AdvanceTime(c.silence);
    CL_UpdateInterpolationAmount();
    const int sequence = client.m_NetChannel->SendDatagram(nullptr);
    EXPECT_NEAR(client.m_NetChannel->GetCommandInterpolationAmount(FLOW_OUTGOING, sequence), c.amount, 1e-4);
  }
  client.m_nSignonState = SIGNONSTATE_CONNECTED;
}

} // namespace
