// The random-number states the particle system draws four floats at a time
// from, one per thread slot. They are written only by SeedSIMDRandomTables
// during start-up; afterwards each state belongs to the one thread holding
// its slot (the particle system hands out the slots), so they need no lock.
// The lagged generator that steps a state belongs to the particle system.
#pragma once

#include "basis0/platform.h"

enum {
  SIMD_RANDOM_STREAM_COUNT = 32,
  SIMD_RANDOM_GROUP_COUNT = 55, // groups of four floats in a state
  SIMD_RANDOM_FIRST_LAG = 23,   // starting group of the first position
  SIMD_RANDOM_SECOND_LAG = 54,  // starting group of the second position
};

struct alignas(16) SIMDRandStreamContext {
  // Uniform in [0, 1) with a resolution of 1/65536, one SIMD group a row.
  float m_Groups[SIMD_RANDOM_GROUP_COUNT][4];
  // Positions of the generator's two taps, as group indices.
  int32 m_nFirst;
  int32 m_nSecond;
};

// The state of a thread slot, 0 to SIMD_RANDOM_STREAM_COUNT - 1.
SIMDRandStreamContext &GetSIMDRandStreamContext(int slot);

// Fills every state from a linear congruential sequence: state s starts at
// seed + s, and each float takes the high 16 bits of the sequence before
// it steps. MathLib_Init seeds with 0x31415926.
void SeedSIMDRandomTables(uint32 seed);
