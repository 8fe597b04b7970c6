// CRC-32, table driven and eight bytes at a time ("slicing by eight"): the
// checksum of map files and lumps sits on the load path.
#include "basis1/checksum_crc.h"

#include "basis0/dbg.h"

#include <array>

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

void CRC32_ProcessBuffer(CRC32_t *pulCRC, const void *pBuffer, int nBuffer) {
  Assert(nBuffer >= 0);
  const uint8 *p = static_cast<const uint8 *>(pBuffer);
  uint32 crc = *pulCRC;
  int left = nBuffer;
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
  *pulCRC = crc;
}

CRC32_t CRC32_Final(CRC32_t pulCRC) { return ~pulCRC; }
