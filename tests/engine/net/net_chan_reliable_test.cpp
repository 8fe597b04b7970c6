// Reliable data: subchannels, fragments, resending, Clear, files and the
// file-name rules.
#include "net_chan_test_util.h"

#include "net/net_download_rules.h"

#include "basis1/interface_connect.h"
#include "outside/filesystem_test_util.h"

namespace {

using NetChanReliable = NetChanTest;

// Ten reliable messages of 299 characters: 3000 bytes, 12 fragments.
void QueueLongMessages(CNetChan *chan, std::vector<std::string> *pSent) {
  for (int i = 0; i < 10; ++i) {
    std::string text(298, char('a' + i));
    TestTextMsg msg(5, "", nullptr, text);
    ASSERT_TRUE(chan->SendNetMsg(msg, true));
    pSent->push_back(text);
  }
}

TEST_F(NetChanReliable, SmallBlockGoesWholeInOneSubchannel) {
  UseMultiplayerFraming();
  OpenPair();
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  const std::string text(994, 'q'); // 6 + 995 * 8 bits: 1001 bytes, 4 fragments
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, text), true);
  const Bytes datagram = Send(server);
  const DecodedDatagram d = decoder.Decode(datagram, true);
  ASSERT_TRUE(d.hasSubchannel);
  EXPECT_EQ(d.index, 0);
  EXPECT_TRUE(d.stream[0].single);
  EXPECT_EQ(d.stream[0].count, 4);
  EXPECT_FALSE(d.stream[1].present);
  Deliver(client, datagram);
  EXPECT_EQ(log.received, std::vector<std::string>{text});
}

TEST_F(NetChanReliable, LostHeaderFragmentsAreRefusedAndTheSameFragmentsResent) {
  UseMultiplayerFraming();
  OpenPair();
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  std::vector<std::string> sent;
  QueueLongMessages(server, &sent);

  std::vector<Bytes> first;
  for (int i = 0; i < 3; ++i)
    first.push_back(Send(server));
  struct Expect {
    int index, start, count;
    bool header;
  } const expected[] = {{0, 0, 4, true}, {1, 4, 4, false}, {2, 8, 4, false}};
  for (int i = 0; i < 3; ++i) {
    const DecodedDatagram d = decoder.Decode(first[size_t(i)], true);
    EXPECT_EQ(d.index, expected[i].index);
    EXPECT_FALSE(d.stream[0].single);
    EXPECT_EQ(d.stream[0].start, expected[i].start);
    EXPECT_EQ(d.stream[0].count, expected[i].count);
    EXPECT_EQ(d.stream[0].header, expected[i].header);
  }

  // The header datagram is lost: the later fragments are refused.
  Deliver(client, first[1]);
  Deliver(client, first[2]);
  EXPECT_EQ(clientHandler.Count("packetend"), 0);
  EXPECT_TRUE(log.received.empty());

  // The acknowledgement shows no subchannel bit flipped: all three go again,
  // with the same fragments.
  Deliver(server, Send(client));
  for (int i = 0; i < 3; ++i) {
    const Bytes again = Send(server);
    const DecodedDatagram d = decoder.Decode(again, true);
    EXPECT_EQ(d.index, expected[i].index);
    EXPECT_EQ(d.stream[0].start, expected[i].start);
    EXPECT_EQ(d.stream[0].count, expected[i].count);
    Deliver(client, again);
  }
  EXPECT_EQ(log.received, sent) << "complete once, in order";

  Deliver(server, Send(client));
  EXPECT_FALSE(server->HasPendingReliableData());
}

TEST_F(NetChanReliable, ClearLeavesWaitingSubchannelsDirtyUntilAcknowledged) {
  UseMultiplayerFraming();
  OpenPair();
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  auto sendReliable = [&](const char *text) {
    server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, text), true);
    return Send(server);
  };
  std::vector<std::string> lost;
  QueueLongMessages(server, &lost);
  Send(server); // subchannel 0
  Send(server); // subchannel 1
  server->Clear();
  EXPECT_FALSE(server->HasPendingReliableData());

  const Bytes third = sendReliable("kept");
  EXPECT_EQ(decoder.Decode(third, true).index, 2) << "subchannels 0 and 1 stay dirty";
  Deliver(client, third);

  Deliver(server, Send(client)); // acknowledges up to 3, frees the dirty ones
  EXPECT_FALSE(server->HasPendingReliableData());
  EXPECT_EQ(decoder.Decode(sendReliable("after ack"), true).index, 0);
  EXPECT_EQ(log.received, std::vector<std::string>{"kept"});
}

TEST_F(NetChanReliable, FileNameRules) {
  struct Case {
    const char *name;
    bool request;
    bool transfer;
  } const cases[] = {
      {"maps/x.bsp", true, true},     {"ui/menu.layout", true, true}, {"../x.bsp", false, true},
      {"c:x.bsp", false, true},       {"x.cfg", false, false},        {"X.CFG", false, false},
      {"x.exe", false, false},        {"x.lua", true, false},         {"x.vdf", true, false},
      {"readme", false, false},       {"x.mp", false, true},          {"x.wave", false, false},
      {"", false, false},                    {"a..b.txt", false, true},
      {"/etc/x.txt", false, false},  {"\\\\srv\\x.txt", false, false}, {"//GAME/x.txt", false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsValidFileForRequest(c.name), c.request) << c.name;
    EXPECT_EQ(IsValidFileForTransfer(c.name), c.transfer) << c.name;
  }
  EXPECT_FALSE(DownloadOverwriteAllowed("maps/gridrandom.bsp"));
}

TEST_F(NetChanReliable, FileRequestsAnswerRequestedOrDenied) {
  OpenPair();
  const unsigned id1 = server->RequestFile("maps/x.bsp", false);
  const unsigned id2 = server->RequestFile("../secret.bsp", false);
  server->DenyFile("sound/y.wav", 42, false);
  EXPECT_EQ(id2, id1 + 1);
  Deliver(client, Send(server));
  EXPECT_TRUE(clientHandler.Has("filerequested:maps/x.bsp:" + std::to_string(id1)));
  EXPECT_TRUE(clientHandler.Has("filedenied:../secret.bsp:" + std::to_string(id2)));
  EXPECT_TRUE(clientHandler.Has("filedenied:sound/y.wav:42"));
}

class NetChanFiles : public NetChanTest {
protected:
  void SetUp() override {
    NetChanTest::SetUp();
    m_pSaved = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Sender.Path().c_str(), "GAME");
  }
  void TearDown() override {
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSaved;
    NetChanTest::TearDown();
  }
  // The receiver writes to its game's write folder, as the game does: from
  // now on its own, so a file the sender read cannot count as present
  // there. The executables' folder is searched first but receives nothing.
  void SwitchToReceiver() {
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Executables.Path().c_str(), "EXECUTABLE_PATH");
    g_pFullFileSystem->AddSearchPath(m_Receiver.Path().c_str(), "GAME");
    g_pFullFileSystem->AddSearchPath(m_Receiver.Path().c_str(), "DEFAULT_WRITE_PATH");
  }

  IFileSystem *m_pSaved = nullptr;
  ScratchFolder m_Sender, m_Receiver, m_Executables;
};

TEST_F(NetChanFiles, FileCrossesInTwelveFragmentsOnePerDatagram) {
  UseMultiplayerFraming();
  OpenPair();
  const Bytes noise = NoiseBytes(3000, 7);
  m_Sender.Write("downloads/map.dat", std::string(noise.begin(), noise.end()));
  ASSERT_TRUE(server->SendFile("downloads/map.dat", 7, false));
  SwitchToReceiver();

  std::vector<DecodedStream> fragments;
  for (int round = 0; round < 40 && !clientHandler.Count("filereceived"); ++round) {
    const Bytes datagram = Send(server);
    const DecodedDatagram d = decoder.Decode(datagram, true);
    if (d.hasSubchannel && d.stream[1].present)
      fragments.push_back(d.stream[1]);
    Deliver(client, datagram);
    Deliver(server, Send(client));
  }
  ASSERT_EQ(fragments.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(fragments[size_t(i)].start, i);
    EXPECT_EQ(fragments[size_t(i)].count, 1);
    EXPECT_EQ(fragments[size_t(i)].header, i == 0);
  }
  EXPECT_TRUE(fragments[0].file);
  EXPECT_EQ(fragments[0].name, "downloads/map.dat");
  EXPECT_EQ(fragments[0].size, 3000);
  EXPECT_TRUE(clientHandler.Has("filereceived:downloads/map.dat:7"));
  EXPECT_EQ(m_Receiver.Read("downloads/map.dat"), std::string(noise.begin(), noise.end()));
  EXPECT_TRUE(std::filesystem::is_empty(m_Executables.Path()));
  Deliver(server, Send(client));
  EXPECT_FALSE(server->HasPendingReliableData());
}

TEST_F(NetChanFiles, ReceivedFilesWithBadNamesOrExistingNamesAreNotWritten) {
  UseMultiplayerFraming();
  OpenPair();
  SwitchToReceiver();
  m_Receiver.Write("maps/old.bsp", "original");
  struct Case {
    const char *name;
    const char *check; // relative to the receiver's folder
    const char *expected;
  } const cases[] = {
      {"../evil.dat", "../evil.dat", ""},
      {"maps/old.bsp", "maps/old.bsp", "original"},
      {"autoexec.cfg", "autoexec.cfg", ""},
  };
  int seq = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ++seq;
    const Bytes datagram = BuildDatagram(seq, 0, 0, 0, [&](bf_write &w) {
      w.WriteUBitLong(seq % 8, 3);
      w.WriteOneBit(0); // no message data
      w.WriteOneBit(1); // file data
      w.WriteOneBit(1); // fragments
      w.WriteUBitLong(0, 18);
      w.WriteUBitLong(1, 3);
      w.WriteOneBit(1);
      w.WriteUBitLong(99, 32);
      w.WriteString(c.name);
      w.WriteOneBit(0);
      w.WriteOneBit(0); // not compressed
      w.WriteUBitLong(10, 26);
      w.WriteBytes("0123456789", 10);
    }, 0x01);
    testing::internal::CaptureStdout();
    Deliver(client, datagram);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(clientHandler.Count("filereceived"), 0);
    EXPECT_EQ(m_Receiver.Read(c.check), c.expected);
  }
}

} // namespace

namespace {

TEST_F(NetChanReliable, CompressedBlocksArriveIntact) {
  UseMultiplayerFraming();
  OpenPair();
  server->SetCompressionMode(true);
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  std::vector<std::string> sent;
  for (int i = 0; i < 6; ++i) {
    sent.push_back(std::string(900, char('k' + i)));
    server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, sent.back()), true);
  }
  testing::internal::CaptureStdout();
  int datagrams = 0;
  for (; datagrams < 20 && log.received.size() < sent.size(); ++datagrams) {
    Deliver(client, Send(server));
    Deliver(server, Send(client));
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.received, sent);
  EXPECT_EQ(datagrams, 1) << "5400 repetitive bytes shrink into one datagram's fragments";
}

} // namespace

namespace {

// A subchannel block written by hand: stream 0 carries fragments of a
// message block, stream 1 (when asked) a fragment of a file whose header
// never arrived.
Bytes ReliableDatagram(int seq, int index, const std::vector<unsigned char> &block, int start, int count,
                       bool bOrphanFileFragment) {
  return BuildDatagram(
      seq, 0, 0, 0,
      [&](bf_write &w) {
        w.WriteUBitLong(unsigned(index), 3);
        w.WriteOneBit(1); // stream 0
        w.WriteOneBit(1); // multi-block form
        w.WriteUBitLong(unsigned(start), MAX_FRAGMENT_START_BITS);
        w.WriteUBitLong(unsigned(count), MAX_FRAGMENT_COUNT_BITS);
        if (start == 0) {
          w.WriteOneBit(0); // not a file
          w.WriteOneBit(0); // not compressed
          w.WriteUBitLong(unsigned(block.size()), MAX_FILE_SIZE_BITS);
        }
        const size_t from = size_t(start) * FRAGMENT_SIZE;
        const size_t to = std::min(block.size(), from + size_t(count) * FRAGMENT_SIZE);
        w.WriteBytes(block.data() + from, int(to - from));
        w.WriteOneBit(bOrphanFileFragment ? 1 : 0); // stream 1
        if (bOrphanFileFragment) {
          w.WriteOneBit(1);
          w.WriteUBitLong(1, MAX_FRAGMENT_START_BITS);
          w.WriteUBitLong(1, MAX_FRAGMENT_COUNT_BITS);
          std::vector<unsigned char> fragment(FRAGMENT_SIZE, 0x55);
          w.WriteBytes(fragment.data(), int(fragment.size()));
        }
      },
      0x01);
}

} // namespace

// A subchannel whose second stream is refused is sent again whole: the
// first stream's fragments then count once, not twice.
TEST_F(NetChanReliable, FragmentsOfARefusedSubchannelCountOnceWhenResent) {
  UseMultiplayerFraming();
  OpenPair();
  client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
  std::vector<unsigned char> block(300, 0);
  bf_write w(block.data(), int(block.size()));
  TestTextMsg(5, "", nullptr, std::string(280, 'r')).WriteToBuffer(w);

  Deliver(client, ReliableDatagram(1, 0, block, 0, 1, false)); // header fragment
  Deliver(client, ReliableDatagram(2, 1, block, 1, 1, true));  // refused: stream 1 has no header
  EXPECT_TRUE(log.received.empty());
  Deliver(client, ReliableDatagram(3, 1, block, 1, 1, false)); // the resend
  EXPECT_EQ(log.received, std::vector<std::string>{std::string(280, 'r')});
}
