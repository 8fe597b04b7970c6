// The relay server's frame lookup by tick and its cache.
#include "basis1/convar.h"
#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtvserver.h"

#include <gtest/gtest.h>


namespace {

CClientFrame *Frame(CClientFrameManager &frames, int nTick) {
  CClientFrame *pFrame = frames.AllocateFrame();
  pFrame->m_nTickCount = nTick;
  return pFrame;
}

TEST(GVTVFrameCache, CachesExactLookups) {
  CGVTVServer server;
  auto *pFrame1 = Frame(server, 1);
  auto *pFrame5 = Frame(server, 5);
  server.AddClientFrame(pFrame1);
  server.AddClientFrame(pFrame5);

  EXPECT_STREQ(tv_deltacache.GetString(), "2");
  EXPECT_EQ(server.GetDeltaFrame(5), pFrame5);
  EXPECT_EQ(server.GetDeltaFrame(5), pFrame5);
  EXPECT_EQ(server.GetFrameCacheCount(), 1);
  EXPECT_EQ(server.GetDeltaFrame(3), nullptr);
  EXPECT_EQ(server.GetDeltaFrame(-1), nullptr);
  EXPECT_EQ(server.GetFrameCacheCount(), 3);

  // A stored miss stays a miss until the cache is emptied.
  auto *pFrame7 = Frame(server, 7);
  server.AddClientFrame(pFrame7);
  EXPECT_EQ(server.GetDeltaFrame(3), nullptr);
  server.ClearFrameCache();
  EXPECT_EQ(server.GetFrameCacheCount(), 0);
  EXPECT_EQ(server.GetDeltaFrame(7), pFrame7);
  EXPECT_EQ(server.GetDeltaFrame(1), pFrame1);
}

TEST(GVTVFrameCache, DisabledCacheAsksTheFrameList) {
  CGVTVServer server;
  auto *pFrame2 = Frame(server, 2);
  server.AddClientFrame(pFrame2);
  tv_deltacache.SetValue(0);
  EXPECT_EQ(server.GetDeltaFrame(2), pFrame2);
  EXPECT_EQ(server.GetDeltaFrame(3), nullptr);
  EXPECT_EQ(server.GetFrameCacheCount(), 0);
  tv_deltacache.SetValue(2);
  EXPECT_EQ(server.GetClientFrame(3, false), pFrame2);
}

} // namespace
