// The block pool: grow modes, block sizes and alignment, reuse, clearing and
// the leak report.
#include "basis1/mempool.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(MemoryPoolTest, GrowNoneStopsAfterTheFirstBlob) {
  CMemoryPool pool(16, 4, CMemoryPool::GROW_NONE);
  void *blocks[4];
  for (void *&b : blocks) {
    b = pool.Alloc();
    ASSERT_NE(b, nullptr);
  }
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_EQ(pool.Count(), 4);
  pool.Free(blocks[2]);
  EXPECT_EQ(pool.Alloc(), blocks[2]); // the freed block is reused first
  EXPECT_EQ(pool.Alloc(), nullptr);
  for (void *b : blocks)
    pool.Free(b);
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(pool.PeakCount(), 4);
}

TEST(MemoryPoolTest, FastBlobsGrowAndSlowBlobsStayEqual) {
  struct Case {
    int growMode;
    int allocs;
    int expectBlobs;
  };
  // Two blocks per blob: fast blobs hold 2, 4, 6, ...; slow ones 2 each.
  const Case cases[] = {
      {CMemoryPool::GROW_FAST, 2, 1}, {CMemoryPool::GROW_FAST, 3, 2}, {CMemoryPool::GROW_FAST, 6, 2},
      {CMemoryPool::GROW_FAST, 7, 3}, {CMemoryPool::GROW_SLOW, 3, 2}, {CMemoryPool::GROW_SLOW, 7, 4},
  };
  for (const Case &c : cases) {
    CMemoryPool pool(24, 2, c.growMode);
    std::vector<void *> blocks;
    for (int i = 0; i < c.allocs; ++i)
      blocks.push_back(pool.Alloc());
    EXPECT_EQ(pool.NumBlobs(), c.expectBlobs) << c.growMode << " " << c.allocs;
    const std::set<void *> unique(blocks.begin(), blocks.end());
    EXPECT_EQ(unique.size(), blocks.size());
    EXPECT_EQ(unique.count(nullptr), 0u);
    for (void *b : blocks)
      pool.Free(b);
  }
}

TEST(MemoryPoolTest, BlockSizesHoldALinkAndFollowTheAlignment) {
  struct Case {
    int requested;
    unsigned short alignment;
    int expectSize;
  };
  const Case cases[] = {
      {1, 0, int(sizeof(void *))}, {20, 16, 32}, {9, 1, 9}, {9, 3, 9}, {10, 3, 12}, {64, 64, 64}};
  for (const Case &c : cases) {
    CMemoryPool pool(c.requested, 5, CMemoryPool::GROW_SLOW, "test", c.alignment);
    EXPECT_EQ(pool.BlockSize(), c.expectSize) << c.requested << "/" << c.alignment;
    std::vector<void *> blocks;
    for (int i = 0; i < 12; ++i) {
      void *b = pool.Alloc();
      ASSERT_NE(b, nullptr);
      if (c.alignment > 1) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % c.alignment, 0u);
      }
      memset(b, 0x5A, size_t(pool.BlockSize())); // the whole block is ours
      blocks.push_back(b);
    }
    for (void *b : blocks)
      pool.Free(b);
  }
}

TEST(MemoryPoolTest, SizedAllocNullFreeAndClear) {
  CMemoryPool pool(32, 3);
  EXPECT_EQ(pool.Alloc(33), nullptr);
  void *b = pool.Alloc(32);
  EXPECT_NE(b, nullptr);
  pool.Free(nullptr);
  EXPECT_EQ(pool.Count(), 1);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(pool.NumBlobs(), 0);
  EXPECT_NE(pool.Alloc(), nullptr); // a cleared pool grows again
  EXPECT_EQ(pool.NumBlobs(), 1);
  EXPECT_STREQ(pool.GetAllocOwner(), "mempool.cpp");
  pool.Clear();
}

std::string g_report;

void CaptureReport(const char *fmt, ...) {
  char text[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  g_report += text;
}

TEST(MemoryPoolTest, DestructionReportsBlocksStillInUse) {
  g_report.clear();
  CMemoryPool::SetErrorReportFunc(CaptureReport);
  {
    CMemoryPool pool(16, 4);
    pool.Alloc();
    pool.Alloc();
  }
  {
    CMemoryPool clean(16, 4);
    clean.Free(clean.Alloc());
  }
  CMemoryPool::SetErrorReportFunc(nullptr);
  EXPECT_EQ(g_report, "Memory leak: mempool blocks left in memory: 2\n");
}

} // namespace
