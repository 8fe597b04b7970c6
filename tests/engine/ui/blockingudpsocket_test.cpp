// The blocking UDP socket over loopback: a datagram and its sender arrive
// whole and terminated, a waiting read times out, and a datagram that does
// not fit with its terminator is refused.
#include "ui/blockingudpsocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

netadr_t Loopback(int nPort) {
  netadr_t adr;
  adr.SetType(NA_IP);
  adr.SetIP(127, 0, 0, 1);
  adr.SetPort(uint16(nPort));
  return adr;
}

// Nothing waits for real time here: a wait either finds a datagram that
// loopback has already delivered or is asked for no time at all.
constexpr float kDeliveredGuard = 2.0f;

TEST(BlockingUDPSocket, ADatagramArrivesWithItsSenderAndATerminator) {
  CBlockingUDPSocket sender, receiver;
  ASSERT_TRUE(sender.IsValid());
  ASSERT_TRUE(receiver.IsValid());
  ASSERT_GT(receiver.GetLocalPort(), 0);

  EXPECT_FALSE(receiver.WaitForMessage(0.0f));
  const char text[] = "stats reply";
  ASSERT_TRUE(sender.SendSocketMessage(Loopback(receiver.GetLocalPort()),
                                       reinterpret_cast<const unsigned char *>(text), int(strlen(text))));
  ASSERT_TRUE(receiver.WaitForMessage(kDeliveredGuard));

  unsigned char buffer[64];
  memset(buffer, 0xAB, sizeof(buffer));
  netadr_t from;
  ASSERT_EQ(receiver.ReceiveSocketMessage(&from, buffer, int(sizeof(buffer))), int(strlen(text)));
  EXPECT_STREQ(reinterpret_cast<const char *>(buffer), text);
  EXPECT_EQ(from.GetPort(), sender.GetLocalPort());
  EXPECT_EQ(from.GetIPHostByteOrder(), 0x7f000001u);
  EXPECT_FALSE(receiver.WaitForMessage(0.0f)) << "one datagram, read once";
}

TEST(BlockingUDPSocket, TheTerminatorMustFitBesideTheDatagram) {
  CBlockingUDPSocket sender, receiver;
  const unsigned char seven[] = "1234567";
  struct Case {
    int nLength, nBufferSize, nExpected;
  } cases[] = {{7, 8, 7}, {7, 7, 0}, {3, 8, 3}};
  for (const Case &c : cases) {
    ASSERT_TRUE(sender.SendSocketMessage(Loopback(receiver.GetLocalPort()), seven, c.nLength));
    ASSERT_TRUE(receiver.WaitForMessage(kDeliveredGuard));
    unsigned char buffer[8];
    memset(buffer, 0xAB, sizeof(buffer));
    netadr_t from = Loopback(1);
    EXPECT_EQ(receiver.ReceiveSocketMessage(&from, buffer, c.nBufferSize), c.nExpected) << c.nBufferSize;
    EXPECT_EQ(buffer[c.nExpected], 0) << "terminated, even when refused";
    if (!c.nExpected)
      EXPECT_FALSE(from.IsValid()) << "a refused datagram names no sender";
  }
}

} // namespace
