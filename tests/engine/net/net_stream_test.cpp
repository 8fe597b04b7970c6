// The reliable TCP stream over loopback: the listener, authentication of
// accepted connections, blocks and acknowledgements both ways, and streams
// that are cut short or hostile. Network time is synthetic; sockets are
// non-blocking and polled a bounded number of times.
#include "net_diag_test_channel.h"

#include <unistd.h>

namespace {

constexpr int kPollLimit = 20000;

class NetStream : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    CommandLine()->CreateCmdLine("test -nogvtv -usetcp");
    NET_Init(false);
    StartMultiplayer();
    NET_ListenSocket(NS_SERVER, true);
    ASSERT_TRUE(g_Net.sockets[NS_SERVER].bListening);
    m_Server = TestAddress(uint16(NET_GetUDPPort(NS_SERVER)));
    m_Client = TestAddress(uint16(NET_GetUDPPort(NS_CLIENT)));
  }
  void TearDown() override {
    for (FakeNetChannel *chan : m_Channels) {
      NET_CloseNetChannel(chan, false);
      delete chan;
    }
    NetTest::TearDown();
  }

  FakeNetChannel *AddChannel(int sock, const netadr_t &remote, uint32 challenge) {
    FakeNetChannel *chan = new FakeNetChannel(sock, remote);
    chan->SetChallengeNr(challenge);
    NET_AddNetChannel(chan);
    m_Channels.push_back(chan);
    return chan;
  }

  // One host frame of the listening side, then both streams.
  template <typename Pred> bool PumpUntil(CNetStream &a, CNetStream *b, Pred done) {
    for (int i = 0; i < kPollLimit; ++i) {
      NET_RunFrame(m_flRealTime);
      EXPECT_TRUE(a.ProcessStream());
      if (b) {
        EXPECT_TRUE(b->ProcessStream());
      }
      if (done())
        return true;
    }
    return false;
  }

  // Polls one stream until it fails; false when it never does.
  static bool PumpUntilFailed(CNetStream &s) {
    for (int i = 0; i < kPollLimit; ++i) {
      if (!s.ProcessStream())
        return true;
    }
    return false;
  }

  // A raw TCP connection to the slot's listener, and its accepted end.
  int ConnectRaw() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    m_Server.ToSockadr(reinterpret_cast<sockaddr *>(&to));
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr *>(&to), sizeof(to)), 0);
    return s;
  }

  netadr_t m_Server, m_Client;
  std::vector<FakeNetChannel *> m_Channels;
};

TEST_F(NetStream, ConnectsAuthenticatesAndCarriesBlocksBothWays) {
  FakeNetChannel *server = AddChannel(NS_SERVER, m_Client, 0x1234abcd);
  RecordingStreamHandler clientHandler;
  CNetStream client(&clientHandler);
  ASSERT_TRUE(client.StartStreaming(NS_CLIENT, m_Server, 0x1234abcd));
  EXPECT_EQ(g_Net.sockets[NS_CLIENT].hTCP, client.GetSocket());

  ASSERT_TRUE(PumpUntil(client, &server->m_Stream, [&] { return server->m_Stream.GetSocket() != 0; }));
  EXPECT_TRUE(server->m_Stream.IsActive());
  EXPECT_TRUE(client.IsActive());
  EXPECT_EQ(NET_PendingStreamCount(), 0);

  // 20000 bytes do not fit one send on every system: the rest goes out as
  // the socket takes it, before anything else.
  const Bytes block = NoiseBytes(20000);
  clientHandler.SetHead(77);
  ASSERT_TRUE(client.SendReliableViaStream(block.data(), int(block.size()), 77));
  ASSERT_TRUE(PumpUntil(client, &server->m_Stream, [&] { return !clientHandler.m_Acked.empty(); }));
  ASSERT_EQ(server->m_StreamHandler.m_Blocks.size(), 1u);
  EXPECT_EQ(server->m_StreamHandler.m_Blocks[0], block);
  EXPECT_EQ(clientHandler.m_Acked, std::vector<uint32>{77u});

  const Bytes reply = PatternBytes(1500);
  server->m_StreamHandler.SetHead(9);
  ASSERT_TRUE(server->m_Stream.SendReliableViaStream(reply.data(), int(reply.size()), 9));
  ASSERT_TRUE(PumpUntil(client, &server->m_Stream, [&] { return !server->m_StreamHandler.m_Acked.empty(); }));
  ASSERT_EQ(clientHandler.m_Blocks.size(), 1u);
  EXPECT_EQ(clientHandler.m_Blocks[0], reply);
  EXPECT_EQ(server->m_StreamHandler.m_Blocks.size(), 1u); // the first block was processed once
}

TEST_F(NetStream, RefusesRequestsWithoutAMatchingChannel) {
  struct Case {
    const char *what;
    uint32 channelChallenge;
    uint32 remoteIP;
    bool bMismatchLine;
  };
  const Case cases[] = {
      {"wrong challenge", 0x5555, 0x7f000001, false},
      {"other IP address", 0x1234, 0x7f000002, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FakeNetChannel *server = AddChannel(NS_SERVER, TestAddress(m_Client.GetPort(), c.remoteIP), c.channelChallenge);
    RecordingStreamHandler clientHandler;
    CNetStream client(&clientHandler);
    ASSERT_TRUE(client.StartStreaming(NS_CLIENT, m_Server, 0x1234));
    testing::internal::CaptureStdout();
    bool bClosed = false;
    for (int i = 0; i < kPollLimit && !bClosed; ++i) {
      NET_RunFrame(m_flRealTime);
      bClosed = !client.ProcessStream(); // the listener hung up on us
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(server->m_Stream.GetSocket(), 0);
    EXPECT_EQ(NET_PendingStreamCount(), 0);
    EXPECT_NE(out.find("TCP <- 127.0.0.1"), std::string::npos);
    EXPECT_NE(out.find(": invalid connection request.\n"), std::string::npos);
    EXPECT_EQ(out.find(": IP address mismatch.\n") != std::string::npos, c.bMismatchLine);
  }
}

TEST_F(NetStream, DropsAConnectionThatNeverAuthenticates) {
  const int raw = ConnectRaw();
  for (int i = 0; i < kPollLimit && NET_PendingStreamCount() == 0; ++i)
    NET_RunFrame(m_flRealTime);
  ASSERT_EQ(NET_PendingStreamCount(), 1);
  unsigned char auth = 0;
  ASSERT_EQ(recv(raw, &auth, 1, MSG_DONTWAIT), 1);
  EXPECT_EQ(auth, STREAM_CMD_AUTH);

  // Part of the request: the listener waits for the rest...
  const unsigned char partial[] = {STREAM_CMD_ACKN, 0x34};
  ASSERT_EQ(send(raw, partial, sizeof(partial), 0), 2);
  AdvanceTime(3.5);
  NET_RunFrame(m_flRealTime);
  EXPECT_EQ(NET_PendingStreamCount(), 1);
  // ...for at most 4 seconds.
  AdvanceTime(1.0);
  NET_RunFrame(m_flRealTime);
  EXPECT_EQ(NET_PendingStreamCount(), 0);
  close(raw);
}

// A stream from a peer the test writes by hand.
class NetStreamWire : public NetStream {
protected:
  void SetUp() override {
    NetStream::SetUp();
    Reconnect();
  }
  // A fresh connection in place of the last one.
  void Reconnect() {
    if (m_Raw >= 0)
      close(m_Raw);
    m_Stream.CloseSocket();
    m_Raw = ConnectRaw();
    int accepted = -1;
    for (int i = 0; i < kPollLimit && accepted < 0; ++i)
      accepted = accept(g_Net.sockets[NS_SERVER].hTCP, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    uint32 on = 1;
    ioctlsocket(accepted, FIONBIO, &on);
    m_Stream.Attach(NS_SERVER, accepted, m_Client);
  }
  void TearDown() override {
    if (m_Raw >= 0)
      close(m_Raw);
    m_Stream.CloseSocket();
    NetStream::TearDown();
  }
  void Write(const Bytes &bytes) {
    ASSERT_EQ(send(m_Raw, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
  }
  void Hangup() {
    close(m_Raw);
    m_Raw = -1;
  }
  static Bytes DataHeader(int length, int32 sequence) {
    return Concat({STREAM_CMD_DATA, uint8(length), uint8(length >> 8)}, Int32LE(sequence));
  }
  // What came back over the raw end, after the stream had its turns.
  Bytes ReadBack(size_t n) {
    Bytes out(n);
    size_t got = 0;
    for (int i = 0; i < kPollLimit && got < n; ++i) {
      EXPECT_TRUE(m_Stream.ProcessStream());
      const ssize_t r = recv(m_Raw, out.data() + got, n - got, MSG_DONTWAIT);
      if (r > 0)
        got += size_t(r);
    }
    out.resize(got);
    return out;
  }

  int m_Raw = -1;
  RecordingStreamHandler m_Handler;
  CNetStream m_Stream{&m_Handler};
};

TEST_F(NetStreamWire, ABlockInPiecesIsProcessedOnceAfterItsLastByte) {
  const Bytes body = PatternBytes(700);
  const Bytes wire = Concat(DataHeader(700, 31), body);
  // Cuts inside the header and inside the body.
  for (size_t at = 0; at < wire.size();) {
    const size_t n = std::min<size_t>(at < 7 ? 2 : 250, wire.size() - at);
    Write(Bytes(wire.begin() + long(at), wire.begin() + long(at + n)));
    at += n;
    for (int i = 0; i < 50; ++i)
      ASSERT_TRUE(m_Stream.ProcessStream());
    if (at < wire.size()) {
      EXPECT_TRUE(m_Handler.m_Blocks.empty()) << "after " << at << " bytes";
    }
  }
  EXPECT_EQ(ReadBack(5), Concat({STREAM_CMD_ACKN}, Int32LE(31)));
  ASSERT_EQ(m_Handler.m_Blocks.size(), 1u);
  EXPECT_EQ(m_Handler.m_Blocks[0], body);
}

TEST_F(NetStreamWire, AcknowledgementsOnlyRemoveTheirOwnBlock) {
  m_Handler.SetHead(12);
  testing::internal::CaptureStdout();
  Write(Concat({STREAM_CMD_ACKN}, Int32LE(11)));
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE(m_Stream.ProcessStream());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("TCP <- 127.0.0.1:" + std::to_string(m_Client.GetPort()) +
                     ": invalid ACKN streamlen 0 seqnr 11\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(m_Handler.m_bHasHead);

  Write(Concat({STREAM_CMD_ACKN}, Int32LE(12)));
  for (int i = 0; i < 100 && m_Handler.m_bHasHead; ++i)
    ASSERT_TRUE(m_Stream.ProcessStream());
  EXPECT_EQ(m_Handler.m_Acked, std::vector<uint32>{12u});
}

TEST_F(NetStreamWire, AnEmptyBlockIsAcknowledged) {
  Write(DataHeader(0, 5));
  EXPECT_EQ(ReadBack(5), Concat({STREAM_CMD_ACKN}, Int32LE(5)));
  ASSERT_EQ(m_Handler.m_Blocks.size(), 1u);
  EXPECT_TRUE(m_Handler.m_Blocks[0].empty());
}

TEST_F(NetStreamWire, RefusesBrokenAndHostileStreams) {
  struct Case {
    const char *what;
    Bytes bytes;
    bool bHangup;
  };
  const Case cases[] = {
      {"unknown command byte", {9, 1, 2, 3}, false},
      {"file command", {STREAM_CMD_FILE, 0, 0}, false},
      {"largest block cut short", Concat(DataHeader(65535, 1), PatternBytes(100)), true},
      {"header cut short", {STREAM_CMD_DATA, 0x10, 0x00}, true},
      {"acknowledgement cut short", {STREAM_CMD_ACKN, 1}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Reconnect();
    Write(c.bytes);
    if (c.bHangup)
      Hangup();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PumpUntilFailed(m_Stream));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_Handler.m_Blocks.empty());
  }
}

TEST_F(NetStreamWire, SurvivesRandomBytes) {
  uint32 seed = 99;
  for (int round = 0; round < 40; ++round) {
    Reconnect();
    seed = seed * 1664525u + 1013904223u;
    const Bytes noise = NoiseBytes(int(seed % 300) + 1, seed);
    Write(noise);
    Hangup();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PumpUntilFailed(m_Stream)) << "round " << round;
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(NetStream, TheReceivePumpReportsAFailedStreamAsACrash) {
  RecordingChannelHandler handler;
  FakeNetChannel *chan = AddChannel(NS_SERVER, m_Client, 1);
  chan->m_pHandler = &handler;
  const int raw = ConnectRaw();
  int accepted = -1;
  for (int i = 0; i < kPollLimit && accepted < 0; ++i)
    accepted = accept(g_Net.sockets[NS_SERVER].hTCP, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  chan->m_Stream.Attach(NS_SERVER, accepted, m_Client);
  const unsigned char junk = 200;
  ASSERT_EQ(send(raw, &junk, 1, 0), 1);
  for (int i = 0; i < kPollLimit && handler.m_Crashes.empty(); ++i)
    NET_ProcessSocket(NS_SERVER, nullptr);
  EXPECT_EQ(handler.m_Crashes, std::vector<std::string>{"TCP connection failed."});
  close(raw);
}

} // namespace

class NetStreamModes : public NetTest {};

TEST_F(NetStreamModes, NoStreamWithoutTcpOrInSinglePlayer) {
  RecordingStreamHandler handler;
  CNetStream stream(&handler);
  const netadr_t remote = TestAddress(27015);
  EXPECT_TRUE(stream.StartStreaming(NS_CLIENT, remote, 1)); // single-player
  EXPECT_EQ(stream.GetSocket(), 0);
  EXPECT_TRUE(stream.ProcessStream());

  StartMultiplayer(); // without "-usetcp"
  NET_ListenSocket(NS_SERVER, true);
  EXPECT_FALSE(g_Net.sockets[NS_SERVER].bListening);
  EXPECT_EQ(g_Net.sockets[NS_SERVER].hTCP, 0);
  EXPECT_FALSE(stream.StartStreaming(NS_CLIENT, remote, 1));
}
