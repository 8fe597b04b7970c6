// bf_read: the bit-stream reader and the lossy number decodings.
//
// The reader holds up to two words of unread bits in a 64-bit register and
// tops it up a whole little-endian word at a time, whenever a word fits. A
// buffer whose length is not a multiple of 4 is read as a partial word at
// its head (its first length % 4 bytes, assembled byte by byte) followed by
// whole words, so no load ever reaches past the end of the data.
#include "basis1/bitbuf.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "basis0/dbg.h"
#include "bitbuf_local.h"
#include "mathlib/vector.h"

using namespace bitbuf_detail;

bf_read::bf_read()
    : m_pDebugName(nullptr), m_bOverflow(false), m_nDataBits(-1), m_nDataBytes(0), m_nInBufWord(0),
      m_nBitsAvail(0), m_iNextWord(0), m_pData(nullptr) {}

bf_read::bf_read(const void *pData, int nBytes, int nBits) : bf_read() {
  StartReading(pData, nBytes, 0, nBits);
}

bf_read::bf_read(const char *pDebugName, const void *pData, int nBytes, int nBits) : bf_read() {
  m_pDebugName = pDebugName;
  StartReading(pData, nBytes, 0, nBits);
}

void bf_read::StartReading(const void *pData, int nBytes, int iStartBit, int nBits) {
  nBytes = pData ? std::clamp(nBytes, 0, kMaxBufferBytes) : 0;
  m_pData = static_cast<const unsigned char *>(pData);
  m_nDataBytes = nBytes;
  m_nDataBits = (nBits < 0 || nBits > nBytes * 8) ? nBytes * 8 : nBits;
  m_bOverflow = false;
  m_nInBufWord = 0;
  m_nBitsAvail = 0;
  m_iNextWord = 0;
  if (m_pData)
    Seek(iStartBit);
}

void bf_read::SetOverflowFlag() {
  if (!m_bOverflow)
    ReportBitBufError(BITBUFERROR_BUFFER_OVERRUN, m_pDebugName);
  m_bOverflow = true;
}

int bf_read::GetNumBitsRead() const {
  // Past the end there is one pretend bit (see FetchNext).
  if (m_iNextWord > m_nDataBytes)
    return m_nDataBytes * 8 + 1 - m_nBitsAvail;
  return m_iNextWord * 8 - m_nBitsAvail;
}

// When the data is used up exactly, the reader pretends there is one more
// bit (zero) and steps past the end; only the read after that overflows.
// A stream may thus be read to its very last bit without the flag.
void bf_read::FetchNext() {
  if (m_iNextWord < m_nDataBytes) {
    Assert(m_nDataBytes - m_iNextWord >= 4);
    m_nInBufWord = LoadWord(m_pData + m_iNextWord);
    m_iNextWord += 4;
    m_nBitsAvail = 32;
  } else if (m_iNextWord == m_nDataBytes) {
    m_nInBufWord = 0;
    m_nBitsAvail = 1;
    m_iNextWord = m_nDataBytes + 1;
  } else {
    SetOverflowFlag();
    m_nInBufWord = 0;
    m_nBitsAvail = 0;
  }
}

bool bf_read::FetchNextForField() {
  if (m_iNextWord >= m_nDataBytes) {
    SetOverflowFlag();
    m_iNextWord = m_nDataBytes + 1;
    m_nInBufWord = 0;
    m_nBitsAvail = 0;
    return false;
  }
  Assert(m_nDataBytes - m_iNextWord >= 4);
  m_nInBufWord = LoadWord(m_pData + m_iNextWord);
  m_iNextWord += 4;
  m_nBitsAvail = 32;
  return true;
}

bool bf_read::Seek(int iBit) {
  bool bOk = true;
  if (iBit < 0 || iBit > m_nDataBits) {
    SetOverflowFlag();
    iBit = std::max(m_nDataBits, 0);
    bOk = false;
  }
  const int nHead = m_nDataBytes & 3;
  if (m_nDataBytes < 4 || (nHead != 0 && (iBit >> 3) < nHead)) {
    // Inside the partial head word.
    uint32 word = 0;
    for (int i = 0; i < nHead; ++i)
      word |= uint32(m_pData[i]) << (8 * i);
    const int shift = iBit & 31;
    m_iNextWord = nHead;
    m_nInBufWord = word >> shift;
    m_nBitsAvail = nHead * 8 - shift;
  } else {
    const int q = iBit - nHead * 8;
    const int shift = q & 31;
    m_iNextWord = nHead + (q >> 5) * 4;
    FetchNext();
    m_nInBufWord >>= shift;
    m_nBitsAvail = std::min(m_nBitsAvail, 32 - shift);
  }
  return bOk;
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

unsigned int bf_read::ReadUBitLongChecked(int numbits) {
  if (numbits <= 0 || numbits > 32) {
    AssertMsg(numbits == 0, "field width out of range");
    return 0;
  }
  TopUp();
  if (numbits <= m_nBitsAvail) {
    const uint32 ret = uint32(m_nInBufWord) & LowMask(numbits);
    m_nBitsAvail -= numbits;
    if (m_nBitsAvail)
      m_nInBufWord >>= numbits;
    else
      FetchNext();
    return m_bOverflow ? 0 : ret;
  }
  // The field spans into the next word: the bits left in the register (it
  // holds nothing above them) are its low part.
  uint32 ret = uint32(m_nInBufWord);
  const int nGot = m_nBitsAvail;
  if (!FetchNextForField())
    return 0;
  const int nRest = numbits - nGot;
  ret |= (uint32(m_nInBufWord) & LowMask(nRest)) << nGot;
  m_nBitsAvail -= nRest;
  if (m_nBitsAvail)
    m_nInBufWord >>= nRest;
  else
    FetchNext();
  return m_bOverflow ? 0 : ret;
}

int bf_read::ReadChar() { return ReadSBitLong(8); }
int bf_read::ReadByte() { return static_cast<int>(ReadUBitLong(8)); }
int bf_read::ReadShort() { return ReadSBitLong(16); }
int bf_read::ReadWord() { return static_cast<int>(ReadUBitLong(16)); }
int32 bf_read::ReadLong() { return static_cast<int32>(ReadUBitLong(32)); }
uint32 bf_read::ReadULong() { return ReadUBitLong(32); }

int64 bf_read::ReadLongLong() {
  const uint64 lo = ReadUBitLong(32);
  const uint64 hi = ReadUBitLong(32);
  return static_cast<int64>(lo | (hi << 32));
}

float bf_read::ReadFloat() { return std::bit_cast<float>(ReadUBitLong(32)); }

// ---------------------------------------------------------------------------
// Raw runs and strings
// ---------------------------------------------------------------------------

void bf_read::ReadBits(void *pOutData, int nBits) {
  unsigned char *pOut = static_cast<unsigned char *>(pOutData);
  for (; nBits >= 32; nBits -= 32, pOut += 4)
    StoreWord(pOut, ReadUBitLong(32));
  for (; nBits >= 8; nBits -= 8)
    *pOut++ = static_cast<unsigned char>(ReadUBitLong(8));
  if (nBits > 0)
    *pOut = static_cast<unsigned char>(ReadUBitLong(nBits));
}

bool bf_read::ReadBytes(void *pOut, int nBytes) {
  if (nBytes < 0 || nBytes > kMaxBufferBytes) {
    SetOverflowFlag();
    return false;
  }
  ReadBits(pOut, nBytes * 8);
  return !m_bOverflow;
}

bool bf_read::ReadString(char *pStr, int bufLen, bool bLine, int *pOutNumChars) {
  Assert(bufLen > 0);
  bool bTooSmall = bufLen <= 0;
  int iChar = 0;
  // An overflowed reader yields 0, so the loop always ends.
  for (;;) {
    const char c = static_cast<char>(ReadChar());
    if (c == 0 || (bLine && c == '\n'))
      break;
    if (iChar < bufLen - 1)
      pStr[iChar++] = c;
    else
      bTooSmall = true;
  }
  if (bufLen > 0)
    pStr[iChar] = 0;
  if (pOutNumChars)
    *pOutNumChars = iChar;
  return !m_bOverflow && !bTooSmall;
}

char *bf_read::ReadAndAllocateString(bool *pOverflow) {
  char str[2048];
  int nChars = 0;
  const bool bOk = ReadString(str, sizeof(str), false, &nChars);
  if (pOverflow)
    *pOverflow = !bOk;
  char *pRet = new char[nChars + 1];
  memcpy(pRet, str, nChars + 1);
  return pRet;
}

// ---------------------------------------------------------------------------
// Lossy decodings; each yields 0 once the reader has overflowed.
// ---------------------------------------------------------------------------

float bf_read::ReadBitAngle(int numbits) {
  if (numbits <= 0 || numbits > 32) {
    AssertMsg(false, "angle width out of range");
    return 0.0f;
  }
  const uint32 i = ReadUBitLong(numbits);
  // 360 / 2^n is exact in double and so is the product.
  return static_cast<float>(i * (360.0 / static_cast<double>(uint64(1) << numbits)));
}

float bf_read::ReadBitCoordChecked() {
  const int bHasInt = ReadOneBit();
  const int bHasFract = ReadOneBit();
  if (!bHasInt && !bHasFract)
    return 0.0f;
  const int bSign = ReadOneBit();
  const uint32 intval = bHasInt ? ReadUBitLong(COORD_INTEGER_BITS) + 1 : 0;
  const uint32 fractval = bHasFract ? ReadUBitLong(COORD_FRACTIONAL_BITS) : 0;
  if (m_bOverflow)
    return 0.0f;
  const float value = static_cast<float>(intval) + static_cast<float>(fractval) * COORD_RESOLUTION;
  return bSign ? -value : value;
}

float bf_read::ReadBitCoordMP(BitCoordKind kind) {
  const bool bLowPrecision = kind == BITCOORD_LOWPRECISION;
  const int bInBounds = ReadOneBit();
  const int bHasInt = ReadOneBit();
  const int intBits = bInBounds ? COORD_INTEGER_BITS_MP : COORD_INTEGER_BITS;
  float value;
  int bSign;
  if (kind == BITCOORD_INTEGRAL) {
    if (!bHasInt)
      return 0.0f;
    bSign = ReadOneBit();
    value = static_cast<float>(ReadUBitLong(intBits) + 1);
  } else {
    bSign = ReadOneBit();
    const uint32 intval = bHasInt ? ReadUBitLong(intBits) + 1 : 0;
    const uint32 fractval = bLowPrecision ? ReadUBitLong(COORD_FRACTIONAL_BITS_MP_LOWPRECISION)
                                          : ReadUBitLong(COORD_FRACTIONAL_BITS);
    const float resolution = bLowPrecision ? COORD_RESOLUTION_LOWPRECISION : COORD_RESOLUTION;
    value = static_cast<float>(intval) + static_cast<float>(fractval) * resolution;
  }
  if (m_bOverflow)
    return 0.0f;
  return bSign ? -value : value;
}

float bf_read::ReadBitCellCoord(int bits, BitCoordKind kind) {
  const uint32 intval = ReadUBitLong(bits);
  double value = intval;
  if (kind == BITCOORD_LOWPRECISION)
    value += ReadUBitLong(COORD_FRACTIONAL_BITS_MP_LOWPRECISION) * double(COORD_RESOLUTION_LOWPRECISION);
  else if (kind == BITCOORD_FULL)
    value += ReadUBitLong(COORD_FRACTIONAL_BITS) * double(COORD_RESOLUTION);
  return m_bOverflow ? 0.0f : static_cast<float>(value);
}

void bf_read::ReadBitVec3Coord(Vector &v) {
  v.Zero();
  const int bHasX = ReadOneBit();
  const int bHasY = ReadOneBit();
  const int bHasZ = ReadOneBit();
  if (bHasX)
    v.x = ReadBitCoord();
  if (bHasY)
    v.y = ReadBitCoord();
  if (bHasZ)
    v.z = ReadBitCoord();
}

float bf_read::ReadBitNormal() {
  const int bSign = ReadOneBit();
  const uint32 fractval = ReadUBitLong(NORMAL_FRACTIONAL_BITS);
  if (m_bOverflow)
    return 0.0f;
  const float value = static_cast<float>(fractval * NORMAL_RESOLUTION);
  return bSign ? -value : value;
}
