// The receive pump over real UDP on 127.0.0.1 and over the loopback
// queues, with the loss, drop and lag simulation.
#include "net_test_driver.h"

namespace {

class NetReceive : public NetTest {
protected:
  netadr_t Slot(int sock) { return TestAddress(uint16(NET_GetUDPPort(sock))); }

  // Pumps the slot until nothing more is waiting on its socket.
  void Pump(int sock, NetTestHandler *handler, int expectDatagrams) {
    for (int i = 0; i < expectDatagrams; ++i)
      ASSERT_TRUE(WaitReadable(sock)) << "datagram " << i;
    testing::internal::CaptureStdout();
    NET_ProcessSocket(sock, handler);
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(NetReceive, SlotsExchangeDatagramsOverUdp) {
  StartMultiplayer();
  ASSERT_NE(NET_GetUDPPort(NS_SERVER), 0);
  ASSERT_NE(NET_GetUDPPort(NS_CLIENT), 0);
  ASSERT_NE(NET_GetUDPPort(NS_SERVER), NET_GetUDPPort(NS_CLIENT));

  NetTestHandler server;
  NET_OutOfBandPrintf(NS_CLIENT, Slot(NS_SERVER), "hello");
  Pump(NS_SERVER, &server, 1);
  ASSERT_EQ(server.m_Received.size(), 1u);
  EXPECT_EQ(server.m_Received[0], Concat(Int32LE(-1), Bytes{'h', 'e', 'l', 'l', 'o', 0}));
  EXPECT_TRUE(server.m_From[0].CompareAdr(Slot(NS_CLIENT)));

  // A channel datagram goes to the channel of its sender, not the handler.
  NetTestChannel chan(NS_CLIENT, Slot(NS_SERVER));
  NET_AddNetChannel(&chan);
  NetTestHandler client;
  const Bytes datagram = ChannelPayload(NoiseBytes(100));
  NET_SendPacket(nullptr, NS_SERVER, Slot(NS_CLIENT), datagram.data(), int(datagram.size()));
  Pump(NS_CLIENT, &client, 1);
  EXPECT_TRUE(client.m_Received.empty());
  ASSERT_EQ(chan.m_Received.size(), 1u);
  EXPECT_EQ(chan.m_Received[0], datagram);
  NET_CloseNetChannel(&chan, false);
  EXPECT_EQ(NET_FindNetChannel(NS_CLIENT, Slot(NS_SERVER)), nullptr);
}

TEST_F(NetReceive, SplitAndCompressedDatagramsArriveOnceWhole) {
  StartMultiplayer();
  NetTestChannel chan(NS_SERVER, Slot(NS_CLIENT));
  NET_AddNetChannel(&chan);
  NetTestHandler handler;

  const Bytes big = ChannelPayload(NoiseBytes(2496));
  EXPECT_EQ(NET_SendPacket(nullptr, NS_CLIENT, Slot(NS_SERVER), big.data(), int(big.size())), 2500);
  Pump(NS_SERVER, &handler, 1);
  for (int i = 0; i < 3 && chan.m_Received.empty(); ++i)
    Pump(NS_SERVER, &handler, 1); // the pieces may trickle in
  ASSERT_EQ(chan.m_Received.size(), 1u);
  EXPECT_EQ(chan.m_Received[0], big);

  const Bytes text = ChannelPayload(PatternBytes(4996));
  NET_SendPacket(nullptr, NS_CLIENT, Slot(NS_SERVER), text.data(), int(text.size()), nullptr, true);
  Pump(NS_SERVER, &handler, 1);
  ASSERT_EQ(chan.m_Received.size(), 2u);
  EXPECT_EQ(chan.m_Received[1], text);
  EXPECT_TRUE(handler.m_Received.empty());
  NET_CloseNetChannel(&chan, false);
}

TEST_F(NetReceive, SinglePlayerTrafficUsesTheLoopbackQueues) {
  NetTestHandler server, client;
  // Up to 2048 bytes a loopback block keeps the payload itself, beyond
  // that in a buffer of its own.
  const int sizes[] = {5, 2048, 2049, 3000, NET_MAX_PAYLOAD};
  for (int size : sizes) {
    const Bytes payload = Concat(Int32LE(-1), NoiseBytes(size - 4, uint32(size)));
    NET_SendPacket(nullptr, NS_CLIENT, TestAddress(27015), payload.data(), int(payload.size()));
  }
  NET_ProcessSocket(NS_SERVER, &server);
  NET_ProcessSocket(NS_CLIENT, &client); // nothing was sent to the client
  ASSERT_EQ(server.m_Received.size(), 5u);
  EXPECT_TRUE(client.m_Received.empty());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(server.m_Received[i].size(), size_t(sizes[i]));
    EXPECT_TRUE(server.m_From[i].IsLoopback());
  }

  testing::internal::CaptureStdout();
  const Bytes tooBig(NET_MAX_PAYLOAD + 1, 0xFF);
  NET_SendPacket(nullptr, NS_SERVER, TestAddress(27005), tooBig.data(), int(tooBig.size()));
  testing::internal::GetCapturedStdout();
  NET_ProcessSocket(NS_CLIENT, &client);
  EXPECT_TRUE(client.m_Received.empty());
}

TEST_F(NetReceive, FakeLossDropsEveryThirdPacket) {
  Set("net_fakeloss", "-3");
  NetTestHandler server;
  for (int i = 0; i < 9; ++i) {
    const Bytes payload = Concat(Int32LE(-1), Bytes{uint8('0' + i), 0});
    NET_SendPacket(nullptr, NS_CLIENT, TestAddress(27015), payload.data(), int(payload.size()));
  }
  // A dropped packet ends the frame's pump; the rest wait for the next frames.
  for (int frame = 0; frame < 4; ++frame)
    NET_ProcessSocket(NS_SERVER, &server);
  std::string arrived;
  for (const Bytes &b : server.m_Received)
    arrived += char(b[4]);
  EXPECT_EQ(arrived, "013467");
}

TEST_F(NetReceive, DropPacketsDropsTheNextClientPackets) {
  Set("net_droppackets", "2");
  NetTestHandler client;
  for (int i = 0; i < 3; ++i) {
    const Bytes payload = Concat(Int32LE(-1), Bytes{uint8('a' + i), 0});
    NET_SendPacket(nullptr, NS_SERVER, TestAddress(27005), payload.data(), int(payload.size()));
  }
  for (int frame = 0; frame < 3; ++frame)
    NET_ProcessSocket(NS_CLIENT, &client);
  ASSERT_EQ(client.m_Received.size(), 1u);
  EXPECT_EQ(client.m_Received[0][4], 'c');
  EXPECT_EQ(g_pCVar->FindVar("net_droppackets")->GetInt(), 0);
}

TEST_F(NetReceive, FakeLagGrowsToItsValueAndHoldsPacketsBack) {
  Set("net_fakelag", "100");
  NetTestHandler server;
  for (int step = 1; step <= 5; ++step) {
    AdvanceTime(0.1);
    NET_ProcessSocket(NS_SERVER, &server);
    EXPECT_FLOAT_EQ(NET_GetFakeLag(), 20.0f * float(step));
  }

  const Bytes payload = Concat(Int32LE(-1), Bytes{'x', 0});
  NET_SendPacket(nullptr, NS_CLIENT, TestAddress(27015), payload.data(), int(payload.size()));
  NET_ProcessSocket(NS_SERVER, &server);
  EXPECT_TRUE(server.m_Received.empty());
  AdvanceTime(0.09);
  NET_ProcessSocket(NS_SERVER, &server);
  EXPECT_TRUE(server.m_Received.empty());
  AdvanceTime(0.02);
  NET_ProcessSocket(NS_SERVER, &server);
  ASSERT_EQ(server.m_Received.size(), 1u);
  EXPECT_EQ(server.m_Received[0], payload);

  // Back to 0: held packets are let go at once.
  Set("net_fakelag", "0");
  for (int step = 0; step < 5; ++step) {
    AdvanceTime(0.1);
    NET_ProcessSocket(NS_SERVER, &server);
  }
  EXPECT_FLOAT_EQ(NET_GetFakeLag(), 0.0f);
  NET_SendPacket(nullptr, NS_CLIENT, TestAddress(27015), payload.data(), int(payload.size()));
  NET_ProcessSocket(NS_SERVER, &server);
  EXPECT_EQ(server.m_Received.size(), 2u);
}

} // namespace
