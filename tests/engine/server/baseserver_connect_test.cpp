// Admission of connect requests: the refusals and their texts, the accepted
// connection with its channel, slots, reconnects, bots and reservations.
#include "baseserver_test_util.h"

#include <gtest/gtest.h>

namespace {

const netadr_t kRemote = Address("127.0.0.2:27005");
const netadr_t kLocal = Address("127.0.0.1:27005");

std::string Accepted() { return "B00000000000000"; }

using AdmissionTest = BaseServerTest;

TEST_F(AdmissionTest, AGoodConnectGetsBAndAChannel) {
  ConnectRequest request;
  request.lowViolence = true;
  const SentDatagram reply = Connect(kRemote, request);
  EXPECT_EQ(reply.Text(), Accepted());
  EXPECT_EQ(reply.bytes.size(), 20u);
  ASSERT_EQ(server.GetClientCount(), 1);
  CBaseClient *pClient = server.m_Clients[0];
  EXPECT_TRUE(pClient->IsConnected());
  EXPECT_STREQ(pClient->GetClientName(), "Ann");
  ASSERT_NE(pClient->GetNetChannel(), nullptr);
  EXPECT_TRUE(pClient->GetNetChannel()->GetRemoteAddress().CompareAdr(kRemote));
  EXPECT_TRUE(pClient->IsLowViolenceClient());
  EXPECT_EQ(pClient->GetUserID(), server.m_nUserID);
  EXPECT_EQ(pClient->m_nDeltaTick, -1);
  EXPECT_FLOAT_EQ(pClient->m_fSnapshotInterval, 0.05f);
  EXPECT_NE(m_Output.find("Client \"Ann\" connected (127.0.0.2:27005)."), std::string::npos);
}

TEST_F(AdmissionTest, RefusalsCarryTheirReasons) {
  struct Case {
    const char *what;
    ConnectRequest request;
    bool badChallenge;
    const char *reason;
  };
  ConnectRequest newer, older, platform0, platform4, truncated;
  newer.protocol = GetHostVersion() + 1;
  older.protocol = GetHostVersion() - 1;
  platform0.platform = 0;
  platform4.platform = 4;
  const Case cases[] = {
      {"bad challenge", ConnectRequest(), true, "9Bad challenge.\n"},
      {"client protocol above", newer, false,
       "9This server is using an older protocol ( 0 ) than your client ( 1 ).\n"},
      {"client protocol below", older, false,
       "9This server is using a newer protocol ( 0 ) than your client ( -1 ).\n"},
      {"platform 0", platform0, false, "9Invalid cross-play platform id\n"},
      {"platform 4", platform4, false, "9Invalid cross-play platform id\n"},
  };
  for (const Case &c : cases) {
    ConnectRequest request = c.request;
    request.challenge = Challenge(kRemote) + (c.badChallenge ? 1 : 0);
    const std::vector<SentDatagram> replies = Send(kRemote, request.Build());
    ASSERT_EQ(replies.size(), 1u) << c.what;
    EXPECT_EQ(replies[0].Text(), c.reason) << c.what;
    EXPECT_TRUE(replies[0].to.CompareAdr(kRemote));
  }
  EXPECT_EQ(server.GetNumClients(), 0);
}

TEST_F(AdmissionTest, ATruncatedRequestIsRefusedByItsPlatformCode) {
  const Bytes whole = ConnectRequest().Build();
  for (size_t n = 5; n < whole.size(); n += 3) {
    const std::vector<SentDatagram> replies = Send(kRemote, Bytes(whole.begin(), whole.begin() + long(n)));
    ASSERT_EQ(replies.size(), 1u) << n;
    EXPECT_EQ(replies[0].Text(), "9Invalid cross-play platform id\n") << n;
  }
}

TEST_F(AdmissionTest, AOneSlotListenServerAdmitsOnlyThisMachine) {
  server.SetMaxClients(1);
  EXPECT_EQ(Connect(kRemote, ConnectRequest()).Text(), "9#Morvane_Reject_Single_Player");
  EXPECT_EQ(Connect(kLocal, ConnectRequest()).Text(), Accepted());
  server.m_bIsDedicated = true;
  EXPECT_EQ(Connect(kRemote, ConnectRequest()).Text(), "9#Morvane_Reject_Server_Full")
      << "the one slot is taken";
}

TEST_F(AdmissionTest, PasswordsAreComparedExactlyForOtherMachines) {
  sv_password.SetValue("Secret");
  struct Case {
    const netadr_t *from;
    const char *password;
    bool admitted;
  };
  const Case cases[] = {
      {&kRemote, "secret", false}, {&kRemote, "Secret ", false}, {&kRemote, "", false},
      {&kRemote, "Secret", true},  {&kLocal, "anything", true},
  };
  for (const Case &c : cases) {
    ConnectRequest request;
    request.password = c.password;
    const SentDatagram reply = Connect(*c.from, request);
    EXPECT_EQ(reply.Text(), c.admitted ? Accepted() : "9#Morvane_Reject_Bad_Password") << c.password;
  }
  sv_password.SetValue("NONE");
  EXPECT_EQ(server.GetPassword(), nullptr) << "the word none means no password";
}

TEST_F(AdmissionTest, ASecondAnnIsRenamed) {
  ConnectRequest ann;
  ann.name = "Ann";
  ann.players = {{{"name", "Ann"}}};
  ConnectRequest second;
  second.name = "ann";
  second.players = {{{"name", "ann"}}};
  EXPECT_EQ(Connect(kRemote, ann).Text(), Accepted());
  EXPECT_EQ(Connect(Address("127.0.0.3:27005"), second).Text(), Accepted());
  ASSERT_EQ(server.GetClientCount(), 2);
  EXPECT_STREQ(server.m_Clients[0]->GetClientName(), "Ann");
  EXPECT_STREQ(server.m_Clients[1]->GetClientName(), "(1)ann");
}

TEST_F(AdmissionTest, AReconnectReusesItsSlotAndBotsKeepTheirs) {
  EXPECT_EQ(Connect(kRemote, ConnectRequest()).Text(), Accepted());
  testing::internal::CaptureStdout();
  IClient *pBot = server.CreateFakeClient("Bot");
  testing::internal::GetCapturedStdout();
  ASSERT_NE(pBot, nullptr);
  EXPECT_EQ(pBot->GetPlayerSlot(), 1);
  EXPECT_TRUE(pBot->IsConnected());
  EXPECT_TRUE(pBot->IsFakeClient());
  EXPECT_STREQ(pBot->GetUserSetting("cl_team"), "blue");

  EXPECT_EQ(Connect(kRemote, ConnectRequest()).Text(), Accepted());
  EXPECT_NE(m_Output.find("127.0.0.2:27005:reconnect"), std::string::npos);
  EXPECT_EQ(server.GetClientCount(), 2) << "the same slot again";
  EXPECT_TRUE(server.m_Clients[0]->IsConnected());

  // Another port of the same machine is another player, in a new slot.
  EXPECT_EQ(Connect(Address("127.0.0.2:27006"), ConnectRequest()).Text(), Accepted());
  EXPECT_EQ(server.GetClientCount(), 3);
  EXPECT_EQ(server.GetNumFakeClients(), 1);
  EXPECT_EQ(server.GetNumClients(), 3);

  // The bot leaves; a new player may have its slot.
  pBot->Disconnect("kicked");
  EXPECT_EQ(Connect(Address("127.0.0.4:27005"), ConnectRequest()).Text(), Accepted());
  EXPECT_EQ(server.GetClientCount(), 3);
  EXPECT_FALSE(server.m_Clients[1]->IsFakeClient());
}

TEST_F(AdmissionTest, StressBotsWithChannelsTakeSlotsOfTheirOwn) {
  sv_stressbots.SetValue(1);
  testing::internal::CaptureStdout();
  IClient *pFirst = server.CreateFakeClient("Bot1");
  IClient *pSecond = server.CreateFakeClient("Bot2");
  const std::string output = testing::internal::GetCapturedStdout();
  sv_stressbots.SetValue(0);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pFirst, pSecond);
  EXPECT_NE(pFirst->GetNetChannel(), nullptr) << "a stress bot has a channel";
  EXPECT_EQ(server.GetNumFakeClients(), 2);
  EXPECT_EQ(output.find(":reconnect"), std::string::npos);
}

TEST_F(AdmissionTest, AFullServerRefuses) {
  server.SetMaxClients(2);
  server.m_bIsDedicated = true;
  EXPECT_EQ(Connect(Address("127.0.0.2:1"), ConnectRequest()).Text(), Accepted());
  testing::internal::CaptureStdout();
  EXPECT_NE(server.CreateFakeClient("Bot"), nullptr);
  EXPECT_EQ(server.CreateFakeClient("Bot2"), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Connect(Address("127.0.0.2:2"), ConnectRequest()).Text(), "9#Morvane_Reject_Server_Full");
}

TEST_F(AdmissionTest, AReservedServerAdmitsOnlyItsLobby) {
  server.m_bIsDedicated = true;
  server.SetReservationCookie(0x1234abcdULL, "test");
  ConnectRequest stranger;
  stranger.cookie = 0x99;
  EXPECT_EQ(Connect(kRemote, stranger).Text(), "9#Morvane_Reject_Reserved_For_Lobby");

  ConnectRequest member;
  member.cookie = 0x1234abcdULL;
  EXPECT_EQ(Connect(kRemote, member).Text(), "9Invalid user info.\n") << "no session setting";
  member.players = {{{"name", "Ann"}, {"cl_session", "$1234abce"}}};
  EXPECT_EQ(Connect(kRemote, member).Text(), "9Invalid user info.\n") << "another session";
  member.players = {{{"name", "Ann"}, {"CL_SESSION", "$1234ABCD"}}};
  member.password = "wrong";
  sv_password.SetValue("secret");
  EXPECT_EQ(Connect(kRemote, member).Text(), Accepted()) << "a reserved server asks no password";
  EXPECT_EQ(server.m_flReservationExpiryTime, 0.0) << "a reservation in use no longer expires";
}

TEST_F(AdmissionTest, ReservedSlotsLimitTheRequestsPlayers) {
  server.m_bIsDedicated = true;
  server.SetMaxClients(8);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(Connect(Address(("127.0.0.2:" + std::to_string(100 + i)).c_str()), ConnectRequest()).Text(),
              Accepted());
  server.m_nReservedSlots = 4;
  ConnectRequest two;
  two.players = {{{"name", "Ann"}}, {{"name", "Bo"}}};
  EXPECT_EQ(Connect(kRemote, two).Text(), "9#Morvane_Reject_Server_Full");
  EXPECT_EQ(Connect(kRemote, ConnectRequest()).Text(), Accepted());
}

TEST_F(AdmissionTest, LanModeRestrictsToPrivateAddresses) {
  sv_lan.SetValue(1);
  struct Case {
    const char *address;
    bool allowed;
  };
  const Case cases[] = {{"8.8.8.8:27005", false}, {"192.168.1.5:27005", true}, {"127.0.0.1:27005", true},
                        {"loopback", true},       {"172.32.0.1:1", false},     {"10.1.2.3:1", true}};
  for (const Case &c : cases)
    EXPECT_EQ(server.CheckIPRestrictions(Address(c.address), 0), c.allowed) << c.address;
  sv_lan.SetValue(0);
  EXPECT_TRUE(server.CheckIPRestrictions(Address("8.8.8.8:27005"), 0));
}

// The whole road over real datagrams: challenge, connect, 'B', a channel
// to the client's own port.
TEST_F(AdmissionTest, OverUdpAConnectGetsAChannel) {
  const netadr_t toServer = TestAddress(uint16(NET_GetUDPPort(NS_SERVER)));
  const netadr_t clientAdr = TestAddress(uint16(NET_GetUDPPort(NS_CLIENT)));
  NetTestHandler client;
  auto exchange = [&](const Bytes &request) {
    NET_SendPacket(nullptr, NS_CLIENT, toServer, request.data(), int(request.size()));
    ASSERT_TRUE(WaitReadable(NS_SERVER));
    testing::internal::CaptureStdout();
    server.RunFrame();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(WaitReadable(NS_CLIENT));
    NET_ProcessSocket(NS_CLIENT, &client);
  };
  exchange(Request(C2S_CHALLENGE_REQUEST, "connect0x00000000"));
  ASSERT_EQ(client.m_Received.size(), 1u);
  ConnectRequest request;
  request.challenge = ReadInt32LE(client.m_Received[0].data() + 5);
  exchange(request.Build());
  ASSERT_EQ(client.m_Received.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(client.m_Received[1].data()) + 4), Accepted());
  ASSERT_EQ(server.GetNumClients(), 1);
  ASSERT_NE(server.m_Clients[0]->GetNetChannel(), nullptr);
  EXPECT_TRUE(server.m_Clients[0]->GetNetChannel()->GetRemoteAddress().CompareAdr(clientAdr));
}

} // namespace
