// CBitVec<N>: a fixed set of N bits stored as 32-bit words, bit i being bit
// i % 32 of word i / 32 (the layout the engine copies and compares whole).
// Plain value, no locking.
#pragma once

#include "basis0/dbg.h"
#include "basis0/platform.h"

#include <bit>
#include <cstring>

template <int NUM_BITS> class CBitVec {
public:
  static_assert(NUM_BITS > 0);
  static constexpr int NUM_WORDS = (NUM_BITS + 31) / 32;

  CBitVec() { ClearAll(); }

  int GetNumBits() const { return NUM_BITS; }
  uint32 *Base() { return m_Words; }
  const uint32 *Base() const { return m_Words; }

  bool IsBitSet(int i) const {
    Assert(i >= 0 && i < NUM_BITS);
    return (m_Words[i >> 5] >> (i & 31)) & 1u;
  }
  void Set(int i) {
    Assert(i >= 0 && i < NUM_BITS);
    m_Words[i >> 5] |= 1u << (i & 31);
  }
  void Clear(int i) {
    Assert(i >= 0 && i < NUM_BITS);
    m_Words[i >> 5] &= ~(1u << (i & 31));
  }
  void ClearAll() { memset(m_Words, 0, sizeof(m_Words)); }
  void SetAll() {
    memset(m_Words, 0xFF, sizeof(m_Words));
    if (NUM_BITS % 32)
      m_Words[NUM_WORDS - 1] &= (1u << (NUM_BITS % 32)) - 1;
  }
  void CopyFrom(const CBitVec &other) { memcpy(m_Words, other.m_Words, sizeof(m_Words)); }

  // The lowest set bit at or above iStart, or -1 when there is none.
  int FindNextSetBit(int iStart) const {
    if (iStart < 0)
      iStart = 0;
    if (iStart >= NUM_BITS)
      return -1;
    int iWord = iStart >> 5;
    uint32 word = m_Words[iWord] & (~0u << (iStart & 31));
    for (;;) {
      if (word)
        return (iWord << 5) + std::countr_zero(word);
      if (++iWord >= NUM_WORDS)
        return -1;
      word = m_Words[iWord];
    }
  }

  bool operator==(const CBitVec &other) const { return memcmp(m_Words, other.m_Words, sizeof(m_Words)) == 0; }

private:
  uint32 m_Words[NUM_WORDS];
};
