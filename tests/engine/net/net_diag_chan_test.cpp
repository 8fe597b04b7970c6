// The diagnostics over real channels: the message dump a channel prints
// when a datagram fails to parse (or the console asks for it), and the
// status commands listing the channels the socket layer holds.
#include "net_chan_test_util.h"

#include "net_diag_test_util.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Reads nothing and says it failed, like a message cut short.
class FailingReadMsg final : public CNetMessage {
public:
  bool Process() override { return true; }
  bool ReadFromBuffer(bf_read &) override { return false; }
  bool WriteToBuffer(bf_write &buffer) override {
    buffer.WriteUBitLong(unsigned(GetType()), NETMSG_TYPE_BITS);
    return !buffer.IsOverflowed();
  }
  int GetType() const override { return 22; }
  int GetGroup() const override { return NET_GROUP_STRINGCMD; }
  const char *GetName() const override { return "test_Fail"; }
  const char *ToString() const override { return "test_Fail"; }
  int GetSize() const override { return int(sizeof(*this)); }
};

class NetDiagChan : public NetChanTest {
protected:
  void TearDown() override {
    Set("net_paranoid", "1");
    Set("net_dumptest", "0");
    NetChanTest::TearDown();
  }
};

std::string Format(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  return text;
}

void WriteText(bf_write &w, int type, const char *pText) {
  TestTextMsg(type, "", nullptr, pText).WriteToBuffer(w);
}

TEST_F(NetDiagChan, FailingDatagramPrintsTheDumpWithItsReason) {
  enum Third { kUnknown, kUnreadable, kRefused, kNops };
  struct Case {
    Third third;
    const char *dumptest;
    const char *paranoid;
    const char *reason; // null: nothing may be dumped
    int records;
    bool unfinished;
  };
  const Case cases[] = {
      {kUnknown, "0", "1", "unknown message", 2, false},
      {kUnreadable, "0", "1", "failed reading message", 3, true},
      {kRefused, "0", "1", "failed processing", 3, false},
      // A clean packet dumps only on request, and at most 255 records.
      {kNops, "1", "1", "requested from console", 255, false},
      {kNops, "0", "1", nullptr, 0, false},
      {kUnknown, "0", "0", nullptr, 0, false},
      {kNops, "1", "0", nullptr, 0, false},
  };
  int seq = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << int(&c - cases));
    OpenPair();
    ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(20, "test_A", &log)));
    ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(21, "test_Refused", &log2)));
    ASSERT_TRUE(client->RegisterMessage(new FailingReadMsg));
    log2.onProcess = [](const std::string &) { return false; };
    Set("net_dumptest", c.dumptest);
    Set("net_paranoid", c.paranoid);

    const Bytes datagram = BuildDatagram(++seq, 0, 0, 0, [&c](bf_write &w) {
      WriteText(w, 20, "one");
      WriteText(w, 20, "two");
      switch (c.third) {
      case kUnknown:
        w.WriteUBitLong(40, NETMSG_TYPE_BITS);
        break;
      case kUnreadable:
        FailingReadMsg().WriteToBuffer(w);
        break;
      case kRefused:
        WriteText(w, 21, "no");
        break;
      case kNops:
        for (int i = 0; i < 300; ++i)
          w.WriteUBitLong(net_NOP, NETMSG_TYPE_BITS);
        break;
      }
    });
    testing::internal::CaptureStdout();
    Deliver(client, datagram);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(clientHandler.Count("packetend"), c.third == kNops ? 1 : 0);

    if (!c.reason) {
      EXPECT_EQ(out.find("Dumping messages"), std::string::npos) << out;
    } else {
      const size_t at = out.find(std::string(c.reason) + "\n Dumping");
      ASSERT_NE(at, std::string::npos) << out;
      const std::string dump = out.substr(at);
      // Header: two sequence numbers, flags and the reliable state, no checksum.
      const std::string expectedStart =
          Format("%s\n Dumping messages for channel test(127.0.0.1:27015) 0x%p\n"
                 "Header bits 80, flags == %d\n%d messages\n0 -----------------------\n"
                 "test_A: type( 20 ) group ( %d ) size ( %d bytes ), startbit 86 end bit 118\n"
                 "   test_A: \"one\"\nRAW(test_A) start\n",
                 c.reason, static_cast<void *>(static_cast<INetChannel *>(client)), datagram[8], c.records,
                 NET_GROUP_STRINGCMD, int(sizeof(TestTextMsg)));
      EXPECT_EQ(dump.substr(0, expectedStart.size()), expectedStart);
      EXPECT_NE(dump.find("\"two\"\nRAW(test_A) start\n"), std::string::npos);
      EXPECT_NE(dump.find("test_A: type( 20 ) group ( 12 ) size ( " + std::to_string(sizeof(TestTextMsg)) +
                          " bytes ), startbit 124 end bit 156\n"),
                std::string::npos)
          << dump;
      EXPECT_EQ(dump.find("---> DIDN'T FINISH PARSING test_Fail\n") != std::string::npos, c.unfinished);
      EXPECT_EQ(dump.find(" net_NOP Control message\n") != std::string::npos, c.third == kNops);
      EXPECT_NE(dump.find(Format("%d -----------------------\n", c.records - 1)), std::string::npos);
      EXPECT_EQ(dump.find(Format("%d -----------------------\n", c.records)), std::string::npos);
      const std::string raw = "Raw\n" + NetHexDumpText("PKT", datagram);
      ASSERT_GE(dump.size(), raw.size());
      EXPECT_EQ(dump.substr(dump.size() - raw.size()), raw) << "the whole payload";
    }
    // A request is used up by the packet that reaches its end, printed or not.
    EXPECT_EQ(g_pCVar->FindVar("net_dumptest")->GetInt(), 0);
    server->Shutdown(nullptr);
    client->Shutdown(nullptr);
    server = client = nullptr;
    clientHandler.events.clear();
  }
}

TEST_F(NetDiagChan, DumpRecordsControlMessagesWithTheirText) {
  OpenPair();
  Set("net_dumptest", "1");
  const Bytes datagram = BuildDatagram(1, 0, 0, 0, [](bf_write &w) {
    w.WriteUBitLong(net_File, NETMSG_TYPE_BITS);
    w.WriteUBitLong(7, 32);
    w.WriteString("maps/x.bsp");
    w.WriteOneBit(0);
    w.WriteOneBit(0);
    w.WriteUBitLong(net_Disconnect, NETMSG_TYPE_BITS);
    w.WriteString("bye");
  });
  Deliver(client, datagram);
  EXPECT_TRUE(clientHandler.Has("closing:bye"));
  const int count = NET_DumpRecordCount();
  ASSERT_EQ(count, 2);
  struct Expected {
    const char *name;
    const char *text;
    int type;
    int startbit;
  };
  const Expected expected[] = {{"net_File", "maps/x.bsp", net_File, 86},
                               {"net_Disconnect", "bye", net_Disconnect, 86 + 32 + 88 + 2 + 6}};
  for (int i = 0; i < count; ++i) {
    const NetMessageRecord_t *rec = NET_DumpRecord(i);
    EXPECT_EQ(rec->msg, nullptr);
    EXPECT_STREQ(rec->name, expected[i].name);
    EXPECT_STREQ(rec->text, expected[i].text);
    EXPECT_EQ(rec->type, expected[i].type);
    EXPECT_EQ(rec->startbit, expected[i].startbit);
    EXPECT_EQ(rec->endbit, -1);
  }
  // The disconnect ends the packet before its end: no dump was asked for yet.
  EXPECT_EQ(g_pCVar->FindVar("net_dumptest")->GetInt(), 1);
}

std::string ChannelBlock(INetChannel *chan, const char *pOnline, const char *pReliable) {
  return Format("NetChannel '%s':\n- remote IP: %s\n- online: %s\n- reliable: %s\n", chan->GetName(),
                chan->GetAddress(), pOnline, pReliable) +
         Format("- latency: %.1f, loss %.2f\n- packets: in %.1f/s, out %.1f/s\n- choke: in %.2f, out %.2f\n",
                chan->GetAvgLatency(FLOW_OUTGOING), chan->GetAvgLoss(FLOW_INCOMING),
                chan->GetAvgPackets(FLOW_INCOMING), chan->GetAvgPackets(FLOW_OUTGOING),
                chan->GetAvgChoke(FLOW_INCOMING), chan->GetAvgChoke(FLOW_OUTGOING)) +
         Format("- flow: in %.1f, out %.1f kB/s\n- total: in %.1f, out %.1f MB\n\n",
                chan->GetAvgData(FLOW_INCOMING) / 1024.0f, chan->GetAvgData(FLOW_OUTGOING) / 1024.0f,
                chan->GetTotalData(FLOW_INCOMING) / 1048576.0f,
                chan->GetTotalData(FLOW_OUTGOING) / 1048576.0f);
}

TEST_F(NetDiagChan, StatusCommandsListTheLiveChannels) {
  OpenPair();
  // The server sends four datagrams for each one the client sends back;
  // each answer acknowledges a datagram sent a step earlier.
  for (int i = 1; i <= 40; ++i) {
    AdvanceTime(0.05);
    if (i % 4 == 0)
      Deliver(server, Send(client));
    Deliver(client, Send(server));
  }
  ASSERT_GT(server->GetAvgPackets(FLOW_OUTGOING), 2.0f * server->GetAvgPackets(FLOW_INCOMING));
  ASSERT_GT(client->GetAvgPackets(FLOW_INCOMING), 2.0f * client->GetAvgPackets(FLOW_OUTGOING));
  ASSERT_GT(server->GetAvgLatency(FLOW_OUTGOING), 0.0f);
  server->SendNetMsg(*std::make_unique<TestTextMsg>(20, "test_A", nullptr, "queued"), true);
  AdvanceTime(63.0);

  EXPECT_EQ(RunNetCommand("net_channels"),
            ChannelBlock(server, "01:05", "pending data") + ChannelBlock(client, "01:05", "available"));

  float latency[MAX_FLOWS] = {}, loss[MAX_FLOWS] = {}, packets[MAX_FLOWS] = {}, data[MAX_FLOWS] = {};
  for (CNetChan *chan : {server, client}) {
    for (int flow = 0; flow < MAX_FLOWS; ++flow) {
      latency[flow] += chan->GetAvgLatency(flow);
      loss[flow] += chan->GetAvgLoss(flow);
      packets[flow] += chan->GetAvgPackets(flow);
      data[flow] += chan->GetAvgData(flow);
    }
  }
  const std::string expected =
      Format("Net status for host %s:\n- Config: Singleplayer, listen, 2 connections\n"
             "- Ports: cl0 0, sv1 0, gtv2 0, 3 total.\n",
             NET_LocalAddress().ToString(true)) +
      Format("- Latency: avg out %.2fs, in %.2fs\n- Loss:    avg out %.1f, in %.1f\n", latency[0] / 2,
             latency[1] / 2, loss[0] / 2, loss[1] / 2) +
      Format("- Packets: net total out  %.1f/s, in %.1f/s\n           per client out %.1f/s, in %.1f/s\n",
             packets[0], packets[1], packets[0] / 2, packets[1] / 2) +
      Format("- Data:    net total out  %.1f, in %.1f kB/s\n           per client out %.1f, in %.1f kB/s\n",
             data[0] / 1024, data[1] / 1024, data[0] / 1024 / 2, data[1] / 1024 / 2);
  EXPECT_EQ(RunNetCommand("net_status"), expected);

  // A shut-down channel leaves the list.
  server->Shutdown(nullptr);
  server = nullptr;
  EXPECT_EQ(RunNetCommand("net_channels"), ChannelBlock(client, "01:05", "available"));
  client->Shutdown(nullptr);
  client = nullptr;
  EXPECT_EQ(RunNetCommand("net_channels"), "No active net channels.\n");
}

} // namespace
