// Temporary entities written for a client: at most 255, ordered by class,
// each with its fire delay; a single-player server writes each in full.
#include "baseserver_test_util.h"

#include "engine/networktables/dt_test_util.h"
#include "networktables/dt_delta.h"

#include "net/netmessages_svc.h"
#include "server/eventinfo.h"
#include "server/framesnapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ReadEvent {
  int delay = -1000; // none: -1000
  int classID = 0;
  int data = 0;
};

class TempEntitiesTest : public BaseServerTest {
protected:
  void SetUp() override {
    BaseServerTest::SetUp();
    server.SetMaxClients(1); // single player: raw data bits
    server.m_nServerClassBits = 9;
    testing::internal::CaptureStdout();
    pClient = static_cast<CBaseClient *>(server.CreateFakeClient("Viewer"));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(pClient, nullptr);
  }

  void TearDown() override {
    if (pSnapshot)
      pSnapshot->ReleaseReference();
    BaseServerTest::TearDown();
  }

  // A fresh snapshot owning n events; event i has class classOf(i), one
  // data byte i & 0xFF and the delay.
  void MakeEvents(int n, int (*classOf)(int), float delay = 0.0f) {
    if (pSnapshot)
      pSnapshot->ReleaseReference();
    pSnapshot = framesnapshotmanager.NewEmptySnapshot(1, 0);
    CEventInfo *pEvents = new CEventInfo[size_t(n > 0 ? n : 1)];
    for (int i = 0; i < n; ++i) {
      uint8 *pData = new uint8[1];
      pData[0] = uint8(i);
      pEvents[i].classID = classOf(i);
      pEvents[i].fire_delay = delay;
      pEvents[i].bits = 8;
      pEvents[i].pData = pData;
    }
    pSnapshot->m_pTickEvents = pEvents;
    pSnapshot->m_nTickEvents = n;
  }

  // Writes and reads back the message: the events as the client would see them.
  std::vector<ReadEvent> Write(int nMax, int *pBits = nullptr) {
    alignas(4) static unsigned char buffer[100000];
    bf_write out(buffer, sizeof(buffer));
    server.WriteTempEntities(pClient, pSnapshot, nullptr, out, nMax);
    std::vector<ReadEvent> read;
    if (out.GetNumBitsWritten() == 0)
      return read;
    bf_read in(buffer, sizeof(buffer), out.GetNumBitsWritten());
    EXPECT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), int(svc_TempEntities));
    SVC_TempEntities msg;
    EXPECT_TRUE(msg.ReadFromBuffer(in));
    if (pBits)
      *pBits = msg.m_nLength;
    for (int i = 0; i < msg.m_nNumEntries; ++i) {
      ReadEvent e;
      if (msg.m_DataIn.ReadOneBit())
        e.delay = msg.m_DataIn.ReadSBitLong(8);
      EXPECT_EQ(msg.m_DataIn.ReadOneBit(), 1) << "single player: every event in full";
      e.classID = int(msg.m_DataIn.ReadUBitLong(9));
      e.data = msg.m_DataIn.ReadByte();
      read.push_back(e);
    }
    EXPECT_EQ(msg.m_DataIn.GetNumBitsLeft(), 0);
    return read;
  }

  CBaseClient *pClient = nullptr;
  CFrameSnapshot *pSnapshot = nullptr;
};

TEST_F(TempEntitiesTest, ThreeHundredAreWrittenAsTwoHundredFiftyFive) {
  MakeEvents(300, [](int) { return 7; });
  EXPECT_EQ(Write(300).size(), 255u);
  EXPECT_EQ(Write(1000).size(), 255u);
  EXPECT_EQ(Write(10).size(), 10u);
}

TEST_F(TempEntitiesTest, EventsGoInClassOrderKeepingArrivalOrder) {
  MakeEvents(6, [](int i) { return i % 2 ? 3 : 9; });
  const std::vector<ReadEvent> read = Write(255);
  ASSERT_EQ(read.size(), 6u);
  const int expected[][2] = {{3, 1}, {3, 3}, {3, 5}, {9, 0}, {9, 2}, {9, 4}};
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].classID, expected[i][0]) << i;
    EXPECT_EQ(read[i].data, expected[i][1]) << i;
  }
}

TEST_F(TempEntitiesTest, FireDelaysAreHundredthsTruncated) {
  struct Case {
    float delay;
    int written; // -1000: no delay, one bit
  };
  const Case cases[] = {{0.0f, -1000}, {0.015f, 1}, {0.5f, 50}, {-0.25f, -25}, {5.0f, 127}, {-3.0f, -128}};
  for (const Case &c : cases) {
    MakeEvents(
        1, [](int) { return 1; }, c.delay);
    int nBits = 0;
    const std::vector<ReadEvent> read = Write(255, &nBits);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].delay, c.written) << c.delay;
    EXPECT_EQ(nBits, (c.written == -1000 ? 1 : 9) + 1 + 9 + 8) << c.delay;
  }
}

TEST_F(TempEntitiesTest, NothingIsWrittenWithoutEvents) {
  MakeEvents(0, [](int) { return 1; });
  EXPECT_TRUE(Write(255).empty());
}

// In a game for several players an event of the class just written is a
// delta against it: identical events after the first cost a few bits each.
TEST_F(TempEntitiesTest, InMultiplayerLaterEventsOfAClassAreDeltas) {
  const FixtureGameLibraries &libs = LoadFixtureGameLibraries();
  ASSERT_NE(libs.m_pServer, nullptr);
  ServerClass *pClass = libs.m_pServer->GetAllServerClasses();
  std::vector<SendTable *> tables;
  for (ServerClass *p = pClass; p; p = p->m_pNext)
    tables.push_back(p->m_pTable);
  ASSERT_TRUE(SendTable_Init(tables.data(), int(tables.size())));

  FixtureServerEntity entity{};
  entity.m_iHealth = 75;
  entity.m_flSpeed = 3.5f;
  Q_strncpy(entity.m_szName, "spark", sizeof(entity.m_szName));
  std::vector<uint8> encoded(4096);
  bf_write out(encoded.data(), int(encoded.size()));
  CUtlVector<ProxyRecipients> recipients;
  recipients.SetCount(pClass->m_pTable->m_pPrecalc->GetNumDataTableProxies());
  ASSERT_TRUE(SendTable_Encode(pClass->m_pTable, &entity, &out, 1, &recipients, false));

  server.SetMaxClients(4);
  auto bitsFor = [&](int n) {
    MakeEvents(n, [](int) { return 1; });
    for (int i = 0; i < n; ++i) {
      CEventInfo &e = pSnapshot->m_pTickEvents[i];
      delete[] e.pData;
      uint8 *pData = new uint8[encoded.size()];
      memcpy(pData, encoded.data(), encoded.size());
      e.pSendTable = pClass->m_pTable;
      e.bits = out.GetNumBitsWritten();
      e.pData = pData;
    }
    alignas(4) static unsigned char buffer[100000];
    bf_write message(buffer, sizeof(buffer));
    server.WriteTempEntities(pClient, pSnapshot, nullptr, message, 255);
    return message.GetNumBitsWritten();
  };
  const int one = bitsFor(1), two = bitsFor(2), three = bitsFor(3);
  const int full = one - (NETMSG_TYPE_BITS + 8 + 17); // the message head
  const int delta = two - one;
  EXPECT_GT(full, 40) << "the first event carries its properties";
  EXPECT_LT(delta, 24) << "an unchanged event is a delta without properties";
  EXPECT_EQ(three - two, delta);
  SendTable_Term();
}

} // namespace
