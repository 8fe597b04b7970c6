// Seeding of the per-slot random states.
#include "mathlib/simdrandom.h"

#include <gtest/gtest.h>

namespace {

TEST(SIMDRandom, SeedFillsEveryStateFromItsOwnSequence) {
  SeedSIMDRandomTables(0x31415926);
  // The seeds of neighbouring slots differ only in bits the first value
  // drops.
  EXPECT_FLOAT_EQ(GetSIMDRandStreamContext(0).m_Groups[0][0], 0x3141 / 65536.0f);
  EXPECT_FLOAT_EQ(GetSIMDRandStreamContext(0).m_Groups[0][0], 0.19239807f);
  EXPECT_EQ(GetSIMDRandStreamContext(1).m_Groups[0][0], GetSIMDRandStreamContext(0).m_Groups[0][0]);

  for (int s = 0; s < SIMD_RANDOM_STREAM_COUNT; ++s) {
    const SIMDRandStreamContext &ctx = GetSIMDRandStreamContext(s);
    EXPECT_EQ(ctx.m_nFirst, 23);
    EXPECT_EQ(ctx.m_nSecond, 54);
    // The step written the other way round: r' = 0xBB40E62D - 1153374675 r.
    uint32 r = 0x31415926u + uint32(s);
    for (const auto &group : ctx.m_Groups)
      for (float value : group) {
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        ASSERT_EQ(value, float(r >> 16) / 65536.0f) << "state " << s;
        r = 0xBB40E62Du - 1153374675u * r;
      }
  }
}

TEST(SIMDRandom, StatesDifferBetweenSlotsAndSeeds) {
  SeedSIMDRandomTables(1);
  const float a = GetSIMDRandStreamContext(0).m_Groups[1][0];
  const float b = GetSIMDRandStreamContext(1).m_Groups[1][0];
  EXPECT_NE(a, b);
  SeedSIMDRandomTables(0xFFFFFFFF); // the slot seeds wrap past 2^32
  EXPECT_NE(GetSIMDRandStreamContext(0).m_Groups[1][0], a);
  EXPECT_EQ(GetSIMDRandStreamContext(1).m_Groups[0][0], 0.0f);
}

} // namespace
