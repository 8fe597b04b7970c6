// Reassembly of split packets and the checks on every received datagram:
// order, duplicates, inconsistent pieces, new sequences, stale entries,
// header ranges, oversize datagrams and compressed packets.
#include "net_test_driver.h"

#include "basis1/lzss.h"

namespace {

class NetSplit : public NetTest {
protected:
  const netadr_t m_From = TestAddress(27005);

  // Delivers the pieces in the given order; answers every packet that came out.
  std::vector<Bytes> DeliverAll(const std::vector<Bytes> &pieces, const std::vector<int> &order) {
    std::vector<Bytes> out;
    testing::internal::CaptureStdout();
    for (int i : order) {
      Bytes packet;
      if (Deliver(NS_SERVER, m_From, pieces[size_t(i)], &packet))
        out.push_back(packet);
    }
    m_Printed = testing::internal::GetCapturedStdout();
    return out;
  }
  std::string m_Printed;
};

TEST_F(NetSplit, PiecesInAnyOrderGiveTheWholePacketOnce) {
  const Bytes payload = ChannelPayload(NoiseBytes(2496));
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  int32 sequence = 9;
  for (const std::vector<int> &order : orders) {
    const std::vector<Bytes> pieces = SplitPayload(payload, sequence++, MAX_SPLIT_SIZE);
    ASSERT_EQ(pieces.size(), 3u);
    const std::vector<Bytes> out = DeliverAll(pieces, order);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], payload);
  }
}

TEST_F(NetSplit, DuplicatePieceIsReportedAndDoesNotCount) {
  const Bytes payload = ChannelPayload(NoiseBytes(2000));
  const std::vector<Bytes> pieces = SplitPayload(payload, 4, 1000);
  const std::vector<Bytes> out = DeliverAll(pieces, {0, 0, 0, 1, 2});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], payload);
  EXPECT_NE(m_Printed.find("NET_GetLong:  Ignoring duplicated split packet 1 of 3 ( 1000 bytes ) from 127.0.0.1:27005"),
            std::string::npos)
      << m_Printed;
  // A late copy of a piece does not deliver the packet a second time.
  EXPECT_TRUE(DeliverAll(pieces, {2}).empty());
}

TEST_F(NetSplit, InconsistentPieceSizeIsRejected) {
  const Bytes payload = ChannelPayload(NoiseBytes(1796));
  std::vector<Bytes> pieces = SplitPayload(payload, 5, 600);
  ASSERT_EQ(pieces.size(), 3u);
  pieces[1] = SplitPiece(5, 3, 1, 700, Bytes(pieces[1].begin() + 12, pieces[1].end()));
  EXPECT_TRUE(DeliverAll(pieces, {0, 1, 2}).empty());
  EXPECT_NE(m_Printed.find("with inconsistent split size (number 1/ count 3) where size 700 not equal to initial "
                           "size of 600"),
            std::string::npos)
      << m_Printed;
  // The right piece still completes the packet.
  const std::vector<Bytes> out = DeliverAll(SplitPayload(payload, 5, 600), {1});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], payload);
}

TEST_F(NetSplit, PieceOfANewSequenceAbandonsTheOldPacket) {
  const Bytes first = ChannelPayload(NoiseBytes(1500, 1));
  const Bytes second = ChannelPayload(NoiseBytes(1500, 2));
  const std::vector<Bytes> a = SplitPayload(first, 20, 1000);
  const std::vector<Bytes> b = SplitPayload(second, 21, 1000);
  EXPECT_TRUE(DeliverAll(a, {0}).empty());
  EXPECT_TRUE(DeliverAll(b, {0}).empty());
  // Sequence 20 starts over: its first piece was abandoned with it.
  EXPECT_TRUE(DeliverAll(a, {1}).empty());
  const std::vector<Bytes> out = DeliverAll(SplitPayload(second, 22, 1000), {1, 0});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], second);
}

TEST_F(NetSplit, PieceWithAnotherCountCannotCompleteThePacket) {
  const Bytes payload = ChannelPayload(NoiseBytes(1500));
  const std::vector<Bytes> pieces = SplitPayload(payload, 30, 1000); // count 2
  EXPECT_TRUE(DeliverAll({pieces[0], SplitPiece(30, 1, 0, 1000, NoiseBytes(10))}, {0, 1}).empty());
  const std::vector<Bytes> out = DeliverAll(pieces, {1});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], payload);
}

TEST_F(NetSplit, IncompletePacketIsForgottenAfterFifteenSeconds) {
  const Bytes payload = ChannelPayload(NoiseBytes(1500));
  const std::vector<Bytes> pieces = SplitPayload(payload, 3, 1000);
  DeliverAll(pieces, {0});
  EXPECT_EQ(NET_SplitPacketEntryCount(NS_SERVER), 1);
  AdvanceTime(14.5);
  NET_DiscardStaleSplitpackets(NS_SERVER);
  EXPECT_EQ(NET_SplitPacketEntryCount(NS_SERVER), 1);
  AdvanceTime(0.5);
  NET_DiscardStaleSplitpackets(NS_SERVER);
  EXPECT_EQ(NET_SplitPacketEntryCount(NS_SERVER), 0);
  EXPECT_TRUE(DeliverAll(pieces, {1}).empty());
}

TEST_F(NetSplit, HeadersOutOfRangeAreDropped) {
  struct Case {
    const char *what;
    Bytes piece;
    const char *message; // printed, or null for a silent drop
  };
  const Bytes data = NoiseBytes(600);
  const Case cases[] = {
      {"short", Concat(Int32LE(-2), Bytes(7, 0)), "Invalid split packet length 11"},
      {"size below", SplitPiece(1, 2, 0, 563, data), "where size 563 is out of valid range [564 - 1188 ]"},
      {"size above", SplitPiece(1, 2, 0, 1189, data), "where size 1189 is out of valid range [564 - 1188 ]"},
      {"negative size", SplitPiece(1, 2, 0, -600, data), "is out of valid range"},
      {"index 128", SplitPiece(1, 170, 128, 600, data), "(number 128/ count 170) where 170 is max count allowed"},
      {"count 171", SplitPiece(1, 171, 0, 600, data), "(number 0/ count 171) where 170 is max count allowed"},
      {"index not below count", SplitPiece(1, 2, 2, 600, data), nullptr},
      {"count 0", SplitPiece(1, 0, 0, 600, data), nullptr},
      {"past the buffer", SplitPiece(1, 170, 127, 1188, NoiseBytes(1188)), nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(DeliverAll({c.piece}, {0}).empty());
    if (c.message) {
      EXPECT_NE(m_Printed.find(c.message), std::string::npos) << m_Printed;
    } else {
      EXPECT_EQ(m_Printed, "");
    }
    // A bad header costs no assembly buffer.
    EXPECT_EQ(NET_SplitPacketEntryCount(NS_SERVER), 0);
  }
}

TEST_F(NetSplit, OversizeDatagramIsDropped) {
  Bytes out;
  EXPECT_FALSE(Deliver(NS_SERVER, m_From, ChannelPayload(Bytes(NET_MAX_MESSAGE - 4, 1)), &out));
  EXPECT_TRUE(Deliver(NS_SERVER, m_From, ChannelPayload(Bytes(NET_MAX_MESSAGE - 5, 1)), &out));
  EXPECT_EQ(out.size(), size_t(NET_MAX_MESSAGE - 1));
}

Bytes Compressed(const Bytes &payload) {
  Bytes container(payload.size());
  unsigned int size = unsigned(payload.size());
  EXPECT_NE(CLZSS().CompressNoAlloc(payload.data(), size, container.data(), &size), nullptr);
  container.resize(size);
  return Concat(Int32LE(NET_HEADER_FLAG_COMPRESSEDPACKET), container);
}

TEST_F(NetSplit, CompressedPacketArrivesDecompressedEvenWhenSplit) {
  const Bytes payload = Concat(Int32LE(NET_HEADER_FLAG_QUERY), PatternBytes(20000));
  const Bytes packet = Compressed(payload);
  Bytes out;
  ASSERT_TRUE(Deliver(NS_CLIENT, m_From, packet, &out));
  EXPECT_EQ(out, payload);

  const Bytes big = ChannelPayload(Concat(PatternBytes(30000), NoiseBytes(3000)));
  const Bytes bigPacket = Compressed(big);
  ASSERT_GT(bigPacket.size(), size_t(MAX_SPLIT_SIZE));
  const std::vector<Bytes> pieces = SplitPayload(bigPacket, 77, MAX_SPLIT_SIZE);
  std::vector<int> reversed;
  for (int i = int(pieces.size()) - 1; i >= 0; --i)
    reversed.push_back(i);
  const std::vector<Bytes> got = DeliverAll(pieces, reversed);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], big);
}

TEST_F(NetSplit, BrokenCompressedPacketsAreDropped) {
  const Bytes good = Compressed(ChannelPayload(PatternBytes(500)));
  auto withSize = [&](uint32 size) {
    Bytes b = good;
    const Bytes s = Int32LE(int32(size));
    std::copy(s.begin(), s.end(), b.begin() + 8);
    return b;
  };
  const struct {
    const char *what;
    Bytes packet;
  } cases[] = {
      {"size 0", withSize(0)},
      {"size 96001", withSize(96001)},
      {"size larger than the stream", withSize(600)},
      {"cut short", Bytes(good.begin(), good.begin() + long(good.size() / 2))},
      {"marker only", Int32LE(NET_HEADER_FLAG_COMPRESSEDPACKET)},
      {"not a container", Concat(Int32LE(NET_HEADER_FLAG_COMPRESSEDPACKET), NoiseBytes(40))},
      {"compressed wrapper inside", Compressed(Concat(Int32LE(NET_HEADER_FLAG_COMPRESSEDPACKET), PatternBytes(200)))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Deliver(NS_CLIENT, m_From, c.packet));
  }
}

TEST_F(NetSplit, BufferToBufferDecompressTakesContainersAndPlainBytes) {
  const Bytes payload = PatternBytes(3000);
  char packed[3000];
  unsigned int packedLen = sizeof(packed);
  ASSERT_TRUE(NET_BufferToBufferCompress(packed, &packedLen, reinterpret_cast<const char *>(payload.data()), 3000));
  ASSERT_LT(packedLen, 3000u);

  char out[3000];
  unsigned int outLen = sizeof(out);
  ASSERT_TRUE(NET_BufferToBufferDecompress(out, outLen, packed, packedLen));
  EXPECT_EQ(Bytes(out, out + outLen), payload);

  outLen = 2999;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(NET_BufferToBufferDecompress(out, outLen, packed, packedLen));
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("improperly sized dest buffer (2999 in, 3000 needed)"), std::string::npos) << printed;

  outLen = 10;
  EXPECT_TRUE(NET_BufferToBufferDecompress(out, outLen, "plain", 5));
  EXPECT_EQ(outLen, 5u);
  EXPECT_EQ(std::string(out, 5), "plain");

  // Noise does not shrink: the output keeps the copy and the input length.
  const Bytes noise = NoiseBytes(500);
  char copy[500];
  unsigned int copyLen = sizeof(copy);
  EXPECT_FALSE(NET_BufferToBufferCompress(copy, &copyLen, reinterpret_cast<const char *>(noise.data()), 500));
  EXPECT_EQ(copyLen, 500u);
  EXPECT_EQ(Bytes(copy, copy + 500), noise);
}

} // namespace
