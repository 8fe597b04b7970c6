// CRC-32: long buffers fold sixteen bytes at a time with carry-less
// multiplication where the processor has it; short pieces and the tails go
// through tables eight bytes at a time ("slicing by eight"). The checksum of
// map files and lumps sits on the load path.
#include "basis1/checksum_crc.h"

#include "basis0/dbg.h"

#include <array>
#include <immintrin.h>

namespace {

constexpr uint32 kPolynomial = 0xEDB88320u;

// Table k holds the CRC of a byte followed by k zero bytes, so eight table
// look-ups advance the CRC over eight bytes at once.
using CrcTables = std::array<std::array<uint32, 256>, 8>;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (uint32 i = 0; i < 256; ++i) {
    uint32 c = i;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][i] = c;
  }
  for (uint32 i = 0; i < 256; ++i)
    for (int k = 1; k < 8; ++k)
      t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr CrcTables kTables = MakeTables();

} // namespace

void CRC32_Init(CRC32_t *pulCRC) { *pulCRC = 0xFFFFFFFFu; }

namespace {

uint32 TableCrc(uint32 crc, const uint8 *p, size_t left) {
  // Bytes are assembled explicitly, so the result does not depend on the
  // host's byte order or on the buffer's alignment.
  while (left >= 8) {
    uint32 lo = crc ^ (uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
    uint32 hi = uint32(p[4]) | uint32(p[5]) << 8 | uint32(p[6]) << 16 | uint32(p[7]) << 24;
    crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
          kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
          kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
    p += 8;
    left -= 8;
  }
  while (left-- > 0)
    crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF];
  return crc;
}

// Folding: the running remainder is kept as 128-bit values that are
// multiplied forward (carry-less, modulo the polynomial, in the reflected
// bit order) past the data that follows and added to it. The constants are
// x^k mod P for the fold distances: 512 +/- 32 bits for four lanes, 128 +/- 32
// for one, then 64 and 32 bits for the final reduction, and the Barrett
// pair (x^64 / P and P itself) that brings 64 bits down to the 32-bit CRC.
constexpr size_t kFoldMin = 64;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load128(const uint8 *p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// n is at least kFoldMin and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32 FoldCrc(uint32 crc, const uint8 *p, size_t n) {
  const __m128i k512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k64 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(int(crc)));
  __m128i x1 = Load128(p + 16), x2 = Load128(p + 32), x3 = Load128(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    x0 = Fold(x0, k512, Load128(p));
    x1 = Fold(x1, k512, Load128(p + 16));
    x2 = Fold(x2, k512, Load128(p + 32));
    x3 = Fold(x3, k512, Load128(p + 48));
  }
  x0 = Fold(x0, k128, x1);
  x0 = Fold(x0, k128, x2);
  x0 = Fold(x0, k128, x3);
  for (; n >= 16; p += 16, n -= 16)
    x0 = Fold(x0, k128, Load128(p));

  // 128 bits to 64, then to 64 with 32 zero bits appended, then Barrett.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k128, 0x10));
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), k64, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  return uint32(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

bool HasCarrylessMultiply() {
  static const bool bHas = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  }();
  return bHas;
}

} // namespace

void CRC32_ProcessBuffer(CRC32_t *pulCRC, const void *pBuffer, int nBuffer) {
  Assert(nBuffer >= 0);
  if (nBuffer <= 0)
    return;
  const uint8 *p = static_cast<const uint8 *>(pBuffer);
  size_t left = size_t(nBuffer);
  uint32 crc = *pulCRC;
  if (left >= kFoldMin && HasCarrylessMultiply()) {
    const size_t folded = left & ~size_t(15);
    crc = FoldCrc(crc, p, folded);
    p += folded;
    left -= folded;
  }
  *pulCRC = TableCrc(crc, p, left);
}

CRC32_t CRC32_Final(CRC32_t pulCRC) { return ~pulCRC; }
