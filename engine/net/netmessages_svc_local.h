// Field widths and checks shared by the server-to-client message readers
// and writers.
#pragma once

#include "basis1/bitbuf.h"
#include "mathlib/mathlib.h"

namespace svcwire {

constexpr int kEntityIndexBits = 11;
constexpr int kDecalIndexBits = 9;
constexpr int kClassIdBits = 9;
constexpr int kSoundIndexBits = 13;
constexpr int kEventCountBits = 9;
constexpr int kTableIdBits = 5;
constexpr int kSplitScreenSlotBits = 0; // one split-screen player
constexpr int kAngleBits = 16;

// The largest value an unsigned field of nBits holds (nBits 1..31).
constexpr int MaxUnsigned(int nBits) { return int((1u << nBits) - 1); }
// Fewest bits that hold 0..n (n >= 1): floor(log2(n)) + 1.
constexpr int BitsFor(int n) { return FloorLog2(uint32(n)) + 1; }
// Text for ToString: lengths are in bits.
constexpr int BitsToBytes(int nBits) { return int((int64(nBits) + 7) / 8); }

// ToString shows a text the sender never set as empty.
inline const char *TextOrEmpty(const char *p) { return p ? p : ""; }

// A message's reads stayed inside the packet: not overflowed and not past
// its bit count (a reader may step into the last byte's spare bits).
inline bool ReadOk(const bf_read &buffer) { return !buffer.IsOverflowed() && buffer.GetNumBitsLeft() >= 0; }

// A payload the sender filled may be written when its writer did not
// overflow and its bit count fits a length field holding nMaxBits.
inline bool PayloadFits(const bf_write &payload, int nMaxBits) {
  return !payload.IsOverflowed() && payload.GetNumBitsWritten() <= nMaxBits;
}

} // namespace svcwire
