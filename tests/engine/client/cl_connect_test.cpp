// Finding the server: challenge requests on the resend timer, the retry
// limit, the request text, the address list and the spacing of a round.
#include "clientstate_test_util.h"

#include "basis1/convar.h"

#include <cfloat>

namespace {

class ClientConnect : public ClientStateTest {
protected:
  void TearDown() override {
    for (const char *pName : {"cl_resend", "cl_resend_timeout"})
      g_pCVar->FindVar(pName)->Revert();
    ClientStateTest::TearDown();
  }
};

TEST_F(ClientConnect, ASilentServerGetsTenRequestsSixSecondsApartThenTheConnectionFails) {
  m_Server.m_bSilent = true;
  std::string out = Printed([&] { m_Client.Connect("127.0.0.1:27015", "127.0.0.1:27015"); });
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_CHALLENGE);
  EXPECT_EQ(m_Client.GetConnectionRetryNumber(), 10);

  std::vector<double> sentAt;
  double failedAt = -1.0;
  for (int step = 0; step <= 150 && failedAt < 0.0; ++step) { // half seconds
    out += Printed([&] { m_Client.RunFrame(); });
    const size_t before = m_Server.m_Seen.size();
    PumpServer();
    if (m_Server.m_Seen.size() != before)
      sentAt.push_back(NET_GetTime());
    if (m_Client.m_nSignonState == SIGNONSTATE_NONE)
      failedAt = NET_GetTime();
    AdvanceTime(0.5);
  }

  const std::vector<double> expected{0, 6, 12, 18, 24, 30, 36, 42, 48, 54};
  EXPECT_EQ(sentAt, expected);
  EXPECT_EQ(failedAt, 60.0);
  for (const SeenRequest &seen : m_Server.m_Seen) {
    EXPECT_EQ(seen.type, 'q');
    EXPECT_EQ(seen.text, "connect0x00000000");
  }
  EXPECT_NE(out.find("Connecting to public(127.0.0.1:27015) ...\n"), std::string::npos) << out;
  size_t retries = 0;
  for (size_t at = out.find("Retrying public(127.0.0.1:27015) ...\n"); at != std::string::npos;
       at = out.find("Retrying public(127.0.0.1:27015) ...\n", at + 1))
    ++retries;
  EXPECT_EQ(retries, 9u);
  EXPECT_NE(out.find("Connection failed after 10 retries.\n"), std::string::npos) << out;
  EXPECT_TRUE(COM_HasPendingDisconnection());
  EXPECT_STREQ(COM_GetDisconnectionReason(), "Connection failed after 10 retries.\n");
}

TEST_F(ClientConnect, TheRequestLimitIsTheTimeoutOverTheResendDelay) {
  const struct {
    const char *pResend, *pTimeout;
    int expected;
  } cases[] = {{"6", "60", 10}, {"1.5", "3", 2}, {"20", "20000", 1000}, {"7", "60", 8}};
  for (const auto &c : cases) {
    g_pCVar->FindVar("cl_resend")->SetValue(c.pResend);
    g_pCVar->FindVar("cl_resend_timeout")->SetValue(c.pTimeout);
    Printed([&] { m_Client.Connect("127.0.0.1:27015", "127.0.0.1:27015"); });
    EXPECT_EQ(m_Client.GetConnectionRetryNumber(), c.expected) << c.pResend << " " << c.pTimeout;
  }
}

TEST_F(ClientConnect, TheRequestCarriesTheLastChallengeInUpperCaseHex) {
  const struct {
    int32 challenge;
    const char *pText;
  } cases[] = {{48879, "connect0x0000BEEF"}, {int32(0xABCDEF12u), "connect0xABCDEF12"}, {-1, "connect0xFFFFFFFF"}};
  for (const auto &c : cases) {
    Printed([&] { m_Client.Connect("127.0.0.1:27015", "127.0.0.1:27015"); });
    // A reply of another kind keeps the challenge and asks for nothing more.
    OobPacket reply;
    reply.Challenge(c.challenge, 0).String("other");
    EXPECT_TRUE(Feed(reply, TestAddress(27015)));
    m_Server.m_Seen.clear();
    Printed([&] { m_Client.CheckForResend(true); });
    PumpServer();
    ASSERT_EQ(m_Server.m_Seen.size(), 1u);
    EXPECT_EQ(m_Server.m_Seen[0].text, c.pText);
  }
}

TEST_F(ClientConnect, EachAddressIsListedOnceAndARoundSpacesItsRequests) {
  StartMultiplayer();
  RecordingSocketMgr *pSent = RecordSends(false);
  RecordingQueuedSender &queued = RecordQueued();
  const struct {
    const char *pResend;
    uint32 spacing;
  } cases[] = {{"6", 1000}, {"1.5", 750}, {"20", 1000}};
  for (const auto &c : cases) {
    g_pCVar->FindVar("cl_resend")->SetValue(c.pResend);
    pSent->m_Sent.clear();
    queued.m_Packets.clear();
    queued.m_Delays.clear();
    const std::string out = Printed([&] {
      m_Client.Connect("127.0.0.1:27015", "127.0.0.2:27016");
      m_Client.RunFrame();
    });
    EXPECT_NE(out.find("Connecting to public(127.0.0.1:27015) private(127.0.0.2:27016) ...\n"), std::string::npos)
        << out;
    ASSERT_EQ(pSent->m_Sent.size(), 1u) << "the first address at once";
    ASSERT_EQ(queued.m_Delays.size(), 1u);
    EXPECT_EQ(queued.m_Delays[0], c.spacing) << c.pResend;
    const Bytes expected = Concat(Int32LE(-1), Bytes{'q', 'c', 'o', 'n', 'n', 'e', 'c', 't', '0', 'x', '0', '0', '0',
                                                     '0', '0', '0', '0', '0', 0});
    EXPECT_EQ(pSent->m_Sent[0], expected);
    EXPECT_EQ(queued.m_Packets[0], expected);
  }

  // The same text twice is one entry.
  m_Client.Connect("localhost:27015", "localhost:27015");
  EXPECT_EQ(m_Client.GetConnectAddresses().Count(), 1);
  EXPECT_EQ(m_Client.GetConnectAddresses()[0].m_Adr.GetPort(), 27015);
  m_Client.Connect("127.0.0.1", "127.0.0.1");
  EXPECT_EQ(m_Client.GetConnectAddresses()[0].m_Adr.GetPort(), PORT_SERVER) << "the default port";
}

TEST_F(ClientConnect, AnAddressThatDoesNotParseEndsTheAttempt) {
  const std::string out = Printed([&] {
    m_Client.Connect("", "");
    m_Client.RunFrame();
  });
  EXPECT_NE(out.find("Bad server address public()\n"), std::string::npos) << out;
  EXPECT_EQ(m_Client.m_nSignonState, SIGNONSTATE_NONE);
}

TEST_F(ClientConnect, DisconnectWhileIdleOnlyResetsTheAttempt) {
  m_Client.m_flConnectTime = 5.0;
  m_Client.m_nRetryNumber = 3;
  m_Client.m_bConnectPending = true;
  m_Client.m_nServerCount = 9;
  const std::string out = Printed([&] { m_Client.Disconnect(true); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(m_Client.m_flConnectTime, -FLT_MAX);
  EXPECT_EQ(m_Client.m_nRetryNumber, 0);
  EXPECT_FALSE(m_Client.m_bConnectPending);
  EXPECT_EQ(m_Client.m_nServerCount, 9) << "level data stays";
}

} // namespace
