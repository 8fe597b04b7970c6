// The connectionless packets a client accepts: which type bytes, the
// rejection, the challenge reply in its forms, server information, ping
// and console text.
#include "clientstate_test_util.h"

#include "basis1/convar.h"

#include <set>

namespace {

class ClientConnectionless : public ClientStateTest {
protected:
  void TearDown() override {
    g_pCVar->FindVar("password")->Revert();
    ClientStateTest::TearDown();
  }
  void Challenging() {
    Printed([&] { m_Client.Connect("127.0.0.1:27015", "127.0.0.1:27015"); });
  }
  const netadr_t m_From = TestAddress(27015);
};

TEST_F(ClientConnectionless, OnlyTheClientsTypesAreAccepted) {
  const std::set<int> accepted{0, '9', 'A', 'B', 'I', 'i', 'j', 'l', 'p', 't'};
  for (int type = 0; type < 256; ++type) {
    SCOPED_TRACE(type);
    m_Client.Disconnect(false);
    if (type == 'A')
      Challenging(); // challenges are heard only from a server asked
    bool bResult = false;
    const std::string out = Printed([&] { bResult = Feed(Bytes{uint8(type)}, m_From); });
    char bad[64];
    snprintf(bad, sizeof(bad), "Bad connectionless packet ( CL '%c') from 127.0.0.1:27015.\n", type);
    if (!accepted.count(type)) {
      EXPECT_FALSE(bResult);
      EXPECT_NE(out.find(bad), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("Bad connectionless packet"), std::string::npos) << out;
      // A challenge reply without its fields is refused as cut short.
      EXPECT_EQ(bResult, type != 'A');
    }
    NET_ClearLoopbackBuffers();
  }
}

TEST_F(ClientConnectionless, ARejectionShowsItsReasonAndEndsTheAttempt) {
  OobPacket reject;
  reject.Byte('9').String("Server is full.\n");
  // Outside an attempt it changes nothing.
  EXPECT_TRUE(Feed(reject, m_From));
  EXPECT_FALSE(COM_HasPendingDisconnection());

  Challenging();
  bool bResult = false;
  const std::string out = Printed([&] { bResult = Feed(reject, m_From); });
  EXPECT_TRUE(bResult);
  EXPECT_NE(out.find("Server is full.\n"), std::string::npos) << out;
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE);
  EXPECT_STREQ(COM_GetDisconnectionReason(), "Server is full.\n");

  // The reason is text, never a format.
  Challenging();
  OobPacket format;
  format.Byte('9').String("%s%s%n");
  const std::string shown = Printed([&] { Feed(format, m_From); });
  EXPECT_NE(shown.find("%s%s%n"), std::string::npos) << shown;
}

TEST_F(ClientConnectionless, AChallengeFromAServerNotAskedIsIgnored) {
  Challenging();
  OobPacket reply;
  reply.Challenge(5, 0).String("connect").ConnectTail(GetHostVersion(), "", 0, 0);
  m_Server.m_Seen.clear();
  EXPECT_TRUE(Feed(reply, TestAddress(27016)));
  PumpServer();
  EXPECT_TRUE(m_Server.m_Seen.empty()) << "no connect request answers a stranger";
  EXPECT_FALSE(m_Client.m_ServerAddress.CompareAdr(TestAddress(27016)));
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CHALLENGE);
}

TEST_F(ClientConnectionless, ChallengeReplies) {
  struct Case {
    const char *pName;
    bool bChallenging;
    std::function<void(OobPacket &)> build;
    bool bResult;
    bool bConnectSent;
    int state; // after the reply
    const char *pPrinted;
  };
  const int32 ours = GetHostVersion();
  m_Server.m_bSilent = true;
  const Case cases[] = {
      {"cut short", true, [](OobPacket &p) { p.Byte('A').Long(5); }, false, false, SIGNONSTATE_NONE,
       "Invalid challenge packet.\n"},
      {"cut in the lobby fields", true, [&](OobPacket &p) { p.Challenge(5, 0).String("connect").Long(ours); },
       false, false, SIGNONSTATE_NONE, "Invalid challenge packet.\n"},
      {"other protocol", true,
       [&](OobPacket &p) { p.Challenge(5, 0).String("connect").ConnectTail(ours + 1, "", 0, 0); }, false,
       false, SIGNONSTATE_NONE, "Invalid GetHostVersion(), expecting"},
      {"connect", true,
       [&](OobPacket &p) { p.Challenge(5, 0).String("connect").ConnectTail(ours, "", 0, 0); }, true, true,
       SIGNONSTATE_CHALLENGE, "Server using '<none>' lobbies, requiring pw no, lobby id 0\n"},
      {"upper case", true,
       [&](OobPacket &p) { p.Challenge(5, 0).String("CONNECT").ConnectTail(ours, "", 0, 0); }, true, true,
       SIGNONSTATE_CHALLENGE, ""},
      {"a longer kind", true,
       [&](OobPacket &p) { p.Challenge(5, 0).String("connect0x00000000").ConnectTail(ours, "", 0, 0); }, true,
       true, SIGNONSTATE_CHALLENGE, ""},
      {"reservation kind", true, [](OobPacket &p) { p.Challenge(5, 0).String("reserve0000000"); }, true,
       false, SIGNONSTATE_CHALLENGE, ""},
      {"while idle", false,
       [&](OobPacket &p) { p.Challenge(5, 0).String("connect").ConnectTail(ours, "", 0, 0); }, false, false,
       SIGNONSTATE_NONE, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pName);
    m_Client.Disconnect(false);
    m_Client.m_nServerChallenge = 0;
    if (c.bChallenging)
      Challenging();
    m_Server.m_Seen.clear();
    OobPacket reply;
    c.build(reply);
    bool bResult = false;
    const std::string out = Printed([&] { bResult = Feed(reply, m_From); });
    PumpServer();
    EXPECT_EQ(bResult, c.bResult);
    EXPECT_EQ(!m_Server.m_Seen.empty() && m_Server.m_Seen.back().type == 'k', c.bConnectSent);
    EXPECT_EQ(m_Client.m_nSignonState, c.state);
    EXPECT_NE(out.find(c.pPrinted), std::string::npos) << out;
    if (c.bResult || std::string(c.pName) == "while idle")
      EXPECT_EQ(m_Client.m_nServerChallenge, 5) << "the challenge is kept";
  }
}

TEST_F(ClientConnectionless, APasswordServerPausesTheAttemptUntilAPasswordIsGiven) {
  const int32 ours = GetHostVersion();
  OobPacket reply;
  reply.Challenge(77, 1).String("connect").ConnectTail(ours, "", 1, 0);
  m_Server.m_bSilent = true;
  Challenging();
  m_Client.m_bPasswordTried = true; // an empty password opens the question even so
  EXPECT_TRUE(Feed(reply, m_From));
  EXPECT_TRUE(m_Client.m_bWaitingForPassword);

  // No request goes out while the question is open.
  m_Server.m_Seen.clear();
  for (int i = 0; i < 30; ++i) {
    AdvanceTime(1.0);
    Printed([&] { m_Client.RunFrame(); });
  }
  PumpServer();
  EXPECT_TRUE(m_Server.m_Seen.empty());

  Printed([&] { m_Client.OnPasswordEntered("swordfish"); });
  PumpServer();
  ASSERT_EQ(m_Server.m_Seen.size(), 1u);
  EXPECT_EQ(m_Server.m_Seen[0].type, 'k');
  const ConnectPacket packet = ConnectPacket::Read(m_Server.m_Seen[0].body);
  EXPECT_EQ(packet.password, "swordfish");
  EXPECT_EQ(packet.challenge, 77);
  EXPECT_EQ(packet.word2, 1);

  // A password tried and still set goes straight on.
  EXPECT_TRUE(Feed(reply, m_From));
  EXPECT_FALSE(m_Client.m_bWaitingForPassword);

  // No answer gives up.
  m_Client.m_bPasswordTried = false;
  Feed(reply, m_From);
  ASSERT_TRUE(m_Client.m_bWaitingForPassword);
  const std::string out = Printed([&] { m_Client.OnPasswordEntered(""); });
  EXPECT_NE(out.find("Connection to 127.0.0.1:27015 failed, server requires a password\n"), std::string::npos)
      << out;
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE);
}

TEST_F(ClientConnectionless, AnAcceptanceCountsOnlyFromTheServerAsked) {
  Challenging();
  OobPacket accept;
  accept.Byte('B').String("00000000000000");
  EXPECT_TRUE(Feed(accept, TestAddress(27099, 0x7f000002)));
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CHALLENGE);
  EXPECT_TRUE(Feed(accept, m_From));
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CONNECTED);
  ASSERT_NE(m_Client.GetNetChannel(), nullptr);
  EXPECT_TRUE(m_Client.GetNetChannel()->GetRemoteAddress().CompareAdr(m_From));
  // Once connected, another acceptance is ignored.
  EXPECT_TRUE(Feed(accept, m_From));
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CONNECTED);
}

TEST_F(ClientConnectionless, ServerInformationIsPrintedAndItsExtraDataOnlyWhenPresent) {
  auto build = [](OobPacket &p) {
    p.Byte('I').Byte(17).String("Box Room").String("boxroom").String("marrowfen").String("Marrowfen");
    p.Word(215).Byte(3).Byte(8).Byte(1).Byte('d').Byte('l').Byte(1).Byte(0).String("1.0.1.0");
  };
  OobPacket plain;
  build(plain);
  std::string out = Printed([&] { EXPECT_TRUE(Feed(plain, m_From)); });
  for (const char *pLine :
       {"Responder   : 127.0.0.1:27015\n", "Protocol    : 17\n", "Hostname    : Box Room\n",
        "Map         : boxroom\n", "Game        : marrowfen\n", "Description : Marrowfen\n",
        "AppID       : 215\n", "Players      : 3\n", "MaxPlayers   : 8\n", "Bots         : 1\n",
        "Server Type  : dedicated\n", "OS    Type   : Linux\n", "Password     : yes\n",
        "Version      : 1.0.1.0\n"})
    EXPECT_NE(out.find(pLine), std::string::npos) << pLine << out;
  EXPECT_EQ(out.find("Game Port"), std::string::npos) << out;

  OobPacket extra;
  build(extra);
  extra.Byte(0xE0).Word(27016).Word(27020).String("relay").String("coop,boxes");
  out = Printed([&] { EXPECT_TRUE(Feed(extra, m_From)); });
  for (const char *pLine : {"Game Port    : 27016\n", "Spectator Port: 27020\n", "SpectatorName : relay\n",
                            "Public Tags   : coop,boxes\n"})
    EXPECT_NE(out.find(pLine), std::string::npos) << pLine << out;

  // Unknown letters and a cut packet print what they can.
  OobPacket odd;
  odd.Byte('I').Byte(1).String("x");
  out = Printed([&] { EXPECT_TRUE(Feed(odd, m_From)); });
  EXPECT_NE(out.find("Server Type  : ???\n"), std::string::npos) << out;
}

TEST_F(ClientConnectionless, PingIsAnsweredAndTextIsPrinted) {
  EXPECT_TRUE(Feed(Bytes{'i'}, m_From));
  PumpServer();
  ASSERT_EQ(m_Server.m_Seen.size(), 1u);
  EXPECT_EQ(m_Server.m_Seen[0].type, 'j');
  EXPECT_EQ(m_Server.m_Seen[0].body,
            (Bytes{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', 0}));

  std::string out = Printed([&] { EXPECT_TRUE(Feed(Bytes{'j'}, m_From)); });
  EXPECT_NE(out.find("A2A_ACK from 127.0.0.1:27015\n"), std::string::npos) << out;
  OobPacket text;
  text.Byte('l').String("hello %s there");
  out = Printed([&] { EXPECT_TRUE(Feed(text, m_From)); });
  EXPECT_NE(out.find("hello %s there\n"), std::string::npos) << out;
}

} // namespace
