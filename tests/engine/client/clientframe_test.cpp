// Client frames: the tick-ordered list, its lookups and deletions, and the
// pool the frames come from.
#include "client/clientframe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ClientFrames : public ::testing::Test {
protected:
  CClientFrame *Add(int nTick) {
    CClientFrame *pFrame = m_Frames.AllocateFrame();
    pFrame->m_nTickCount = nTick;
    m_Frames.AddClientFrame(pFrame);
    return pFrame;
  }
  std::vector<int> Ticks() {
    std::vector<int> ticks;
    for (CClientFrame *pFrame = m_Frames.GetFirstClientFrame(); pFrame; pFrame = pFrame->m_pNextFrame)
      ticks.push_back(pFrame->m_nTickCount);
    return ticks;
  }

  CClientFrameManager m_Frames;
};

TEST_F(ClientFrames, AFreshFrameIsEmpty) {
  CClientFrame *pFrame = m_Frames.AllocateFrame();
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(pFrame->m_nTickCount, 0);
  EXPECT_EQ(pFrame->m_nLastEntity, 0);
  EXPECT_EQ(pFrame->m_TransmitBits.FindNextSetBit(0), -1);
  EXPECT_EQ(pFrame->m_pNextFrame, nullptr);
  EXPECT_TRUE(pFrame->IsPoolAllocated());
  EXPECT_EQ(m_Frames.AddClientFrame(pFrame), 1);
  CClientFrame *pSecond = m_Frames.AllocateFrame();
  pSecond->m_nTickCount = 1;
  EXPECT_EQ(m_Frames.AddClientFrame(pSecond), 2);
}

TEST_F(ClientFrames, Lookups) {
  CClientFrame *p10 = Add(10), *p20 = Add(20), *p30 = Add(30);
  struct Case {
    int tick;
    bool exact;
    CClientFrame *expected;
  } cases[] = {
      {20, true, p20},  {25, true, nullptr}, {5, true, nullptr}, {35, true, nullptr}, {-1, true, nullptr},
      {25, false, p20}, {35, false, p30},    {5, false, p10},    {10, false, p10},    {-1, false, nullptr},
  };
  for (const Case &c : cases)
    EXPECT_EQ(m_Frames.GetClientFrame(c.tick, c.exact), c.expected) << c.tick << " exact " << c.exact;
  CClientFrameManager empty;
  EXPECT_EQ(empty.GetClientFrame(0, false), nullptr);
}

TEST_F(ClientFrames, DeletionsKeepTheRestInOrder) {
  for (int tick : {10, 20, 30})
    Add(tick);
  m_Frames.DeleteClientFrames(20);
  EXPECT_EQ(Ticks(), (std::vector<int>{20, 30}));
  m_Frames.DropOldestFrame();
  EXPECT_EQ(Ticks(), (std::vector<int>{30}));
  m_Frames.DeleteClientFrames(-1);
  EXPECT_TRUE(Ticks().empty());
  m_Frames.DropOldestFrame(); // nothing to drop
}

TEST_F(ClientFrames, OnlyUnlistedFramesAreFreedThatWay) {
  CClientFrame *pListed = Add(10);
  EXPECT_FALSE(m_Frames.FreeUnlistedFrame(pListed));
  EXPECT_EQ(Ticks(), (std::vector<int>{10}));
  CClientFrame *pLoose = m_Frames.AllocateFrame();
  pLoose->m_pRelayAlwaysBits = new CEntityTransmitBits; // freed with the frame
  EXPECT_TRUE(m_Frames.FreeUnlistedFrame(pLoose));
  EXPECT_EQ(Ticks(), (std::vector<int>{10}));
}

TEST_F(ClientFrames, FramesAreRecycledThroughThePool) {
  // More frames than one blob holds, then the same again after deletion:
  // the blocks freed are the blocks reused.
  for (int tick = 0; tick < 300; ++tick)
    Add(tick);
  EXPECT_EQ(m_Frames.CountClientFrames(), 300);
  std::vector<CClientFrame *> before;
  for (CClientFrame *pFrame = m_Frames.GetFirstClientFrame(); pFrame; pFrame = pFrame->m_pNextFrame)
    before.push_back(pFrame);
  m_Frames.DeleteClientFrames(-1);
  for (int tick = 0; tick < 300; ++tick) {
    CClientFrame *pFrame = Add(tick);
    EXPECT_NE(std::find(before.begin(), before.end(), pFrame), before.end());
  }
}

} // namespace
