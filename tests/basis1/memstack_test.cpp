// The memory stack: lazy commits, alignment, exhaustion, marks and
// decommitting, over real reserved pages.
#include "basis1/memstack.h"

#include "os/os_vmem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const size_t kPage = os::PageSize();

TEST(MemoryStackTest, NothingIsCommittedUntilTheFirstAllocation) {
  CMemoryStack stack;
  EXPECT_STREQ(stack.GetAllocOwner(), "CMemoryStack unattributed");
  ASSERT_TRUE(stack.Init("test", 1024 * 1024));
  EXPECT_STREQ(stack.GetAllocOwner(), "test");
  EXPECT_EQ(stack.GetSize(), 0u);
  EXPECT_EQ(stack.GetMaxSize(), 1024u * 1024u);
  void *p = stack.Alloc(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(stack.GetSize(), kPage);
  memset(p, 0xAB, 16);
  stack.Term();
  EXPECT_FALSE(stack.IsInitialized());
  EXPECT_EQ(stack.GetSize(), 0u);
}

TEST(MemoryStackTest, BlocksAreAlignedAndAtLeastOneAlignment) {
  struct Case {
    size_t alignment, expectAlignment;
  };
  for (const Case c : {Case{16, 16}, Case{6, 8}, Case{0, 4}, Case{64, 64}}) {
    CMemoryStack stack;
    ASSERT_TRUE(stack.Init("align", 64 * 1024, 0, 0, c.alignment));
    uintptr_t last = 0;
    size_t lastSize = 0;
    for (size_t bytes : {size_t(0), size_t(1), c.expectAlignment + 1, size_t(100), size_t(3)}) {
      const uintptr_t p = reinterpret_cast<uintptr_t>(stack.Alloc(bytes));
      ASSERT_NE(p, 0u);
      EXPECT_EQ(p % c.expectAlignment, 0u) << c.alignment;
      if (last) {
        // The step is the size rounded up, never less than one alignment.
        const size_t expectStep = (std::max(lastSize, c.expectAlignment) + c.expectAlignment - 1) /
                                  c.expectAlignment * c.expectAlignment;
        EXPECT_EQ(p - last, expectStep) << c.alignment << " " << lastSize;
      }
      last = p;
      lastSize = bytes;
    }
  }
}

TEST(MemoryStackTest, ExhaustionReturnsNullAndFreeAllRecovers) {
  CMemoryStack stack;
  const size_t maxSize = 4 * kPage;
  ASSERT_TRUE(stack.Init("small", maxSize, 0, 0, 16));
  int count = 0;
  while (void *p = stack.Alloc(1000)) {
    memset(p, count, 1000); // committed and writable
    ++count;
    ASSERT_LE(stack.GetUsed(), maxSize);
  }
  EXPECT_EQ(count, int(maxSize / 1008));
  EXPECT_EQ(stack.GetSize(), maxSize);
  EXPECT_EQ(stack.Alloc(maxSize + 1), nullptr);
  EXPECT_EQ(stack.Alloc(SIZE_MAX), nullptr); // no wrap-around
  EXPECT_EQ(stack.Alloc(SIZE_MAX - 8), nullptr);

  stack.FreeAll(true);
  EXPECT_EQ(stack.GetUsed(), 0u);
  EXPECT_EQ(stack.GetSize(), 0u);
  void *whole = stack.Alloc(maxSize);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole, stack.GetBase());
  EXPECT_EQ(stack.Alloc(1), nullptr);
}

TEST(MemoryStackTest, FreeToMarkRewindsAndDecommitsAboveIt) {
  CMemoryStack stack;
  ASSERT_TRUE(stack.Init("marks", 64 * kPage, 0, 2 * kPage, 16));
  EXPECT_EQ(stack.GetSize(), 2 * kPage); // the initial commit
  ASSERT_NE(stack.Alloc(100), nullptr);
  const MemoryStackMark_t mark = stack.GetCurrentAllocPoint();
  void *afterMark = stack.Alloc(10 * kPage);
  ASSERT_NE(afterMark, nullptr);
  EXPECT_GE(stack.GetSize(), 10 * kPage);

  stack.FreeToAllocPoint(mark + 1000 * kPage); // beyond the top: ignored
  EXPECT_GT(stack.GetUsed(), 10 * kPage);

  stack.FreeToAllocPoint(mark, false);
  EXPECT_EQ(stack.GetCurrentAllocPoint(), mark);
  EXPECT_GE(stack.GetSize(), 10 * kPage); // kept without decommit
  EXPECT_EQ(stack.Alloc(1), afterMark);

  stack.FreeToAllocPoint(mark, true);
  EXPECT_EQ(stack.GetSize(), 2 * kPage); // never below the initial commit
  stack.FreeAll(true);
  EXPECT_EQ(stack.GetSize(), 2 * kPage);

  // Marks inside a block round up to the next block.
  void *first = stack.Alloc(32);
  stack.FreeToAllocPoint(5);
  EXPECT_EQ(stack.GetCurrentAllocPoint(), 16u);
  EXPECT_EQ(stack.Alloc(1), static_cast<char *>(first) + 16);
}

TEST(MemoryStackTest, CommitIncrementsAreWholePagesAndNeverDropOwnedSpace) {
  CMemoryStack stack;
  ASSERT_TRUE(stack.Init("increments", 10 * kPage, kPage + 1, 1));
  // The increment becomes two pages, the maximum a multiple of it.
  EXPECT_EQ(stack.GetSize(), 2 * kPage);
  EXPECT_EQ(stack.GetMaxSize(), 10 * kPage);
  ASSERT_NE(stack.Alloc(3 * kPage), nullptr);
  EXPECT_EQ(stack.GetSize(), 4 * kPage);

  // Asked to decommit below the top, it keeps the top's pages.
  EXPECT_TRUE(stack.CommitTo(static_cast<byte *>(stack.GetBase())));
  EXPECT_EQ(stack.GetSize(), 4 * kPage);
  EXPECT_FALSE(stack.CommitTo(static_cast<byte *>(stack.GetBase()) + 11 * kPage));
}

TEST(MemoryStackTest, BadSizesAreRefused) {
  CMemoryStack stack;
  EXPECT_FALSE(stack.Init("zero", 0));
  EXPECT_FALSE(stack.Init("commit beyond maximum", kPage, 0, 2 * kPage));
  EXPECT_FALSE(stack.Init("overflow", SIZE_MAX - 10));
  EXPECT_FALSE(stack.IsInitialized());
  ASSERT_TRUE(stack.Init("fine", kPage));
}

} // namespace
