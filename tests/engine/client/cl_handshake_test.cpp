// The whole road from "connect" to the game against a scripted server on
// the built channel and messages: challenge, connect packet, acceptance,
// the channel, server information, the sign-on states, the first full
// entity update, then the server's queries and commands and its
// disconnect. Run over the loopback queues of a single-player game and
// over UDP on 127.0.0.1.
#include "clientstate_test_util.h"

#include "engine/console/cbuf_test_util.h"

#include "basis1/convar.h"

namespace {

class ClientHandshake : public ClientStateTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    ClientStateTest::SetUp();
    if (UDP())
      StartMultiplayer();
  }
  void TearDown() override {
    QueuedCommands();
    ClientStateTest::TearDown();
  }
  static bool UDP() { return GetParam(); }

  // Reads what waits on one side; over UDP first waits (with a guard) for
  // the datagram to arrive.
  void ToServer() {
    if (UDP())
      ASSERT_TRUE(WaitReadable(NS_SERVER));
    PumpServer();
  }
  void ToClient() {
    if (UDP())
      ASSERT_TRUE(WaitReadable(NS_CLIENT));
    m_Out += Printed([&] { PumpClient(); });
  }
  std::string ServerAddress() const {
    return UDP() ? std::string("127.0.0.1:") + std::to_string(NET_GetUDPPort(NS_SERVER)) : "127.0.0.1:27015";
  }

  // Connect, challenge, connect packet, acceptance.
  void Connect() {
    m_Out += Printed([&] {
      m_Client.Connect(ServerAddress().c_str(), ServerAddress().c_str());
      m_Client.RunFrame();
    });
    ToServer(); // the challenge request, answered
    ToClient(); // the reply: the connect packet goes out
    ToServer(); // the connect packet, accepted
    ToClient(); // the acceptance: the channel
  }

  // The server's queued messages to the client, and the client's
  // acknowledgement (with whatever it queued) back.
  void Exchange() {
    m_Server.Transmit();
    ToClient();
    if (INetChannel *pChannel = m_Client.GetNetChannel()) {
      ASSERT_TRUE(pChannel->Transmit());
      ToServer();
    }
  }

  std::string m_Out;
};

TEST_P(ClientHandshake, AClientSignsOnAndLeavesWithTheServer) {
  ConVar userinfo("cl_test_fraction", "2.500", FCVAR_USERINFO, "A user-info value with trailing zeros.");
  ConVar whole("cl_test_whole", "3.000", FCVAR_USERINFO);
  Connect();
  ASSERT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CONNECTED) << m_Out;
  ASSERT_NE(m_Client.GetNetChannel(), nullptr);
  EXPECT_EQ(m_Client.m_nChallengeNr, m_Server.m_nChallenge);

  ASSERT_EQ(m_Server.m_Seen.size(), 2u);
  EXPECT_EQ(m_Server.m_Seen[0].text, "connect0x00000000");
  const ConnectPacket &packet = m_Server.m_Connect;
  EXPECT_FALSE(packet.overflowed);
  EXPECT_LT(packet.bitsLeft, 8) << "nothing follows the platform byte";
  EXPECT_EQ(packet.protocol, GetHostVersion());
  EXPECT_EQ(packet.word2, m_Server.m_nWord2);
  EXPECT_EQ(packet.challenge, m_Server.m_nChallenge);
  EXPECT_EQ(packet.name, g_pCVar->FindVar("name")->GetString());
  EXPECT_EQ(packet.password, "");
  ASSERT_EQ(packet.players.size(), 1u);
  EXPECT_EQ(packet.playerTypes[0], 17);
  EXPECT_EQ(packet.Value(0, "cl_test_fraction"), "2.5");
  EXPECT_EQ(packet.Value(0, "cl_test_whole"), "3");
  EXPECT_EQ(packet.Value(0, "name"), g_pCVar->FindVar("name")->GetString());
  EXPECT_EQ(packet.lowViolence, 0);
  EXPECT_EQ(packet.cookie, 0);
  EXPECT_EQ(packet.platform, 1);

  // The level: server information and the sign-on states.
  SVC_ServerInfo info;
  info.m_nProtocol = GetHostVersion();
  info.m_nServerCount = 7;
  info.m_nMaxClasses = 3;
  info.m_nMaxClients = 4;
  info.m_fTickInterval = 1.0f / 64.0f;
  info.m_cOS = 'l';
  Q_strncpy(info.m_szMapName, "boxroom", sizeof(info.m_szMapName));
  m_Server.Send(info);
  NET_SignonState newLevel(SIGNONSTATE_NEW, 7);
  m_Server.Send(newLevel);
  Exchange();
  ASSERT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NEW) << m_Out;
  EXPECT_EQ(m_Client.m_nMaxClients, 4);
  EXPECT_STREQ(m_Client.m_szLevelBaseName, "boxroom");

  for (int state : {SIGNONSTATE_PRESPAWN, SIGNONSTATE_SPAWN}) {
    NET_SignonState signon(state, 7);
    m_Server.Send(signon);
    Exchange();
    EXPECT_EQ(m_Client.m_nSignonState, state) << m_Out;
  }
  SVC_PacketEntities entities;
  m_Server.Send(entities, false);
  Exchange();
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_FULL) << m_Out;

  // A query for a withheld variable, and one for a name nothing has.
  SVC_GetCvarValue password;
  password.m_iCookie = 7;
  password.m_szCvarName = "password";
  m_Server.Send(password);
  SVC_GetCvarValue missing;
  missing.m_iCookie = 8;
  missing.m_szCvarName = "no_such_variable";
  m_Server.Send(missing);
  Exchange();
  EXPECT_NE(std::find(m_Server.m_Events.begin(), m_Server.m_Events.end(), "cvar:7:3:password="),
            m_Server.m_Events.end());
  EXPECT_NE(std::find(m_Server.m_Events.begin(), m_Server.m_Events.end(), "cvar:8:1:no_such_variable="),
            m_Server.m_Events.end());

  // A server's command is fenced by the markers; a replicated variable is
  // taken only from a server on another machine's channel.
  QueuedCommands();
  NET_StringCmd command("echo from the server");
  m_Server.Send(command);
  ConVar replicated("cl_test_replicated", "1", FCVAR_REPLICATED);
  NET_SetConVar setvar("cl_test_replicated", "5");
  m_Server.Send(setvar);
  Exchange();
  const std::vector<std::string> queued = QueuedCommands();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_NE(queued[0].find(" a "), std::string::npos) << queued[0];
  EXPECT_EQ(queued[1], "echo from the server");
  EXPECT_NE(queued[2].find(" b "), std::string::npos) << queued[2];
  EXPECT_EQ(replicated.GetInt(), UDP() ? 5 : 1);

  // The server goes: the client follows.
  m_Server.Close();
  ToClient();
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE);
  EXPECT_EQ(m_Client.GetNetChannel(), nullptr);
  EXPECT_NE(m_Out.find("Disconnect: "), std::string::npos) << m_Out;
}

TEST_P(ClientHandshake, ARejectedConnectShowsTheReason) {
  m_Server.m_Reject = "Bad password.\n";
  Connect();
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE);
  EXPECT_NE(m_Out.find("Bad password.\n"), std::string::npos) << m_Out;
  EXPECT_STREQ(COM_GetDisconnectionReason(), "Bad password.\n");
}

TEST_P(ClientHandshake, TwoPlayersSendTwoRecords) {
  m_Out += Printed([&] {
    m_Client.ConnectSplitScreen(ServerAddress().c_str(), ServerAddress().c_str(), 2);
    m_Client.RunFrame();
  });
  ToServer();
  ToClient();
  ToServer();
  ASSERT_EQ(m_Server.m_Connect.players.size(), 2u);
  EXPECT_EQ(m_Server.m_Connect.playerTypes, (std::vector<int>{17, 17}));
  EXPECT_EQ(m_Server.m_Connect.platform, 1);
}

INSTANTIATE_TEST_SUITE_P(Carrier, ClientHandshake, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "UDP" : "Loopback"; });

} // namespace
