// Two channels over 127.0.0.1 in multiplayer mode, with and without the
// TCP stream ("-usetcp"): where a large reliable block travels, that it
// arrives once and that the stream's acknowledgement completes it. Network
// time is synthetic; sockets are non-blocking and polled a bounded number
// of times.
#include "net_chan_test_util.h"

namespace {

constexpr int kPollLimit = 2000;
constexpr uint32 kChallenge = 0x5eed1234u;
constexpr int kTextType = 5;

struct TcpCase {
  const char *what;
  bool bUseTcp;
  bool bCompress; // asks for block compression, which the stream must not apply
};

void PrintTo(const TcpCase &c, std::ostream *os) { *os << c.what; }

class NetChanTcp : public NetChanTest, public testing::WithParamInterface<TcpCase> {
protected:
  void SetUp() override {
    NetChanTest::SetUp();
    CommandLine()->CreateCmdLine(GetParam().bUseTcp ? "test -nogvtv -usetcp" : "test -nogvtv");
    NET_Init(false);
    StartMultiplayer();
    NET_ListenSocket(NS_SERVER, true);
    const netadr_t toClient = TestAddress(uint16(NET_GetUDPPort(NS_CLIENT)));
    const netadr_t toServer = TestAddress(uint16(NET_GetUDPPort(NS_SERVER)));
    server =
        static_cast<CNetChan *>(NET_CreateNetChannel(NS_SERVER, &toClient, "server", &serverHandler, true));
    client =
        static_cast<CNetChan *>(NET_CreateNetChannel(NS_CLIENT, &toServer, "client", &clientHandler, true));
    client->RegisterMessage(new TestTextMsg(kTextType, "test_Text", &log));
  }
  void TearDown() override {
    Set("net_showtcp", "0");
    NetChanTest::TearDown();
  }

  // One host frame: both channels send a datagram when asked, then the
  // listener runs and both slots read their streams and datagrams (sent
  // datagrams go over real UDP and are read in a later frame).
  void Frame(bool bTransmit) {
    testing::internal::CaptureStdout();
    if (bTransmit) {
      for (CNetChan *chan : {server, client}) {
        if (chan)
          chan->Transmit();
      }
    }
    AdvanceTime(0.01);
    NET_RunFrame(m_flRealTime);
    NET_ProcessSocket(NS_SERVER, nullptr);
    NET_ProcessSocket(NS_CLIENT, nullptr);
    m_Output += testing::internal::GetCapturedStdout();
  }

  template <typename Pred> bool FrameUntil(Pred done, bool bTransmit = false) {
    for (int i = 0; i < kPollLimit; ++i) {
      if (done())
        return true;
      Frame(bTransmit);
    }
    return done();
  }
  template <typename Pred> bool ExchangeUntil(Pred done) { return FrameUntil(done, true); }

  // The server's datagrams that carried fragments of reliable messages.
  int ServerDatagramsWithMessageFragments() {
    DatagramDecoder fresh;
    int n = 0;
    for (const Bytes &datagram : capture.sent[server])
      n += fresh.Decode(datagram, true).stream[FRAG_NORMAL_STREAM].present ? 1 : 0;
    return n;
  }

  std::string m_Output;
};

TEST_P(NetChanTcp, LargeReliableBlockArrivesOnceOverTheStreamOrAsFragments) {
  const TcpCase &c = GetParam();
  Set("net_showtcp", "1");
  if (c.bCompress) {
    Set("net_compresspackets", "1");
    server->SetCompressionMode(true);
  }
  server->SetChallengeNr(kChallenge);
  EXPECT_EQ(client->StartStreaming(kChallenge), c.bUseTcp);
  if (c.bUseTcp) {
    ASSERT_TRUE(
        FrameUntil([&] { return server->GetNetStream()->IsActive() && client->GetNetStream()->IsActive(); }));
  }

  // 20 messages of 1000 text bytes: one block of about 20000 bytes, far
  // above the 1200 bytes of reliable payload a datagram takes.
  std::vector<std::string> sent;
  for (int i = 0; i < 20; ++i) {
    sent.push_back(std::string(999, char('a' + i)));
    TestTextMsg msg(kTextType, "", nullptr, sent.back());
    ASSERT_TRUE(server->SendNetMsg(msg, true));
  }
  ASSERT_TRUE(
      ExchangeUntil([&] { return log.received.size() == sent.size() && !server->HasPendingReliableData(); }));
  // More frames deliver nothing twice.
  for (int i = 0; i < 20; ++i)
    Frame(true);
  EXPECT_EQ(log.received, sent);
  EXPECT_EQ(serverHandler.Count("crashed"), 0);
  EXPECT_EQ(clientHandler.Count("crashed"), 0);

  if (c.bUseTcp) {
    EXPECT_EQ(ServerDatagramsWithMessageFragments(), 0);
    EXPECT_NE(m_Output.find(": sz=20015 seq="), std::string::npos) << m_Output;
    EXPECT_NE(m_Output.find(": ACKN seq="), std::string::npos);
  } else {
    // 79 fragments, at most 4 per datagram.
    EXPECT_GE(ServerDatagramsWithMessageFragments(), 20);
    EXPECT_EQ(m_Output.find("TCP "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, NetChanTcp,
                         testing::Values(TcpCase{"datagrams", false, false}, TcpCase{"stream", true, false},
                                         TcpCase{"stream_compression_on", true, true}),
                         [](const testing::TestParamInfo<TcpCase> &info) {
                           return std::string(info.param.what);
                         });

class NetChanTcpStream : public NetChanTcp {
protected:
  void Connect() {
    server->SetChallengeNr(kChallenge);
    ASSERT_TRUE(client->StartStreaming(kChallenge));
    ASSERT_TRUE(
        FrameUntil([&] { return server->GetNetStream()->IsActive() && client->GetNetStream()->IsActive(); }));
  }
};

// An acknowledgement on the stream completes only a block that went over
// it: a datagram block in flight has transfer ID 0 and stays.
TEST_P(NetChanTcpStream, StrayAcknowledgementLeavesADatagramBlockAlone) {
  Connect();
  TestTextMsg msg(kTextType, "", nullptr, "small");
  ASSERT_TRUE(server->SendNetMsg(msg, true));
  testing::internal::CaptureStdout();
  server->Transmit(); // the block is now in a subchannel, awaiting the peer
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(server->HasPendingReliableData());
  ASSERT_TRUE(client->GetNetStream()->SendStreamAck(0));
  ASSERT_TRUE(FrameUntil([&] { return m_Output.find("invalid ACKN") != std::string::npos; }));
  EXPECT_TRUE(server->HasPendingReliableData());
  ASSERT_TRUE(ExchangeUntil([&] { return !log.received.empty() && !server->HasPendingReliableData(); }));
  EXPECT_EQ(log.received, std::vector<std::string>{"small"});
}

// A stream that breaks drops the connection through its owner.
TEST_P(NetChanTcpStream, PeerClosingTheStreamReportsTheConnectionCrashed) {
  Connect();
  client->Shutdown(nullptr);
  client = nullptr;
  ASSERT_TRUE(FrameUntil([&] { return serverHandler.Count("crashed") > 0; }));
  EXPECT_TRUE(serverHandler.Has("crashed:TCP connection failed."));
}

INSTANTIATE_TEST_SUITE_P(Tcp, NetChanTcpStream, testing::Values(TcpCase{"stream", true, false}),
                         [](const testing::TestParamInfo<TcpCase> &info) {
                           return std::string(info.param.what);
                         });

} // namespace
