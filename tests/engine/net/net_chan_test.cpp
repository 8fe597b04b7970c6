// The network channel's datagrams: header, sequencing, checksum, flow
// records, rate and time-out settings, and the dispatch of messages.
#include "net_chan_test_util.h"

namespace {

using NetChan = NetChanTest;

TEST_F(NetChan, FirstDatagramCarriesSequenceOneAndIsAccepted) {
  for (const bool multiplayer : {false, true}) {
    SCOPED_TRACE(multiplayer ? "multiplayer" : "single-player");
    g_Net.bMultiplayer = multiplayer;
    OpenPair();
    const Bytes first = Send(server);
    const DecodedDatagram d = decoder.Decode(first, multiplayer);
    EXPECT_EQ(d.seq, 1);
    EXPECT_EQ(d.ack, 0);
    EXPECT_GE(first.size(), 16u);
    EXPECT_EQ(d.flags & ~0xE0, 0); // no reliable data, no choke: only the pad count
    const int pad = d.flags >> 5;
    EXPECT_EQ(first.back() >> (8 - pad), (1 << pad) - 1) << "the pad count's one-bits fill the last byte";

    Deliver(client, first);
    EXPECT_TRUE(clientHandler.Has("packetstart:1:0"));
    EXPECT_TRUE(clientHandler.Has("packetend"));
    EXPECT_EQ(client->GetSequenceNr(FLOW_INCOMING), 1);
    EXPECT_EQ(decoder.Decode(Send(client), multiplayer).ack, 1);

    server->Shutdown(nullptr);
    client->Shutdown(nullptr);
    server = client = nullptr;
    clientHandler.events.clear();
  }
}

TEST_F(NetChan, ChecksumRejectsAnyFlippedByteInMultiplayer) {
  UseMultiplayerFraming();
  OpenPair();
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "test_Text", nullptr, "hello"), true);
  const Bytes good = Send(server);
  for (const size_t at : {size_t(11), size_t(12), good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(at);
    Bytes bad = good;
    bad[at] ^= 0x40;
    testing::internal::CaptureStdout();
    Deliver(client, bad);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("corrupted packet 1 at 0"), std::string::npos);
    EXPECT_EQ(clientHandler.Count("packetstart"), 0);
    EXPECT_EQ(client->GetSequenceNr(FLOW_INCOMING), 0);
  }
  Deliver(client, good);
  EXPECT_EQ(client->GetSequenceNr(FLOW_INCOMING), 1);
}

TEST_F(NetChan, DuplicateOldAndOtherPortDatagramsAreIgnored) {
  OpenPair();
  const Bytes first = Send(server);
  const Bytes second = Send(server);
  Deliver(client, second);
  Deliver(client, second); // duplicate
  Deliver(client, first);  // out of order
  EXPECT_EQ(clientHandler.Count("packetstart"), 1);

  // The same host on another port is someone else.
  const Bytes third = Send(server);
  m_Packet = third;
  recvpacket_t packet;
  packet.from = TestAddress(27016);
  packet.data = m_Packet.data();
  packet.size = packet.wiresize = int(third.size());
  packet.message.StartReading(packet.data, packet.size);
  client->ProcessPacket(&packet, true);
  EXPECT_EQ(client->GetSequenceNr(FLOW_INCOMING), 2);
}

TEST_F(NetChan, GapWithChokeMarksChokedAndDroppedFrames) {
  OpenPair();
  Deliver(client, BuildDatagram(5, 0, 0, 0));
  Deliver(client, BuildDatagram(9, 0, 0, 2));
  EXPECT_EQ(client->GetDropNumber(), 1);

  struct Case {
    int frame;
    bool valid;
    int choke;
    bool dropped;
  } const cases[] = {{6, false, 0, false}, {7, false, 0, true}, {8, false, 1, false}, {9, true, 2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame);
    int latency = -1, choke = -1;
    client->GetPacketResponseLatency(FLOW_INCOMING, c.frame, &latency, &choke);
    EXPECT_EQ(client->IsValidPacket(FLOW_INCOMING, c.frame), c.valid);
    EXPECT_EQ(choke, c.choke);
    EXPECT_EQ(latency == 9999, c.dropped);
  }
  client->GetPacketResponseLatency(FLOW_INCOMING, 9, nullptr, nullptr); // null outputs are skipped
}

TEST_F(NetChan, TimeoutLimits) {
  OpenPair();
  struct Case {
    float seconds;
    bool exact;
    float stored;
  } const cases[] = {{2.0f, false, 4.0f}, {0.0f, false, -1.0f}, {-3.0f, false, -1.0f}, {5000.0f, false, 3600.0f},
                     {30.0f, false, 30.0f}, {2.0f, true, 2.0f},   {0.0f, true, 0.0f}};
  for (const Case &c : cases) {
    client->SetTimeout(c.seconds, c.exact);
    EXPECT_EQ(client->GetTimeoutSeconds(), c.stored) << c.seconds << (c.exact ? " exact" : "");
  }

  client->SetTimeout(0.0f);
  AdvanceTime(5000.0);
  EXPECT_FALSE(client->IsTimedOut()) << "-1 never times out";
  EXPECT_FALSE(client->IsTimingOut());
  client->SetTimeout(2.0f);
  EXPECT_TRUE(client->IsTimedOut());
  Deliver(client, BuildDatagram(1, 0, 0, 0));
  AdvanceTime(3.0);
  EXPECT_FALSE(client->IsTimedOut());
  EXPECT_FALSE(client->IsTimingOut());
  AdvanceTime(1.5);
  EXPECT_TRUE(client->IsTimingOut());
  EXPECT_TRUE(client->IsTimedOut());
}

TEST_F(NetChan, RateClampAndWireOverheadPaceSending) {
  OpenPair();
  struct Case {
    float rate;
    int stored;
  } const cases[] = {{500.0f, 1000}, {50000.0f, 30000}, {5000.5f, 5000}, {1000.0f, 1000}};
  for (const Case &c : cases) {
    server->SetDataRate(c.rate);
    EXPECT_EQ(server->GetDataRate(), c.stored) << c.rate;
  }

  Set("net_maxcleartime", "0");
  server->SetDataRate(1000.0f);
  const Bytes sent = Send(server);
  const int wire = int(sent.size()) + 28;
  EXPECT_EQ(server->GetTotalData(FLOW_OUTGOING), wire);
  EXPECT_EQ(server->GetPacketBytes(FLOW_OUTGOING, 1, NET_GROUP_TOTAL), wire);

  // The next datagram may go once wire / rate seconds have passed.
  EXPECT_FALSE(server->CanPacket());
  AdvanceTime(double(wire) / 1000.0 - 0.002);
  EXPECT_FALSE(server->CanPacket());
  AdvanceTime(0.004);
  EXPECT_TRUE(server->CanPacket());

  Deliver(client, sent);
  EXPECT_EQ(client->GetTotalData(FLOW_INCOMING), wire);
  g_pCVar->FindVar("net_maxcleartime")->Revert();
}

TEST_F(NetChan, ChokedCountTravelsWithTheNextDatagram) {
  OpenPair();
  server->SetChoked();
  server->SetChoked();
  const DecodedDatagram d = decoder.Decode(Send(server), false);
  EXPECT_EQ(d.seq, 3);
  EXPECT_EQ(d.flags & 0x10, 0x10);
  EXPECT_EQ(d.choked, 2);
  EXPECT_EQ(decoder.Decode(Send(server), false).flags & 0x10, 0);
}

// Messages of one datagram, in order, from the server's unreliable stream.
struct DispatchCase {
  const char *label;
  std::vector<std::pair<int, std::string>> messages; // type, text; type 15 is written bare
  const char *blockmsg;
  std::vector<std::string> processed;
  bool packetEnd;
};

TEST_F(NetChan, DispatchStopsAtUnknownTypesAndSkipsBlockedMessages) {
  const DispatchCase cases[] = {
      {"all processed", {{5, "a"}, {6, "b"}, {5, "c"}}, "0", {"a", "b", "c"}, true},
      {"unregistered type ends the packet", {{5, "a"}, {15, ""}, {5, "b"}}, "0", {"a"}, false},
      {"blocked message is read, not processed", {{6, "x"}, {5, "a"}}, "test_Other", {"a"}, true},
      {"1 blocks everything", {{6, "x"}, {5, "a"}}, "1", {}, true},
  };
  for (const DispatchCase &c : cases) {
    SCOPED_TRACE(c.label);
    OpenPair();
    log = TestMsgLog();
    ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(5, "test_Text", &log)));
    ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(6, "test_Other", &log)));
    Set("net_blockmsg", c.blockmsg);
    for (const auto &[type, text] : c.messages) {
      if (type == 15) {
        std::vector<unsigned char> raw(4);
        bf_write bits(raw.data(), int(raw.size()));
        bits.WriteUBitLong(15, 6);
        ASSERT_TRUE(server->SendData(bits, false));
      } else {
        TestTextMsg msg(type, "", nullptr, text);
        msg.SetReliable(false);
        ASSERT_TRUE(server->SendNetMsg(msg));
      }
    }
    testing::internal::CaptureStdout();
    Deliver(client, Send(server));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.received, c.processed);
    EXPECT_EQ(clientHandler.Has("packetend"), c.packetEnd);
    server->Shutdown(nullptr);
    client->Shutdown(nullptr);
    server = client = nullptr;
    EXPECT_EQ(log.destroyed, 2) << "registered messages go with the channel";
    clientHandler.events.clear();
  }
}

TEST_F(NetChan, RegisteringATypeTwiceKeepsTheFirst) {
  OpenPair();
  TestMsgLog &first = log, &second = log2;
  EXPECT_TRUE(client->RegisterMessage(new TestTextMsg(5, "test_Text", &first)));
  auto *duplicate = new TestTextMsg(5, "test_Text", &second);
  EXPECT_FALSE(client->RegisterMessage(duplicate));
  delete duplicate;
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, "a"));
  Deliver(client, Send(server));
  EXPECT_EQ(first.received, std::vector<std::string>{"a"});
  EXPECT_TRUE(second.received.empty());
}

TEST_F(NetChan, ShutdownInsideAHandlerDeletesAfterProcessReturns) {
  OpenPair();
  CNetChan *victim = client;
  log.onProcess = [&](const std::string &) {
    victim->Shutdown("kicked");
    EXPECT_EQ(log.destroyed, 0) << "the channel and its messages live until Process returns";
    return true;
  };
  ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(5, "test_Text", &log)));
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, "a"));
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, "b"));
  const Bytes datagram = Send(server);
  Deliver(client, datagram);
  client = nullptr; // deleted

  EXPECT_EQ(log.received, std::vector<std::string>{"a"}) << "the rest of the packet is not processed";
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_TRUE(clientHandler.Has("closing:kicked"));
  EXPECT_FALSE(clientHandler.Has("packetend"));
  EXPECT_EQ(NET_FindNetChannel(NS_CLIENT, TestAddress(27015)), nullptr);

  // The disconnect it sent names the reason at the other end.
  ASSERT_EQ(capture.sent.count(victim), 1u);
  Deliver(server, capture.sent[victim].back());
  EXPECT_TRUE(serverHandler.Has("closing:kicked"));
}

TEST_F(NetChan, ShutdownFromPacketStartStopsThePacket) {
  OpenPair();
  ASSERT_TRUE(client->RegisterMessage(new TestTextMsg(5, "test_Text", &log)));
  CNetChan *victim = client;
  clientHandler.onPacketStart = [&] { victim->Shutdown("early"); };
  server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, "a"), true);
  Deliver(client, Send(server));
  client = nullptr; // deleted
  EXPECT_TRUE(log.received.empty());
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_TRUE(clientHandler.Has("closing:early"));
  EXPECT_FALSE(clientHandler.Has("packetend"));
}

TEST_F(NetChan, CreateReusesTheLiveChannelOfAnAddressUnlessForcedNew) {
  OpenPair();
  const netadr_t adr = client->GetRemoteAddress();
  TestChanHandler &other = otherHandler;
  INetChannel *again = NET_CreateNetChannel(NS_CLIENT, &adr, "again", &other, false);
  EXPECT_EQ(again, client);
  EXPECT_STREQ(client->GetName(), "again");
  EXPECT_EQ(client->GetMsgHandler(), &other);
  EXPECT_TRUE(other.Has("start"));
}

// Every cut of a good datagram and random datagrams are refused: nothing is
// handed over, and the channel then takes the good datagram whole. Each
// hostile datagram carries a sequence of its own, so that each one reaches
// the reader instead of being dropped as a duplicate.
TEST_F(NetChan, SurvivesRandomAndTruncatedDatagrams) {
  for (const bool multiplayer : {false, true}) {
    SCOPED_TRACE(multiplayer ? "multiplayer" : "single-player");
    g_Net.bMultiplayer = multiplayer;
    OpenPair();
    log = TestMsgLog();
    clientHandler.events.clear();
    client->RegisterMessage(new TestTextMsg(5, "test_Text", &log));
    const std::string text(900, 'r');
    server->SendNetMsg(*std::make_unique<TestTextMsg>(5, "", nullptr, text), true);
    Bytes good = Send(server);
    int seq = 0;
    auto withSequence = [&](Bytes bytes) {
      ++seq;
      for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        bytes[i] = uint8(uint32(seq) >> (8 * i));
      return bytes;
    };

    testing::internal::CaptureStdout();
    for (size_t n = 0; n + 1 < good.size(); n += 7)
      Deliver(client, withSequence(Bytes(good.begin(), good.begin() + long(n))));
    for (uint32 seed = 1; seed < 200; ++seed)
      Deliver(client, withSequence(NoiseBytes(int(seed % 97) + 12, seed)));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.received.empty()) << "nothing of a cut or random datagram is handed over";
    int received = 0, total = 0;
    client->GetStreamProgress(FLOW_INCOMING, &received, &total);
    EXPECT_EQ(total, 0) << "no block is left half-received";
    if (multiplayer) {
      // The checksum refuses each one before its header is believed.
      size_t lines = 0;
      for (size_t at = said.find("corrupted packet"); at != std::string::npos;
           at = said.find("corrupted packet", at + 1))
        ++lines;
      EXPECT_EQ(int(lines), seq);
      EXPECT_EQ(clientHandler.Count("packetstart"), 0);
    } else {
      EXPECT_EQ(clientHandler.Count("packetend"), 0) << "no random datagram was read to its end";
    }

    ASSERT_NE(client, nullptr);
    Deliver(client, withSequence(good));
    EXPECT_EQ(log.received, std::vector<std::string>{text}) << "the channel still takes a good datagram";
    client->Shutdown(nullptr);
    client = nullptr;
    server->Shutdown(nullptr);
    server = nullptr;
  }
}

} // namespace
