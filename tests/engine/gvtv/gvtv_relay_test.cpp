// The relay server's own bookkeeping: which stored frames survive the frame
// on air, its slot limit and password, where each tick's messages go, how a
// stored frame packs them, the shared entity delta cache and the names of
// automatic recordings.
#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtv_demo.h"
#include "gvtv/gvtvserver.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> StoredTicks(CGVTVServer &server) {
  std::vector<int> ticks;
  for (CClientFrame *pFrame = server.GetFirstClientFrame(); pFrame; pFrame = pFrame->m_pNextFrame)
    ticks.push_back(pFrame->m_nTickCount);
  return ticks;
}

void Store(CGVTVServer &server, int nTick) {
  auto *pFrame = new CGVTVFrame;
  pFrame->m_nTickCount = nTick;
  server.AddClientFrame(pFrame);
}

TEST(GVTVRelay, KeepsSixteenSecondsBehindTheFrameOnAir) {
  CGVTVServer server;
  server.m_flTickInterval = 0.015f;
  for (int nTick : {900, 932, 933, 1500, 2000})
    Store(server, nTick);

  // Before the first frame nothing is on air.
  server.UpdateTick();
  EXPECT_EQ(server.GetTick(), 0);
  EXPECT_EQ(server.GetCurrentFrame(), nullptr);

  server.m_nFirstTick = 900;
  server.m_nLastTick = 2000;
  server.UpdateTick();
  EXPECT_EQ(server.GetTick(), 2000);
  ASSERT_NE(server.GetCurrentFrame(), nullptr);
  EXPECT_EQ(server.GetCurrentFrame()->m_nTickCount, 2000);
  // 2000 - 16 / 0.015 = 933.3: the frames before tick 933 go.
  EXPECT_EQ(StoredTicks(server), (std::vector<int>{933, 1500, 2000}));
  // The relay's delta cache follows the frame on air.
  EXPECT_EQ(server.DeltaCache().GetTick(), 2000);
}

TEST(GVTVRelay, SpectatorSlotsAndPassword) {
  CGVTVServer server;
  const struct {
    int nWanted, nSlots;
  } slots[] = {{200, 64}, {64, 64}, {10, 10}, {0, 0}, {-3, 0}};
  for (const auto &c : slots) {
    server.SetMaxClients(c.nWanted);
    EXPECT_EQ(server.GetMaxClients(), c.nSlots) << c.nWanted;
  }

  const struct {
    const char *pValue;
    const char *pPassword;
  } passwords[] = {{"", nullptr}, {"none", nullptr}, {"NoNe", nullptr}, {"secret", "secret"}};
  for (const auto &c : passwords) {
    tv_password.SetValue(c.pValue);
    if (c.pPassword)
      EXPECT_STREQ(server.GetPassword(), c.pPassword) << c.pValue;
    else
      EXPECT_EQ(server.GetPassword(), nullptr) << c.pValue;
  }
  tv_password.SetValue("");
  EXPECT_TRUE(server.IsGVTV());
  EXPECT_TRUE(server.IsMultiplayer());
}

TEST(GVTVRelay, EachMessageLandsInItsBuffer) {
  CGVTVServer server;
  server.CollectFrame().AllocBuffers();
  EXPECT_EQ(server.GetBuffer(-1), nullptr);
  EXPECT_EQ(server.GetBuffer(GVTV_BUF_COUNT), nullptr);

  SVC_Sounds sounds;
  sounds.SetReliable(false);
  SVC_VoiceData voice;
  SVC_TempEntities tempEnts;
  NET_Tick tick(5, 0.0f, 0.0f);
  SVC_Print reliablePrint("hello");
  reliablePrint.SetReliable(true);
  SVC_Sounds reliableSounds;
  reliableSounds.SetReliable(true);
  const struct {
    INetMessage *pMsg;
    int nBuffer;
  } cases[] = {{&sounds, GVTV_BUF_SOUNDS},         {&voice, GVTV_BUF_VOICE},
               {&tempEnts, GVTV_BUF_TEMPENTS},     {&tick, GVTV_BUF_UNRELIABLE},
               {&reliablePrint, GVTV_BUF_RELIABLE}, {&reliableSounds, GVTV_BUF_RELIABLE}};
  for (const auto &c : cases) {
    std::vector<int> before;
    for (int i = 0; i < GVTV_BUF_COUNT; ++i)
      before.push_back(server.GetBuffer(i)->GetNumBitsWritten());
    EXPECT_TRUE(server.SendNetMsg(*c.pMsg)) << c.pMsg->GetName();
    for (int i = 0; i < GVTV_BUF_COUNT; ++i) {
      const bool bGrew = server.GetBuffer(i)->GetNumBitsWritten() > before[size_t(i)];
      EXPECT_EQ(bGrew, i == c.nBuffer) << c.pMsg->GetName() << " buffer " << i;
    }
  }
}

TEST(GVTVRelay, StoredFramesPackEverythingButReliableIntoOneBlock) {
  CGVTVFrame collect;
  collect.AllocBuffers();
  CGVTVFrame empty;
  empty.CopyGVTVData(collect);
  EXPECT_EQ(empty.m_Storage[GVTV_BUF_RELIABLE], nullptr);
  EXPECT_EQ(empty.m_Storage[GVTV_BUF_UNRELIABLE], nullptr);

  collect.m_Messages[GVTV_BUF_RELIABLE].WriteUBitLong(0x5, 3);
  collect.m_Messages[GVTV_BUF_UNRELIABLE].WriteUBitLong(0x1, 2);
  collect.m_Messages[GVTV_BUF_TEMPENTS].WriteUBitLong(0x3, 2);
  collect.m_Messages[GVTV_BUF_SOUNDS].WriteUBitLong(0x0, 2);
  collect.m_Messages[GVTV_BUF_VOICE].WriteUBitLong(0x3, 2);
  for (const int nVoice : {1, 0}) {
    tv_relayvoice.SetValue(nVoice);
    CGVTVFrame stored;
    stored.CopyGVTVData(collect);
    EXPECT_EQ(stored.m_Messages[GVTV_BUF_RELIABLE].GetNumBitsWritten(), 3);
    EXPECT_EQ(stored.m_Messages[GVTV_BUF_RELIABLE].GetBasePointer()[0] & 0x7, 0x5);
    const bf_write &block = stored.m_Messages[GVTV_BUF_UNRELIABLE];
    ASSERT_EQ(block.GetNumBitsWritten(), nVoice ? 8 : 6);
    // Unreliable, temporary entities, sounds, then voice: 01 11 00 11.
    EXPECT_EQ(block.GetBasePointer()[0] & (nVoice ? 0xFF : 0x3F), nVoice ? 0xCD : 0x0D);
    for (int i : {GVTV_BUF_UNUSED, GVTV_BUF_VOICE, GVTV_BUF_SOUNDS, GVTV_BUF_TEMPENTS})
      EXPECT_EQ(stored.m_Storage[i], nullptr);
  }
  tv_relayvoice.SetValue(1);
}

TEST(GVTVRelay, SpectatorsAtOneOldTickShareTheCachedDelta) {
  CDeltaEntityCache cache;
  cache.SetTick(100, 4000);
  EXPECT_EQ(cache.GetMaxEntities(), 2048);

  const unsigned char bits[4] = {0xAB, 0xCD, 0xEF, 0x01};
  bf_read reader(bits, sizeof(bits));
  cache.AddDeltaBits(7, 90, 20, &reader);
  cache.AddDeltaBits(7, 95, 0, nullptr); // unchanged against tick 95
  const uint8_t *pFound = nullptr;
  ASSERT_EQ(cache.FindDeltaBits(7, 90, pFound), 20);
  EXPECT_EQ(pFound[0], 0xAB);
  EXPECT_EQ(pFound[1], 0xCD);
  EXPECT_EQ(pFound[2] & 0x0F, 0x0F);
  EXPECT_EQ(cache.FindDeltaBits(7, 95, pFound), 0);
  EXPECT_EQ(cache.FindDeltaBits(7, 80, pFound), -1);
  EXPECT_EQ(cache.FindDeltaBits(-1, 90, pFound), -1);
  EXPECT_EQ(cache.FindDeltaBits(2048, 90, pFound), -1);

  // An entry beyond the entity's 2 KiB block is not cached.
  std::vector<unsigned char> big(4096, 0x55);
  bf_read bigReader(big.data(), int(big.size()));
  cache.AddDeltaBits(8, 90, 8 * 3000, &bigReader);
  EXPECT_EQ(cache.FindDeltaBits(8, 90, pFound), -1);

  // A new tick on air empties the cache; with "tv_deltacache" 0 it stays off.
  cache.SetTick(101, 100);
  EXPECT_EQ(cache.FindDeltaBits(7, 90, pFound), -1);
  tv_deltacache.SetValue(0);
  cache.SetTick(102, 100);
  EXPECT_EQ(cache.GetMaxEntities(), 0);
  cache.AddDeltaBits(7, 90, 0, nullptr);
  EXPECT_EQ(cache.FindDeltaBits(7, 90, pFound), -1);
  tv_deltacache.SetValue(2);
}

TEST(GVTVRelay, AutomaticRecordingNames) {
  char name[260];
  GVTV_AutoRecordName(name, sizeof(name), 2026, 3, 5, 9, 5, "boxroom");
  EXPECT_STREQ(name, "auto-20260305-0905-boxroom.dem");
  GVTV_AutoRecordName(name, sizeof(name), 2026, 12, 31, 23, 59, "m");
  EXPECT_STREQ(name, "auto-20261231-2359-m.dem");
}

} // namespace
