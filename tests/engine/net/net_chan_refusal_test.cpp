// Hostile reliable data: subchannel blocks whose ranges or sizes a sound
// sender never writes. Each is refused whole: the datagram ends before its
// messages, the incoming reliable state keeps its bit, the block being
// received keeps its progress, and the transfer then completes with the
// sender's good fragments.
#include "net_chan_test_util.h"

namespace {

using NetChanRefusal = NetChanTest;

// One stream's part of a subchannel block, field by field.
struct StreamBits {
  bool single = false;
  int start = 0;
  int count = 1;
  bool file = false;
  bool compressed = false;
  int uncompressed = 0;
  int size = 0;       // the header's block size
  int dataBytes = -1; // bytes that follow; -1: what the fields call for
};

void WriteStream(bf_write &w, const StreamBits &s, const std::vector<unsigned char> &block) {
  w.WriteOneBit(s.single ? 0 : 1);
  if (!s.single) {
    w.WriteUBitLong(unsigned(s.start), MAX_FRAGMENT_START_BITS);
    w.WriteUBitLong(unsigned(s.count), MAX_FRAGMENT_COUNT_BITS);
  }
  if (s.start == 0) {
    if (!s.single) {
      w.WriteOneBit(s.file ? 1 : 0);
      if (s.file) {
        w.WriteUBitLong(9, 32);
        w.WriteString("downloads/hostile.txt");
        w.WriteOneBit(0);
      }
    }
    w.WriteOneBit(s.compressed ? 1 : 0);
    if (s.compressed)
      w.WriteUBitLong(unsigned(s.uncompressed), MAX_FILE_SIZE_BITS);
    w.WriteUBitLong(unsigned(s.size), s.single ? SINGLE_BLOCK_SIZE_BITS : MAX_FILE_SIZE_BITS);
  }
  int n = s.dataBytes;
  if (n < 0) {
    const int fragments = (int(block.size()) + FRAGMENT_SIZE - 1) / FRAGMENT_SIZE;
    n = (s.single ? fragments : s.count) * FRAGMENT_SIZE;
    if ((s.single || s.start + s.count == fragments) && block.size() % FRAGMENT_SIZE)
      n -= FRAGMENT_SIZE - int(block.size() % FRAGMENT_SIZE);
  }
  for (int i = 0; i < n; ++i) {
    const size_t at = size_t(s.start) * FRAGMENT_SIZE + size_t(i);
    w.WriteByte(at < block.size() ? block[at] : 0xEE);
  }
}

// A datagram with a subchannel block (stream 0, and stream 1 when given)
// followed by an unreliable text message.
Bytes SubchannelDatagram(int seq, int index, const std::vector<unsigned char> &block, const StreamBits &s0,
                         const StreamBits *s1 = nullptr) {
  return BuildDatagram(
      seq, 0, 0, 0,
      [&](bf_write &w) {
        w.WriteUBitLong(unsigned(index), 3);
        w.WriteOneBit(1);
        WriteStream(w, s0, block);
        w.WriteOneBit(s1 ? 1 : 0);
        if (s1)
          WriteStream(w, *s1, block);
        TestTextMsg(5, "", nullptr, "after the block").WriteToBuffer(w);
      },
      PACKET_FLAG_RELIABLE);
}

// A 1000-byte block of reliable messages: one long text, then no-ops.
std::vector<unsigned char> MessageBlock(const std::string &text) {
  std::vector<unsigned char> block(1000, 0);
  bf_write w(block.data(), int(block.size()));
  TestTextMsg(5, "", nullptr, text).WriteToBuffer(w);
  return block;
}

std::pair<int, int> IncomingProgress(CNetChan *chan) {
  int received = 0, total = 0;
  chan->GetStreamProgress(FLOW_INCOMING, &received, &total);
  return {received, total};
}

TEST_F(NetChanRefusal, HostileSubchannelBlocksAreRefusedWhole) {
  const std::string text(980, 'm');
  const std::vector<unsigned char> block = MessageBlock(text);
  const int kSize = int(block.size()); // 4 fragments, the last one 232 bytes
  StreamBits header;
  header.count = 2;
  header.size = kSize;
  StreamBits rest;
  rest.start = 2;
  rest.count = 2;

  struct Case {
    const char *name;
    StreamBits s0;
    bool bStream1 = false;
    StreamBits s1;
  };
  auto with = [](StreamBits s, auto change) {
    change(s);
    return s;
  };
  const Case cases[] = {
      {"fragments past the block's end", with(rest, [](StreamBits &s) { s.count = 3; })},
      {"a start beyond the block", with(rest, [](StreamBits &s) { s.start = 9; })},
      {"the largest start", with(rest, [](StreamBits &s) { s.start = (1 << MAX_FRAGMENT_START_BITS) - 1; })},
      {"a new header with more fragments than its size", with(header,
                                                              [&](StreamBits &s) {
                                                                s.count = 5;
                                                                s.size = kSize;
                                                              })},
      {"message data over the reliable limit", with(header,
                                                    [](StreamBits &s) {
                                                      s.count = 1;
                                                      s.size = NET_MAX_RELIABLE_PAYLOAD + 1;
                                                    })},
      {"a single block over the reliable limit", with(header,
                                                      [](StreamBits &s) {
                                                        s.single = true;
                                                        s.size = NET_MAX_RELIABLE_PAYLOAD + 1;
                                                        s.dataBytes = 0;
                                                      })},
      {"an uncompressed size over the reliable limit", with(header,
                                                            [](StreamBits &s) {
                                                              s.count = 1;
                                                              s.size = 300;
                                                              s.compressed = true;
                                                              s.uncompressed = NET_MAX_RELIABLE_PAYLOAD + 1;
                                                            })},
      {"an uncompressed size of 0", with(header,
                                         [](StreamBits &s) {
                                           s.count = 1;
                                           s.size = 300;
                                           s.compressed = true;
                                         })},
      {"an empty block", with(header,
                              [](StreamBits &s) {
                                s.size = 0;
                                s.count = 0;
                                s.dataBytes = 0;
                              })},
      {"a datagram cut inside the fragment", with(rest, [](StreamBits &s) { s.dataBytes = 100; })},
      {"a good fragment, then a file fragment without its header", rest, true,
       with(rest,
            [](StreamBits &s) {
              s.start = 1;
              s.count = 1;
              s.dataBytes = 256;
            })},
      {"a new block beside a file header with fragments past its end",
       with(header,
            [](StreamBits &s) {
              s.count = 1;
              s.size = 600;
            }),
       true,
       with(header,
            [](StreamBits &s) {
              s.file = true;
              s.size = 300;
              s.count = 3;
            })},
  };

  UseMultiplayerFraming();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenPair();
    log = TestMsgLog();
    client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
    clientHandler.events.clear();

    Deliver(client, SubchannelDatagram(1, 0, block, header));
    ASSERT_EQ(IncomingProgress(client), std::make_pair(2 * FRAGMENT_SIZE, 4 * FRAGMENT_SIZE));
    ASSERT_EQ(log.received, std::vector<std::string>{"after the block"});
    const int relState = decoder.Decode(Send(client), true).relState;
    EXPECT_EQ(relState, 1);

    testing::internal::CaptureStdout();
    Deliver(client, SubchannelDatagram(2, 1, block, c.s0, c.bStream1 ? &c.s1 : nullptr));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(clientHandler.Count("packetend"), 1) << "the datagram ends before its messages";
    EXPECT_EQ(log.received.size(), 1u) << "its message is not handed over";
    EXPECT_EQ(IncomingProgress(client), std::make_pair(2 * FRAGMENT_SIZE, 4 * FRAGMENT_SIZE))
        << "the block in progress is untouched";
    EXPECT_EQ(decoder.Decode(Send(client), true).relState, relState) << "subchannel 1 is not acknowledged";

    // The sender's good fragments still complete the block.
    Deliver(client, SubchannelDatagram(3, 1, block, rest));
    EXPECT_EQ(log.received, (std::vector<std::string>{"after the block", text, "after the block"}));
    EXPECT_EQ(IncomingProgress(client), std::make_pair(0, 0));
    EXPECT_EQ(decoder.Decode(Send(client), true).relState, relState | 2);

    client->Shutdown(nullptr);
    server->Shutdown(nullptr);
    client = server = nullptr;
  }
}

} // namespace
