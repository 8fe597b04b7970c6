// The queued packet sender: send-time order, the queue limit, entries
// without a destination, per-channel questions, and the thread itself.
#include "net_test_driver.h"

#include <unistd.h>

namespace {

uint32 s_unNow = 0;
uint32 TestClock() { return s_unNow; }

sockaddr_in Destination(uint16 port) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(0x7f000001);
  sin.sin_port = htons(port);
  return sin;
}

class QueuedSender : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    s_unNow = 1000;
    m_pSent = RecordSends(false);
  }
  void Queue(INetSocketChannel *chan, const char *text, uint32 delay, uint16 port = 27005) {
    const sockaddr_in to = Destination(port);
    m_Sender.QueuePacket(chan, 1, reinterpret_cast<const unsigned char *>(text), int(strlen(text)),
                         reinterpret_cast<const sockaddr *>(&to), sizeof(to), delay);
  }
  std::string Sent() {
    std::string out;
    for (const Bytes &b : m_pSent->m_Sent)
      out += std::string(b.begin(), b.end()) + ";";
    return out;
  }
  CQueuedPacketSender m_Sender{TestClock};
  RecordingSocketMgr *m_pSent = nullptr;
};

TEST_F(QueuedSender, EntriesLeaveInSendTimeOrder) {
  Queue(nullptr, "200", 200);
  Queue(nullptr, "100", 100);
  Queue(nullptr, "300", 300);
  Queue(nullptr, "100b", 100); // same millisecond: arrival order
  s_unNow = 1099;
  EXPECT_EQ(m_Sender.SendDuePackets(), 1u); // wakes when the first is due
  EXPECT_EQ(Sent(), "");
  s_unNow = 1100;
  EXPECT_EQ(m_Sender.SendDuePackets(), 50u); // the next is 100 ms away: the idle wait caps it
  EXPECT_EQ(Sent(), "100;100b;");
  s_unNow = 1300;
  m_Sender.SendDuePackets();
  EXPECT_EQ(Sent(), "100;100b;200;300;");
  EXPECT_EQ(m_Sender.QueuedCount(), 0);
}

TEST_F(QueuedSender, QueueHoldsAtMost1024AndWarnsFourTimes) {
  for (int i = 0; i < CQueuedPacketSender::MAX_QUEUED_PACKETS; ++i)
    Queue(nullptr, "x", 10);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 6; ++i)
    Queue(nullptr, "y", 10);
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(m_Sender.QueuedCount(), 1024);
  int warnings = 0;
  for (size_t at = printed.find("num queued packets >= nMaxQueuedPackets"); at != std::string::npos;
       at = printed.find("num queued packets >= nMaxQueuedPackets", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 4);
}

TEST_F(QueuedSender, EntryWithoutPortIsDroppedUnsent) {
  Queue(nullptr, "nowhere", 0, 0);
  Queue(nullptr, "somewhere", 0);
  m_Sender.SendDuePackets();
  EXPECT_EQ(Sent(), "somewhere;");
  EXPECT_EQ(m_Sender.QueuedCount(), 0);
}

TEST_F(QueuedSender, ChannelHasQueuedPacketsUntilTheLastIsSent) {
  NetTestChannel a(NS_SERVER, TestAddress(1)), b(NS_SERVER, TestAddress(2));
  Queue(&a, "a1", 10);
  Queue(&a, "a2", 20);
  Queue(&b, "b1", 30);
  EXPECT_TRUE(m_Sender.HasQueuedPackets(&a));
  s_unNow = 1010;
  m_Sender.SendDuePackets();
  EXPECT_TRUE(m_Sender.HasQueuedPackets(&a));
  s_unNow = 1020;
  m_Sender.SendDuePackets();
  EXPECT_FALSE(m_Sender.HasQueuedPackets(&a));
  m_Sender.ClearQueuedPacketsForChannel(&b);
  EXPECT_FALSE(m_Sender.HasQueuedPackets(&b));
  EXPECT_EQ(m_Sender.QueuedCount(), 0);
}

TEST_F(QueuedSender, ThreadSendsOverTheSocket) {
  g_pPlexoSocketMgr = m_pSavedMgr; // real sends from the thread
  const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sin = Destination(0);
  ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr *>(&sin), sizeof(sin)), 0);
  socklen_t len = sizeof(sin);
  getsockname(receiver, reinterpret_cast<sockaddr *>(&sin), &len);
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);

  CQueuedPacketSender thread;
  ASSERT_TRUE(thread.Setup());
  EXPECT_TRUE(thread.IsRunning());
  thread.QueuePacket(nullptr, sender, reinterpret_cast<const unsigned char *>("paced"), 5,
                     reinterpret_cast<const sockaddr *>(&sin), sizeof(sin), 0);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(receiver, &readable);
  timeval guard{5, 0};
  ASSERT_EQ(select(receiver + 1, &readable, nullptr, nullptr, &guard), 1);
  char got[16] = {};
  EXPECT_EQ(recv(receiver, got, sizeof(got), 0), 5);
  EXPECT_STREQ(got, "paced");
  thread.Shutdown();
  EXPECT_FALSE(thread.IsRunning());
  close(sender);
  close(receiver);
}

TEST_F(QueuedSender, SwitchTurnsTheThreadOff) {
  CommandLine()->CreateCmdLine("test -NoQueuedPacketThread");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  NET_InitQueuedPacketSender();
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Found -NoQueuedPacketThread, so no queued packet thread will be created."),
            std::string::npos);
  EXPECT_FALSE(g_pQueuedPacketSender->IsRunning());

  CommandLine()->CreateCmdLine("test");
  NET_InitQueuedPacketSender();
  EXPECT_TRUE(g_pQueuedPacketSender->IsRunning());
  // NET_Shutdown (the fixture's) stops it.
}

} // namespace
