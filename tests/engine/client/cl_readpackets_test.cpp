// The client tick's packet reading: the base local client hears its socket,
// and on the final tick a channel that heard nothing for its time-out ends
// the connection with the reason kept for the user.
#include "client/cl_frame.h"
#include "client/client.h"
#include "clientstate_test_util.h"
#include "local_client.h"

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

} // namespace
