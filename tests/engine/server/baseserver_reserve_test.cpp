// Lobby reservations: the enciphered request, its refusals, the pending
// grant, the cookie and its expiry.
#include "baseserver_test_util.h"

#include <gtest/gtest.h>

namespace {

const netadr_t kLobby = Address("127.0.0.2:27005");
const uint64_t kCookie = 0x0123456789abcdefULL;

class ReservationTest : public BaseServerTest {
protected:
  void SetUp() override {
    BaseServerTest::SetUp();
    server.m_bIsDedicated = true;
  }
  void TearDown() override {
    server.SetReservationCookie(0, "test over");
    BaseServerTest::TearDown();
  }
  // The result bit of a reservation reply, or -1 when it is not one.
  static int ReplyResult(const SentDatagram &reply) {
    if (reply.bytes.size() != 10u)
      return -1;
    bf_read r(reply.bytes.data(), int(reply.bytes.size()));
    if (r.ReadLong() != -1 || r.ReadByte() != 'p' || r.ReadLong() != GetHostVersion())
      return -1;
    return int(r.ReadOneBit());
  }
};

TEST_F(ReservationTest, PayloadSizesAreChecked) {
  struct Case {
    int size;
    bool granted;
  };
  const Case cases[] = {{1028, false}, {12, false},  {0, false}, {-8, false},
                        {1032, false}, {1024, true}, {16, true}};
  for (const Case &c : cases) {
    server.SetReservationCookie(0, "next case");
    server.m_bReservationReplyPending = false;
    const std::vector<SentDatagram> replies =
        Send(kLobby, ReservationRequest(Challenge(kLobby), kCookie, c.size));
    if (c.granted) {
      EXPECT_TRUE(replies.empty()) << c.size << ": a grant waits for the map";
      EXPECT_EQ(server.GetReservationCookie(), kCookie) << c.size;
    } else {
      ASSERT_EQ(replies.size(), 1u) << c.size;
      EXPECT_EQ(ReplyResult(replies[0]), 0) << c.size;
      EXPECT_EQ(server.GetReservationCookie(), 0u) << c.size;
    }
  }
}

TEST_F(ReservationTest, AGrantWaitsForTheMapAndAnotherLobbyIsRefusedMeanwhile) {
  const std::vector<SentDatagram> first = Send(kLobby, ReservationRequest(Challenge(kLobby), kCookie, 64));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(sv_hosting_lobby.GetInt(), 1);
  EXPECT_DOUBLE_EQ(server.m_flReservationExpiryTime, s_flClock + 45.0);

  const netadr_t other = Address("127.0.0.3:27005");
  const std::vector<SentDatagram> second = Send(other, ReservationRequest(Challenge(other), 77, 64));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(ReplyResult(second[0]), 0);
  EXPECT_TRUE(second[0].to.CompareAdr(other));

  // The first lobby's grant still goes out when the map loads.
  server.SendPendingReservationReply();
  const SentDatagram &grant = m_pRecorder->m_Sent.back();
  EXPECT_EQ(ReplyResult(grant), 1);
  EXPECT_TRUE(grant.to.CompareAdr(kLobby));
  EXPECT_FALSE(server.m_bReservationReplyPending);

  server.SetReservationCookie(0, "cleared");
  EXPECT_EQ(sv_hosting_lobby.GetInt(), 0);
}

TEST_F(ReservationTest, AWrongKeyOrProtocolIsRefused) {
  const int challenge = Challenge(kLobby);
  // Enciphered with another challenge: the marker does not come out.
  std::vector<SentDatagram> replies = Send(kLobby, ReservationRequest(challenge + 1, kCookie, 64));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ReplyResult(replies[0]), 0);
  replies = Send(kLobby, ReservationRequest(challenge, kCookie, 64, nullptr, NET_ReservationMarker() ^ 1));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ReplyResult(replies[0]), 0);
  // Another protocol gets no answer at all.
  EXPECT_TRUE(
      Send(kLobby, ReservationRequest(challenge, kCookie, 64, nullptr, 0, GetHostVersion() + 1)).empty());
  EXPECT_EQ(server.GetReservationCookie(), 0u);
}

TEST_F(ReservationTest, AServerWithAPlayerIsNotReserved) {
  EXPECT_EQ(Connect(Address("127.0.0.4:1"), ConnectRequest()).Text(), "B00000000000000");
  const std::vector<SentDatagram> replies = Send(kLobby, ReservationRequest(Challenge(kLobby), kCookie, 64));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ReplyResult(replies[0]), 0);
}

TEST_F(ReservationTest, SettingsSetTheReservedSlots) {
  KeyValues *pSettings = new KeyValues("settings");
  pSettings->SetInt("members/numSlots", 3);
  Send(kLobby, ReservationRequest(Challenge(kLobby), kCookie, 1024, pSettings));
  pSettings->deleteThis();
  EXPECT_EQ(server.m_nReservedSlots, 3);
  EXPECT_EQ(server.GetMaxClients(), 3);
}

TEST_F(ReservationTest, AnUnusedReservationExpires) {
  Send(kLobby, ReservationRequest(Challenge(kLobby), kCookie, 64));
  server.CheckReservationTimeout();
  EXPECT_GT(server.m_flReservationExpiryTime, 0.0);
  s_flClock += 45.5;
  server.CheckReservationTimeout();
  EXPECT_EQ(server.m_flReservationExpiryTime, 0.0);
}

TEST_F(ReservationTest, AnyBytesAreRefusedOrIgnored) {
  const Bytes good = ReservationRequest(Challenge(kLobby), kCookie, 64);
  for (size_t n = 5; n < good.size(); n += 7) {
    server.m_bReservationReplyPending = false;
    Send(kLobby, Bytes(good.begin(), good.begin() + long(n)));
    EXPECT_EQ(server.GetReservationCookie(), 0u) << n;
  }
}

} // namespace
