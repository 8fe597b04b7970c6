// The status commands and the message dump of a failing datagram.
#include "net_diag_test_channel.h"

#include "net_diag_test_util.h"
#include "net/netmessage.h"

#include <string>

namespace {

class DumpTestMessage final : public CNetMessage {
public:
  DumpTestMessage(int type, const char *pName, const char *pText) : m_nType(type), m_pName(pName), m_pText(pText) {}
  bool Process() override { return true; }
  bool ReadFromBuffer(bf_read &) override { return true; }
  bool WriteToBuffer(bf_write &) override { return true; }
  int GetType() const override { return m_nType; }
  int GetGroup() const override { return NET_GROUP_STRINGCMD; }
  const char *GetName() const override { return m_pName; }
  const char *ToString() const override { return m_pText; }
  int GetSize() const override { return int(sizeof(*this)); }

private:
  int m_nType;
  const char *m_pName;
  const char *m_pText;
};

class NetDiag : public NetTest {
protected:
  void TearDown() override {
    for (FakeNetChannel *chan : m_Channels) {
      NET_CloseNetChannel(chan, false);
      delete chan;
    }
    Set("net_paranoid", "1");
    NetTest::TearDown();
  }

  FakeNetChannel *AddChannel(const char *pName, uint16 port) {
    FakeNetChannel *chan = new FakeNetChannel(NS_SERVER, TestAddress(port), pName);
    NET_AddNetChannel(chan);
    m_Channels.push_back(chan);
    return chan;
  }

  std::vector<FakeNetChannel *> m_Channels;
};

std::string StatusHead(const char *pConfig) {
  return std::string("Net status for host ") + NET_LocalAddress().ToString(true) + ":\n" + pConfig;
}

TEST_F(NetDiag, StatusWithoutChannelsShowsConfigurationAndPortsOnly) {
  EXPECT_EQ(RunNetCommand("net_status"), StatusHead("- Config: Singleplayer, listen, 0 connections\n"
                                                    "- Ports: cl0 0, sv1 0, gtv2 0, 3 total.\n"));
}

TEST_F(NetDiag, StatusAveragesAndSumsOverChannels) {
  FakeNetChannel *a = AddChannel("a", 27005);
  FakeNetChannel *b = AddChannel("b", 27006);
  a->m_Flow[FLOW_OUTGOING] = {0.1f, 1.0f, 0, 2048.0f, 20.0f, 0};
  a->m_Flow[FLOW_INCOMING] = {0.3f, 3.0f, 0, 1024.0f, 30.0f, 0};
  b->m_Flow[FLOW_OUTGOING] = {0.2f, 2.0f, 0, 4096.0f, 40.0f, 0};
  b->m_Flow[FLOW_INCOMING] = {0.5f, 5.0f, 0, 3072.0f, 50.0f, 0};
  EXPECT_EQ(RunNetCommand("net_status"), StatusHead("- Config: Singleplayer, listen, 2 connections\n"
                                                    "- Ports: cl0 0, sv1 0, gtv2 0, 3 total.\n"
                                                    "- Latency: avg out 0.15s, in 0.40s\n"
                                                    "- Loss:    avg out 1.5, in 4.0\n"
                                                    "- Packets: net total out  60.0/s, in 80.0/s\n"
                                                    "           per client out 30.0/s, in 40.0/s\n"
                                                    "- Data:    net total out  6.0, in 4.0 kB/s\n"
                                                    "           per client out 3.0, in 2.0 kB/s\n"));
}

TEST_F(NetDiag, ChannelsPrintsEveryChannelInOrder) {
  EXPECT_EQ(RunNetCommand("net_channels"), "No active net channels.\n");

  FakeNetChannel *a = AddChannel("first", 27005);
  a->m_flConnected = 65.9f;
  a->m_bPendingReliable = true;
  a->m_Flow[FLOW_OUTGOING] = {0.25f, 0.5f, 0.125f, 2048.0f, 20.0f, 3 * 1048576};
  a->m_Flow[FLOW_INCOMING] = {0.75f, 0.25f, 0.5f, 1024.0f, 30.0f, 1048576 / 2};
  FakeNetChannel *b = AddChannel("second", 27006);
  b->m_flConnected = 3725.0f;
  EXPECT_EQ(RunNetCommand("net_channels"), "NetChannel 'first':\n"
                                           "- remote IP: 127.0.0.1:27005\n"
                                           "- online: 01:05\n"
                                           "- reliable: pending data\n"
                                           "- latency: 0.2, loss 0.25\n"
                                           "- packets: in 30.0/s, out 20.0/s\n"
                                           "- choke: in 0.50, out 0.12\n"
                                           "- flow: in 1.0, out 2.0 kB/s\n"
                                           "- total: in 0.5, out 3.0 MB\n\n"
                                           "NetChannel 'second':\n"
                                           "- remote IP: 127.0.0.1:27006\n"
                                           "- online:  1:02:05\n"
                                           "- reliable: available\n"
                                           "- latency: 0.0, loss 0.00\n"
                                           "- packets: in 0.0/s, out 0.0/s\n"
                                           "- choke: in 0.00, out 0.00\n"
                                           "- flow: in 0.0, out 0.0 kB/s\n"
                                           "- total: in 0.0, out 0.0 MB\n\n");
}

TEST_F(NetDiag, HexDumpLines) {
  struct Case {
    Bytes bytes;
    std::string expected;
  };
  const Bytes line24 = PatternBytes(24);
  const Case cases[] = {
      {{}, ""},
      {{'A', 0x00, 0x7f, 0xff, 'z'},
       "L  >>  A...z                    41007fff 7a \n"},
      {Concat(line24, {0x0a}),
       "L  >>  a channel datagram a cha 61206368 616e6e65 6c206461 74616772 616d2061 20636861 \n"
       "L  >>  .                        0a \n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NetHexDumpText("L", c.bytes), c.expected);
}

TEST_F(NetDiag, DumpShowsFinishedAndUnfinishedRecordsAndTheWholePacket) {
  FakeNetChannel *chan = AddChannel("dumped", 27005);
  DumpTestMessage tick(net_Tick, "net_Tick", "net_Tick: tick 7");
  DumpTestMessage cmd(net_StringCmd, "net_StringCmd", "net_StringCmd: \"status\"");
  const Bytes packet = PatternBytes(30);

  NET_DumpBeginPacket(packet.data(), int(packet.size()));
  NET_DumpHeader(100, 240, 3);
  ASSERT_TRUE(NET_DumpBeginMessage(&tick, 100));
  NET_DumpEndMessage(&tick, 140);
  NET_DumpControlMessage(net_Disconnect, "net_Disconnect", "bye", 140);
  ASSERT_TRUE(NET_DumpBeginMessage(&cmd, 150)); // fails while reading
  ASSERT_EQ(NET_DumpRecordCount(), 3);
  EXPECT_EQ(NET_DumpRecord(0)->endbit, 140);
  EXPECT_EQ(NET_DumpRecord(0)->size, int(sizeof(DumpTestMessage)));
  EXPECT_EQ(NET_DumpRecord(2)->endbit, -1);

  testing::internal::CaptureStdout();
  NET_PrintMessageDump("failed reading message", chan);
  const std::string out = testing::internal::GetCapturedStdout();
  char pointer[32];
  snprintf(pointer, sizeof(pointer), "0x%p", static_cast<void *>(static_cast<INetChannel *>(chan)));
  const std::string expectedStart = std::string("failed reading message\n Dumping messages for channel dumped(127.0.0.1:27005) ") +
                                    pointer + "\nHeader bits 100, flags == 3\n3 messages\n0 -----------------------\n"
                                    "net_Tick: type( 4 ) group ( 12 ) size ( " + std::to_string(sizeof(DumpTestMessage)) +
                                    " bytes ), startbit 100 end bit 140\n   net_Tick: tick 7\nRAW(net_Tick) start\n";
  EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart);
  for (const char *pPiece :
       {"1 -----------------------\nnet_Disconnect: type( 1 ) group ( 0 ) size ( 0 bytes ), startbit 140 end bit -1\n"
        "   bye\n net_Disconnect Control message\n",
        "2 -----------------------\n---> DIDN'T FINISH PARSING net_StringCmd\n"
        "net_StringCmd: type( 5 ) group ( 12 ) size ( ",
        "startbit 150 end bit -1\n   \nRAW(net_StringCmd) start\n", "RAW(net_Tick) end\n"})
    EXPECT_NE(out.find(pPiece), std::string::npos) << pPiece << "\nin:\n" << out;
  const std::string raw = "Raw\n" + NetHexDumpText("PKT", packet);
  ASSERT_GE(out.size(), raw.size());
  EXPECT_EQ(out.substr(out.size() - raw.size()), raw);
}

TEST_F(NetDiag, DumpKeepsAtMost255RecordsAndStaysQuietWhenNotParanoid) {
  DumpTestMessage msg(net_Tick, "net_Tick", "");
  const Bytes packet = PatternBytes(8);
  NET_DumpBeginPacket(packet.data(), int(packet.size()));
  int accepted = 0;
  for (int i = 0; i < 300; ++i) {
    if (NET_DumpBeginMessage(&msg, i)) {
      NET_DumpEndMessage(&msg, i + 1);
      ++accepted;
    }
  }
  EXPECT_EQ(accepted, NET_DUMP_MAX_RECORDS - 1);
  EXPECT_EQ(NET_DumpRecordCount(), NET_DUMP_MAX_RECORDS - 1);

  // A new packet starts over; without "net_paranoid" nothing is kept or printed.
  NET_DumpBeginPacket(packet.data(), int(packet.size()));
  EXPECT_EQ(NET_DumpRecordCount(), 0);
  Set("net_paranoid", "0");
  EXPECT_FALSE(NET_DumpBeginMessage(&msg, 0));
  testing::internal::CaptureStdout();
  NET_PrintMessageDump("unknown message", nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace

#include "net/net_diag_blackbox.h"

TEST(BlackBoxEntryTest, KeepsItsOwnTextAndTheTimeItWasMade) {
  struct Case {
    const char *text;
    const char *expected;
  };
  const Case cases[] = {{"map loaded", "map loaded"}, {"", ""}, {nullptr, ""}};
  for (const Case &c : cases) {
    char source[32] = {};
    if (c.text)
      strcpy(source, c.text);
    const double before = Plat_FloatTime();
    const BlackBoxEntry entry(c.text ? source : nullptr);
    const double after = Plat_FloatTime();
    memset(source, 'x', sizeof(source) - 1); // the caller's buffer is not the entry's
    EXPECT_STREQ(entry.GetText(), c.expected);
    EXPECT_GE(entry.GetTimeStamp(), before);
    EXPECT_LE(entry.GetTimeStamp(), after);
  }
}
