// The client connection against the engine's own base server over UDP on
// 127.0.0.1: the two ends' handshake agrees (challenge, connect packet,
// acceptance and the channel), and the server's refusal reaches the user.
#include "clientstate_test_util.h"
#include "engine/server/baseserver_test_util.h"

namespace {

class ClientAgainstBaseServer : public BaseServerTest {
protected:
  void TearDown() override {
    m_Client.Disconnect(false);
    COM_ClearPendingDisconnection();
    BaseServerTest::TearDown();
  }

  // Reads the server's socket, then the client's, until the attempt is
  // decided or the exchange stops.
  void Handshake() {
    const std::string address = "127.0.0.1:" + std::to_string(NET_GetUDPPort(NS_SERVER));
    m_Out += Printed([&] {
      m_Client.Connect(address.c_str(), address.c_str());
      m_Client.RunFrame();
    });
    for (int round = 0; round < 2 && m_Client.m_nSignonState == SIGNONSTATE_CHALLENGE; ++round) {
      ASSERT_TRUE(WaitReadable(NS_SERVER));
      m_Out += Printed([&] { NET_ProcessSocket(NS_SERVER, &server); });
      ASSERT_TRUE(WaitReadable(NS_CLIENT));
      m_Out += Printed([&] { NET_ProcessSocket(NS_CLIENT, &m_Client); });
    }
  }

  TestClientState m_Client;
  std::string m_Out;
};

TEST_F(ClientAgainstBaseServer, TheServerAdmitsTheClientAndBothEndsHoldAChannel) {
  g_pCVar->FindVar("name")->SetValue("Ann");
  Handshake();
  ASSERT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CONNECTED) << m_Out;
  ASSERT_NE(m_Client.GetNetChannel(), nullptr);
  ASSERT_EQ(server.GetClientCount(), 1);
  CBaseClient *pPlayer = server.m_Clients[0];
  EXPECT_TRUE(pPlayer->IsConnected());
  EXPECT_STREQ(pPlayer->GetClientName(), "Ann");
  ASSERT_NE(pPlayer->GetNetChannel(), nullptr);
  EXPECT_EQ(m_Client.GetNetChannel()->GetRemoteAddress().GetPort(), NET_GetUDPPort(NS_SERVER));
}

TEST_F(ClientAgainstBaseServer, AFullServerRefusesAndTheReasonReachesTheUser) {
  server.SetMaxClients(1);
  server.AddRecord()->m_nSignonState = SIGNONSTATE_CONNECTED; // someone else holds the one slot
  Handshake();
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE) << m_Out;
  EXPECT_EQ(m_Client.GetNetChannel(), nullptr);
  EXPECT_STREQ(COM_GetDisconnectionReason(), "#Morvane_Reject_Server_Full");
  EXPECT_NE(m_Out.find("#Morvane_Reject_Server_Full"), std::string::npos) << m_Out;
}

} // namespace
