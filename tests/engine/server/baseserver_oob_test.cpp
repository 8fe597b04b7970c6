// The base server's connectionless replies: ping, challenges, the challenge
// table's rules, dispatch to the master-server object, and the rate limit.
#include "baseserver_test_util.h"

#include <gtest/gtest.h>

namespace {

const netadr_t kRemote = Address("127.0.0.2:27005");
const netadr_t kLocal = Address("127.0.0.1:27005");

using ConnectionlessTest = BaseServerTest;

TEST_F(ConnectionlessTest, PingIsAnsweredInTwentyBytes) {
  const std::vector<SentDatagram> replies = Send(kRemote, Request(A2A_PING_REQUEST));
  ASSERT_EQ(replies.size(), 1u);
  Bytes expected = Int32LE(-1);
  expected.push_back('j');
  expected.insert(expected.end(), 14, '0');
  expected.push_back(0);
  EXPECT_EQ(replies[0].bytes, expected);
  EXPECT_TRUE(replies[0].to.CompareAdr(kRemote));
}

TEST_F(ConnectionlessTest, ChallengeRepliesCarryTheirFields) {
  struct Case {
    const char *request;
    const netadr_t *from;
    bool password;
    int passwordByte; // -1: no connect fields
  };
  const Case cases[] = {
      {"getchallenge", &kRemote, true, -1},
      {"connect0000", &kRemote, false, 0},
      {"CONNECT", &kRemote, true, 1},
      {"connect", &kLocal, true, 0},
  };
  for (const Case &c : cases) {
    sv_password.SetValue(c.password ? "secret" : "");
    const std::vector<SentDatagram> replies = Send(*c.from, Request(C2S_CHALLENGE_REQUEST, c.request));
    ASSERT_EQ(replies.size(), 1u) << c.request;
    bf_read r(replies[0].bytes.data(), int(replies[0].bytes.size()));
    EXPECT_EQ(r.ReadLong(), -1);
    EXPECT_EQ(r.ReadByte(), 'A');
    EXPECT_EQ(r.ReadLong(), server.GetChallengeNr(*c.from)) << c.request;
    const int type = r.ReadLong();
    EXPECT_TRUE(type == 2 || type == 3);
    EXPECT_EQ(r.ReadWord(), 1);
    EXPECT_EQ(r.ReadLongLong(), 0);
    EXPECT_EQ(r.ReadByte(), 0);
    char text[256];
    r.ReadString(text, sizeof(text));
    EXPECT_STREQ(text, c.request);
    if (c.passwordByte < 0) {
      EXPECT_EQ(r.GetNumBitsLeft(), 0) << c.request;
      continue;
    }
    EXPECT_EQ(r.ReadLong(), GetHostVersion());
    EXPECT_EQ(r.ReadByte(), 0) << "an empty lobby type";
    EXPECT_EQ(r.ReadByte(), c.passwordByte) << c.request;
    EXPECT_EQ(r.ReadLongLong(), 0) << "not reserved";
    EXPECT_EQ(r.GetNumBitsLeft(), 0);
    EXPECT_FALSE(r.IsOverflowed());
  }
}

TEST_F(ConnectionlessTest, ServerChallengeIsNineBytes) {
  const std::vector<SentDatagram> replies = Send(kRemote, Request(A2S_SERVER_CHALLENGE_REQUEST));
  ASSERT_EQ(replies.size(), 1u);
  ASSERT_EQ(replies[0].bytes.size(), 9u);
  EXPECT_EQ(replies[0].bytes[4], 'A');
  const int challenge = ReadInt32LE(replies[0].bytes.data() + 5);
  EXPECT_EQ(challenge, server.GetChallengeNr(kRemote));
  EXPECT_GE(challenge, 0);
  EXPECT_LT(challenge, 1 << 28);
}

TEST_F(ConnectionlessTest, ChallengesBelongToTheAddressNotThePort) {
  const int first = Challenge(Address("127.0.0.2:27005"));
  EXPECT_EQ(Challenge(Address("127.0.0.2:40000")), first);
  EXPECT_TRUE(server.CheckChallengeNr(Address("127.0.0.2:1"), first));
  EXPECT_FALSE(server.CheckChallengeNr(Address("127.0.0.3:27005"), first));
  EXPECT_TRUE(server.CheckChallengeNr(Address("loopback"), 12345)) << "the loopback connection always passes";
}

TEST_F(ConnectionlessTest, ChallengesExpireAfterAnHour) {
  const netadr_t other = Address("127.0.0.3:27005");
  const int first = Challenge(kRemote);
  const int second = Challenge(other);
  s_flClock += 3600.0;
  EXPECT_TRUE(server.CheckChallengeNr(kRemote, first)) << "3600 s old is still good";
  EXPECT_EQ(Challenge(kRemote), first) << "asking again refreshes the record";
  s_flClock += 0.5;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(server.CheckChallengeNr(other, second));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Old challenge from 127.0.0.3:27005."),
            std::string::npos);
  EXPECT_EQ(server.m_ServerQueryChallenges.Count(), 1) << "the old record is removed";
  s_flClock += 3600.0;
  // Checking one address also clears every other old record it passes.
  server.GetChallengeNr(other);
  EXPECT_FALSE(server.CheckChallengeNr(other, 0x7fffffff));
  EXPECT_EQ(server.m_ServerQueryChallenges.Count(), 1);
  EXPECT_NE(Challenge(kRemote), -1);
}

TEST_F(ConnectionlessTest, AMissingChallengeOfMinusOneFailsSilently) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(server.CheckChallengeNr(kRemote, -1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ConnectionlessTest, TheOldestChallengeGivesWayPastTheLimit) {
  auto nth = [](int i) {
    netadr_t adr;
    adr.SetType(NA_IP);
    adr.SetIP(0x0a000000u + uint32(i));
    adr.SetPort(27005);
    return adr;
  };
  // A full table whose oldest record sits in the middle.
  for (int i = 0; i <= MAX_CHALLENGES; ++i) {
    challenge_t record;
    record.adr = nth(i);
    record.challenge = i;
    record.time = i == 500 ? s_flClock - 10.0 : s_flClock;
    server.m_ServerQueryChallenges.AddToTail(record);
  }
  server.GetChallengeNr(nth(MAX_CHALLENGES + 1));
  EXPECT_EQ(server.m_ServerQueryChallenges.Count(), MAX_CHALLENGES + 1);
  EXPECT_FALSE(server.CheckChallengeNr(nth(500), 500));
  EXPECT_TRUE(server.CheckChallengeNr(nth(499), 499));
  EXPECT_TRUE(server.CheckChallengeNr(nth(MAX_CHALLENGES), MAX_CHALLENGES));
}

TEST_F(ConnectionlessTest, UnknownTypesGoToTheMasterServerObject) {
  const unsigned char types[] = {'T', 'U', 'V', 0x80, 0xFF, 's'};
  for (unsigned char type : types)
    EXPECT_TRUE(Send(kRemote, Request(type)).empty());
  const unsigned char ignored[] = {0, 'l', 't', 'j'};
  for (unsigned char type : ignored)
    EXPECT_TRUE(Send(kRemote, Request(type)).empty());
  EXPECT_EQ(master.m_Types, std::vector<int>(std::begin(types), std::end(types)));
  EXPECT_NE(m_Output.find("A2A_ACK from 127.0.0.2:27005"), std::string::npos);
}

TEST_F(ConnectionlessTest, AnInactiveServerStaysSilent) {
  server.m_State = ss_loading;
  bool bHandled = false;
  EXPECT_TRUE(Send(kRemote, Request(A2A_PING_REQUEST), &bHandled).empty());
  EXPECT_TRUE(bHandled);
  EXPECT_TRUE(Send(kRemote, ConnectRequest().Build()).empty());
}

TEST_F(ConnectionlessTest, TheNinetyFirstRequestInThirtySecondsIsDropped) {
  int nAnswered = 0;
  for (int i = 0; i < 90; ++i) {
    s_flClock += 29.0 / 90.0;
    nAnswered += int(Send(kRemote, Request(A2A_PING_REQUEST)).size());
  }
  EXPECT_EQ(nAnswered, 90);
  bool bHandled = true;
  EXPECT_TRUE(Send(Address("127.0.0.2:4444"), Request(A2A_PING_REQUEST), &bHandled).empty());
  EXPECT_FALSE(bHandled) << "over the limit: not handled";
  EXPECT_EQ(Send(Address("127.0.0.3:27005"), Request(A2A_PING_REQUEST)).size(), 1u) << "other addresses pass";
  s_flClock += 3.0;
  EXPECT_EQ(Send(kRemote, Request(A2A_PING_REQUEST)).size(), 1u) << "a new window";
}

TEST_F(ConnectionlessTest, RejectionCarriesItsReasonText) {
  testing::internal::CaptureStdout();
  server.RejectConnection(kRemote, "Bad challenge.\n");
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(m_pRecorder->m_Sent.size(), 1u);
  Bytes expected = Int32LE(-1);
  for (const char *p = "9Bad challenge.\n"; *p; ++p)
    expected.push_back(uint8(*p));
  expected.push_back(0);
  EXPECT_EQ(m_pRecorder->m_Sent[0].bytes, expected);
}

// Each request travels as a real datagram from the client socket and the
// reply comes back to it.
TEST_F(ConnectionlessTest, OverUdpPingAndChallengeComeBack) {
  const netadr_t toServer = TestAddress(uint16(NET_GetUDPPort(NS_SERVER)));
  NetTestHandler client;
  for (const Bytes &request : {Request(A2A_PING_REQUEST), Request(C2S_CHALLENGE_REQUEST, "getchallenge")}) {
    NET_SendPacket(nullptr, NS_CLIENT, toServer, request.data(), int(request.size()));
    ASSERT_TRUE(WaitReadable(NS_SERVER));
    server.RunFrame();
    ASSERT_TRUE(WaitReadable(NS_CLIENT));
    NET_ProcessSocket(NS_CLIENT, &client);
  }
  ASSERT_EQ(client.m_Received.size(), 2u);
  EXPECT_EQ(client.m_Received[0].size(), 20u);
  EXPECT_EQ(client.m_Received[0][4], 'j');
  EXPECT_EQ(client.m_Received[1][4], 'A');
  EXPECT_EQ(ReadInt32LE(client.m_Received[1].data() + 5),
            server.GetChallengeNr(TestAddress(uint16(NET_GetUDPPort(NS_CLIENT)))));
}

} // namespace
