// The fixed bit set: word layout and the search for the next set bit.
#include "basis1/bitvec.h"

#include <gtest/gtest.h>

namespace {

TEST(BitVec, BitIIsBitIMod32OfWordIDiv32) {
  CBitVec<2048> bits;
  for (int i : {0, 31, 32, 1000, 2047})
    bits.Set(i);
  EXPECT_EQ(bits.Base()[0], 0x80000001u);
  EXPECT_EQ(bits.Base()[1], 1u);
  EXPECT_EQ(bits.Base()[1000 / 32], 1u << (1000 % 32));
  EXPECT_EQ(bits.Base()[63], 0x80000000u);
  bits.Clear(31);
  EXPECT_FALSE(bits.IsBitSet(31));
  EXPECT_TRUE(bits.IsBitSet(2047));
}

TEST(BitVec, FindNextSetBit) {
  CBitVec<100> bits;
  EXPECT_EQ(bits.FindNextSetBit(0), -1);
  bits.Set(5);
  bits.Set(64);
  bits.Set(99);
  struct Case {
    int start, expected;
  } cases[] = {{-3, 5}, {0, 5}, {5, 5}, {6, 64}, {64, 64}, {65, 99}, {99, 99}, {100, -1}, {5000, -1}};
  for (const Case &c : cases)
    EXPECT_EQ(bits.FindNextSetBit(c.start), c.expected) << c.start;
  bits.SetAll();
  EXPECT_EQ(bits.Base()[3], 0xFu); // bits 96..99 only
}

} // namespace
