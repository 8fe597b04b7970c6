// Seeding of the particle system's per-slot random states.
#include "mathlib/simdrandom.h"

#include "basis0/dbg.h"

namespace {
SIMDRandStreamContext s_SIMDRandStreams[SIMD_RANDOM_STREAM_COUNT];
} // namespace

SIMDRandStreamContext &GetSIMDRandStreamContext(int slot) {
  Assert(slot >= 0 && slot < SIMD_RANDOM_STREAM_COUNT);
  return s_SIMDRandStreams[slot];
}

void SeedSIMDRandomTables(uint32 seed) {
  for (int s = 0; s < SIMD_RANDOM_STREAM_COUNT; ++s) {
    SIMDRandStreamContext &ctx = s_SIMDRandStreams[s];
    uint32 r = seed + uint32(s);
    for (auto &group : ctx.m_Groups) {
      for (float &value : group) {
        value = float(r >> 16) * (1.0f / 65536.0f);
        r = 3141592621u * (r + 1u); // wraps modulo 2^32
      }
    }
    ctx.m_nFirst = SIMD_RANDOM_FIRST_LAG;
    ctx.m_nSecond = SIMD_RANDOM_SECOND_LAG;
  }
}
