// Two channels over real UDP sockets on 127.0.0.1 through the socket layer,
// with simulated loss; time moves only through the network clock.
#include "net_chan_test_util.h"

namespace {

class NetChanUdp : public NetChanTest {
protected:
  void SetUp() override {
    NetChanTest::SetUp();
    StartMultiplayer();
    m_pSent = RecordSends(true);
    TestAddressesFromSockets();
  }

  void TestAddressesFromSockets() {
    const netadr_t toClient = TestAddress(uint16(NET_GetUDPPort(NS_CLIENT)));
    const netadr_t toServer = TestAddress(uint16(NET_GetUDPPort(NS_SERVER)));
    server = static_cast<CNetChan *>(NET_CreateNetChannel(NS_SERVER, &toClient, "server", &serverHandler, true));
    client = static_cast<CNetChan *>(NET_CreateNetChannel(NS_CLIENT, &toServer, "client", &clientHandler, true));
  }

  // Sends one datagram from `from` and, when the loss simulation let it out,
  // pumps the other slot until it arrives.
  void Exchange(CNetChan *from, int toSock) {
    const size_t before = m_pSent->m_Sent.size();
    from->Transmit();
    if (m_pSent->m_Sent.size() == before)
      return; // lost on the way out
    ASSERT_TRUE(WaitReadable(toSock));
    testing::internal::CaptureStdout();
    NET_ProcessSocket(toSock, nullptr);
    testing::internal::GetCapturedStdout();
  }

  RecordingSocketMgr *m_pSent = nullptr;
};

TEST_F(NetChanUdp, ReliableCommandsArriveOnceInOrderDespiteLoss) {
  Set("net_fakeloss", "10");
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  std::vector<std::string> sent;
  for (int round = 0; round < 2000 && log.received.size() < 500; ++round) {
    // Commands go in batches, so several blocks queue behind each other.
    if (sent.size() < 500 && round % 3 == 0) {
      for (int i = 0; i < 25; ++i) {
        sent.push_back("command " + std::to_string(sent.size()));
        TestTextMsg msg(5, "", nullptr, sent.back());
        ASSERT_TRUE(server->SendNetMsg(msg, true));
      }
    }
    Exchange(server, NS_CLIENT);
    Exchange(client, NS_SERVER);
    AdvanceTime(0.05);
  }
  ASSERT_EQ(sent.size(), 500u);
  EXPECT_EQ(log.received, sent);
  EXPECT_GT(server->GetTotalPackets(FLOW_OUTGOING), 0);
}

TEST_F(NetChanUdp, ShutdownReasonReachesThePeer) {
  const size_t before = m_pSent->m_Sent.size();
  server->Shutdown("bye");
  server = nullptr;
  EXPECT_TRUE(serverHandler.Has("closing:bye"));
  ASSERT_EQ(m_pSent->m_Sent.size(), before + 1);
  ASSERT_TRUE(WaitReadable(NS_CLIENT));
  NET_ProcessSocket(NS_CLIENT, nullptr);
  EXPECT_TRUE(clientHandler.Has("closing:bye"));
  EXPECT_FALSE(clientHandler.Has("packetend")) << "a disconnect ends the packet";
}

} // namespace
