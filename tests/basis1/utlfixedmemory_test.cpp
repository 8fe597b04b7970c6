// The chained and blocked element stores: block sizes, slot walks and
// addresses that stay put while the store grows.
#include "basis1/utlblockmemory.h"
#include "basis1/utlfixedmemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T> std::vector<int> BlockSizes(const CUtlFixedMemory<T> &mem) {
  std::vector<int> sizes;
  int inBlock = 0;
  const void *block = nullptr;
  for (auto it = mem.First(); mem.IsValidIterator(it); it = mem.Next(it)) {
    if (it.m_pBlockHeader != block && inBlock) {
      sizes.push_back(inBlock);
      inBlock = 0;
    }
    block = it.m_pBlockHeader;
    ++inBlock;
  }
  if (inBlock)
    sizes.push_back(inBlock);
  return sizes;
}

TEST(UtlFixedMemoryTest, BlockSizesFollowTheGrowRule) {
  CUtlFixedMemory<int> doubling;
  EXPECT_EQ(doubling.First(), doubling.InvalidIterator());
  doubling.Grow(0); // nothing
  EXPECT_EQ(doubling.NumAllocated(), 0);
  doubling.Grow(1);  // 32 bytes' worth
  doubling.Grow(1);  // as much again
  doubling.Grow(20); // 16 allocated: the smallest multiple covering 20
  EXPECT_EQ(BlockSizes(doubling), (std::vector<int>{8, 8, 32}));
  EXPECT_EQ(doubling.NumAllocated(), 48);

  CUtlFixedMemory<int> fives(5);
  fives.Grow(12);
  fives.Grow(1);
  EXPECT_EQ(BlockSizes(fives), (std::vector<int>{15, 5}));
}

TEST(UtlFixedMemoryTest, AddressesSurviveGrowthAndServeAsIndices) {
  CUtlFixedMemory<double> mem;
  mem.Grow(3);
  auto first = mem.First();
  double *p = &mem[first];
  *p = 1.5;
  for (int i = 0; i < 10; ++i)
    mem.Grow(100);
  EXPECT_EQ(&mem[first], p);
  auto index = mem.GetIndex(first);
  EXPECT_EQ(&mem[index], p);
  EXPECT_EQ(mem[index], 1.5);
  EXPECT_FALSE(mem.IsIdxValid(mem.InvalidIndex()));

  mem.Purge();
  EXPECT_EQ(mem.NumAllocated(), 0);
  EXPECT_FALSE(mem.IsValidIterator(mem.First()));
}

TEST(UtlBlockMemoryTest, ElementsStayInTheirBlocks) {
  CUtlBlockMemory<int> mem(4);
  mem.Grow(6);
  EXPECT_EQ(mem.NumBlocks(), 2);
  EXPECT_EQ(mem.NumAllocated(), 8);
  for (int i = 0; i < 8; ++i)
    mem[i] = i * 10;
  int *fifth = &mem[5];
  mem.EnsureCapacity(30);
  EXPECT_EQ(mem.NumBlocks(), 8);
  EXPECT_EQ(&mem[5], fifth);
  EXPECT_EQ(mem[7], 70);

  mem.ChangeSize(1);
  EXPECT_EQ(mem.NumAllocated(), 4);
  EXPECT_EQ(mem[3], 30);
  mem.Purge();
  EXPECT_EQ(mem.NumAllocated(), 0);
}

TEST(UtlBlockMemoryTest, SixteenBitIndexCapsTheCount) {
  CUtlBlockMemory<char, uint16> mem(1000);
  mem.Grow(65535);
  EXPECT_EQ(mem.NumBlocks(), 66);
  EXPECT_EQ(mem.NumAllocated(), 65535);
  mem.Grow(1);
  EXPECT_EQ(mem.NumBlocks(), 66);
  EXPECT_FALSE(mem.IsIdxValid(65535));
}

} // namespace
