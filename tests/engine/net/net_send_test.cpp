// Sending: split pieces and their pacing, compression, connectionless
// text, send loss, and the delayed-send paths (queued sender thread or the
// in-frame queue).
#include "net_test_driver.h"

namespace {

class NetSend : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    StartMultiplayer();
    m_pSent = RecordSends(false);
  }
  // The server slot's view of a remote client on another 127.0.0.1 port.
  const netadr_t m_To = TestAddress(40000);
  RecordingSocketMgr *m_pSent = nullptr;
};

struct SplitHeader {
  int32 marker, sequence;
  int count, index, pieceSize;
};

SplitHeader ReadHeader(const Bytes &piece) {
  return {ReadInt32LE(piece.data()), ReadInt32LE(piece.data() + 4), piece[8], piece[9],
          int(int16(uint16(piece[10] | piece[11] << 8)))};
}

TEST_F(NetSend, LargeDatagramLeavesInThreePiecesOfTheRoutableSize) {
  const Bytes payload = ChannelPayload(NoiseBytes(2496));
  EXPECT_EQ(NET_SendPacket(nullptr, NS_SERVER, m_To, payload.data(), int(payload.size())), 2500);
  ASSERT_EQ(m_pSent->m_Sent.size(), 3u);
  const int sizes[] = {1188, 1188, 124};
  Bytes joined;
  for (int i = 0; i < 3; ++i) {
    const Bytes &piece = m_pSent->m_Sent[size_t(i)];
    ASSERT_EQ(piece.size(), size_t(sizes[i] + NET_SPLIT_HEADER_SIZE));
    const SplitHeader h = ReadHeader(piece);
    EXPECT_EQ(h.marker, -2);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.index, i);
    EXPECT_EQ(h.pieceSize, 1188);
    EXPECT_EQ(h.sequence, 1); // the slot's first channel-less split packet
    joined.insert(joined.end(), piece.begin() + NET_SPLIT_HEADER_SIZE, piece.end());
  }
  EXPECT_EQ(joined, payload);

  NET_SendPacket(nullptr, NS_SERVER, m_To, payload.data(), int(payload.size()));
  EXPECT_EQ(ReadHeader(m_pSent->m_Sent[3]).sequence, 2);
}

TEST_F(NetSend, ChannelPiecesAfterTheFirstArePacedByRate) {
  RecordingQueuedSender &queued = RecordQueued();
  NetTestChannel chan(NS_SERVER, m_To);
  const Bytes payload = ChannelPayload(NoiseBytes(2496));
  EXPECT_EQ(NET_SendPacket(&chan, NS_SERVER, m_To, payload.data(), int(payload.size())), 2500);

  ASSERT_EQ(m_pSent->m_Sent.size(), 1u); // "net_splitrate" 1: one piece at once
  EXPECT_EQ(ReadHeader(m_pSent->m_Sent[0]).sequence, 2); // the channel's sequence, pre-incremented
  ASSERT_EQ(queued.m_Packets.size(), 2u);
  EXPECT_EQ(queued.m_Delays, (std::vector<uint32>{123, 246}));
  EXPECT_EQ(ReadHeader(queued.m_Packets[1]).index, 2);

  // The rate is the smaller of the channel's and "net_splitpacket_maxrate".
  Set("net_splitpacket_maxrate", "5000");
  NET_SendPacket(&chan, NS_SERVER, m_To, payload.data(), int(payload.size()));
  EXPECT_EQ(queued.m_Delays[2], 246u);
  EXPECT_EQ(queued.m_Delays[3], 491u);
}

TEST_F(NetSend, SplitDelayFormula) {
  EXPECT_EQ(NET_SplitPieceDelay(1200, 1, 10000), 123u);
  EXPECT_EQ(NET_SplitPieceDelay(1200, 2, 10000), 246u);
  EXPECT_EQ(NET_SplitPieceDelay(576, 3, 1000), 1812u);
  EXPECT_EQ(NET_SplitPieceDelay(1200, 0, 10000), 0u);
}

TEST_F(NetSend, WithoutTheThreadPiecesWaitInTheInFrameQueue) {
  Set("net_queued_packet_thread", "0");
  NetTestChannel chan(NS_SERVER, m_To);
  const Bytes payload = ChannelPayload(NoiseBytes(2496));
  NET_SendPacket(&chan, NS_SERVER, m_To, payload.data(), int(payload.size()));
  EXPECT_EQ(m_pSent->m_Sent.size(), 1u);
  EXPECT_EQ(chan.m_nQueued, 2);

  NET_RunFrame(0.01);
  NET_SendQueuedPackets();
  NET_SendQueuedPackets(); // once per host frame
  EXPECT_EQ(m_pSent->m_Sent.size(), 2u);
  EXPECT_EQ(chan.m_nQueued, 1);
  NET_RunFrame(0.02);
  NET_SendQueuedPackets();
  ASSERT_EQ(m_pSent->m_Sent.size(), 3u);
  EXPECT_EQ(chan.m_nQueued, 0);
  EXPECT_EQ(ReadHeader(m_pSent->m_Sent[2]).index, 2);

  // A closed channel's waiting pieces go with it.
  NET_SendPacket(&chan, NS_SERVER, m_To, payload.data(), int(payload.size()));
  NET_ClearQueuedPacketsForChannel(&chan);
  NET_RunFrame(0.03);
  NET_SendQueuedPackets();
  EXPECT_EQ(m_pSent->m_Sent.size(), 4u);
}

TEST_F(NetSend, CompressionOnlyWhenItShrinks) {
  const Bytes compressible = ChannelPayload(PatternBytes(4996));
  EXPECT_GT(NET_SendPacket(nullptr, NS_SERVER, m_To, compressible.data(), 5000, nullptr, true), 0);
  ASSERT_EQ(m_pSent->m_Sent.size(), 1u);
  const Bytes &packed = m_pSent->m_Sent[0];
  EXPECT_EQ(ReadInt32LE(packed.data()), -3);
  EXPECT_LT(packed.size(), 1200u);
  EXPECT_EQ(Bytes(packed.begin() + 4, packed.begin() + 8), (Bytes{'L', 'Z', 'S', 'S'}));
  EXPECT_EQ(ReadInt32LE(packed.data() + 8), 5000);

  const Bytes noise = ChannelPayload(NoiseBytes(996));
  NET_SendPacket(nullptr, NS_SERVER, m_To, noise.data(), 1000, nullptr, true);
  ASSERT_EQ(m_pSent->m_Sent.size(), 2u);
  EXPECT_EQ(m_pSent->m_Sent[1], noise);
}

TEST_F(NetSend, ConnectionlessTextCountsMarkerAndZero) {
  NET_OutOfBandPrintf(NS_SERVER, m_To, "ping %d", 42);
  ASSERT_EQ(m_pSent->m_Sent.size(), 1u);
  const Bytes expected = Concat(Int32LE(-1), Bytes{'p', 'i', 'n', 'g', ' ', '4', '2', 0});
  EXPECT_EQ(m_pSent->m_Sent[0], expected);
  EXPECT_EQ(expected.size(), strlen("ping 42") + 5);

  // At most 1195 characters.
  const std::string longText(3000, 'x');
  NET_OutOfBandPrintf(NS_SERVER, m_To, "%s", longText.c_str());
  EXPECT_EQ(m_pSent->m_Sent[1].size(), size_t(1195 + 5));
}

TEST_F(NetSend, DelayedPacketsQueueUnlessTooLarge) {
  RecordingQueuedSender &queued = RecordQueued();
  NET_OutOfBandDelayedPrintf(NS_SERVER, m_To, 250, "later");
  ASSERT_EQ(queued.m_Delays, (std::vector<uint32>{250}));
  EXPECT_TRUE(m_pSent->m_Sent.empty());

  const Bytes big = ChannelPayload(NoiseBytes(1500));
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  NET_SendPacket(nullptr, NS_SERVER, m_To, big.data(), int(big.size()), nullptr, false, 100);
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Can't delay send a packet larger than maxroutable size 1504/1200"), std::string::npos)
      << printed;
  EXPECT_EQ(m_pSent->m_Sent.size(), 2u); // split and sent at once
}

TEST_F(NetSend, DropPacketsDropsClientSends) {
  Set("net_droppackets", "-2");
  const Bytes payload = ChannelPayload(NoiseBytes(10));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(NET_SendPacket(nullptr, NS_CLIENT, m_To, payload.data(), 14), 14);
  EXPECT_EQ(m_pSent->m_Sent.size(), 1u);
  EXPECT_EQ(g_pCVar->FindVar("net_droppackets")->GetInt(), 0);
}

TEST_F(NetSend, ThresholdFollowsTheChannelAndTheServerLimit) {
  RecordQueued(); // later pieces wait there
  NetTestChannel chan(NS_SERVER, m_To);
  const Bytes payload = ChannelPayload(NoiseBytes(1096));
  const struct {
    int channelMax;
    const char *serverMax;
    int pieceSize; // 0: sent whole
  } cases[] = {{1200, "1200", 0}, {1000, "1200", 988}, {300, "1200", 564}, {1200, "800", 788}};
  for (const auto &c : cases) {
    m_pSent->m_Sent.clear();
    chan.m_nMaxRoutable = c.channelMax;
    Set("sv_maxroutable", c.serverMax);
    NET_SendPacket(&chan, NS_SERVER, m_To, payload.data(), int(payload.size()));
    ASSERT_EQ(m_pSent->m_Sent.size(), 1u);
    if (c.pieceSize) {
      EXPECT_EQ(ReadHeader(m_pSent->m_Sent[0]).pieceSize, c.pieceSize);
    } else {
      EXPECT_EQ(m_pSent->m_Sent[0], payload);
    }
  }
}

} // namespace

// 127.0.0.1 is this process's own peer only when another slot holds the port;
// a server in another process on this machine is reached over the socket.
TEST_F(NetSend, LocalhostTakesTheLoopbackQueueOnlyForOurOwnPorts) {
  Set("net_usesocketsforloopback", "0");
  const Bytes payload = ChannelPayload(NoiseBytes(10));
  const int nServerPort = g_Net.sockets[NS_SERVER].nPort;
  ASSERT_NE(nServerPort, 0);

  NET_SendPacket(nullptr, NS_CLIENT, TestAddress(uint16(nServerPort)), payload.data(), 14);
  EXPECT_TRUE(m_pSent->m_Sent.empty());
  std::vector<unsigned char> buffer(NET_MAX_MESSAGE);
  recvpacket_t packet;
  packet.source = NS_SERVER;
  packet.data = buffer.data();
  EXPECT_TRUE(NET_GetLoopPacket(&packet));
  EXPECT_EQ(packet.size, 14);

  NET_SendPacket(nullptr, NS_CLIENT, TestAddress(uint16(nServerPort + 1)), payload.data(), 14);
  EXPECT_EQ(m_pSent->m_Sent.size(), 1u);
}
