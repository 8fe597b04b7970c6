// bf_write: the bit-stream writer and the lossy number encodings.
#include "basis1/bitbuf.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "basis0/dbg.h"
#include "bitbuf_local.h"
#include "mathlib/vector.h"

using namespace bitbuf_detail;

// ---------------------------------------------------------------------------
// Error hook (shared with the reader)
// ---------------------------------------------------------------------------

static std::atomic<BitBufErrorHandler> g_BitBufErrorHandler{nullptr};

void SetBitBufErrorHandler(BitBufErrorHandler fn) {
  g_BitBufErrorHandler.store(fn, std::memory_order_relaxed);
}

void bitbuf_detail::ReportBitBufError(BitBufErrorType errorType, const char *pDebugName) {
  if (BitBufErrorHandler fn = g_BitBufErrorHandler.load(std::memory_order_relaxed))
    fn(errorType, pDebugName);
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

bf_write::bf_write()
    : m_pData(nullptr), m_nDataBytes(0), m_nDataBits(-1), m_iCurBit(0), m_iFastEnd(0), m_bOverflow(false),
      m_bAssertOnOverflow(true), m_pDebugName(nullptr) {}

bf_write::bf_write(void *pData, int nBytes, int nMaxBits) : bf_write() {
  StartWriting(pData, nBytes, 0, nMaxBits);
}

bf_write::bf_write(const char *pDebugName, void *pData, int nBytes, int nMaxBits) : bf_write() {
  m_pDebugName = pDebugName;
  StartWriting(pData, nBytes, 0, nMaxBits);
}

void bf_write::StartWriting(void *pData, int nBytes, int iStartBit, int nMaxBits) {
  // The writer stores whole words, so only whole words of the buffer are used.
  nBytes = pData ? std::clamp(nBytes, 0, kMaxBufferBytes) & ~3 : 0;
  m_pData = static_cast<unsigned char *>(pData);
  m_nDataBytes = nBytes;
  // A bit count above the buffer would let writes run past it.
  AssertMsg(nMaxBits <= nBytes * 8, "bit count beyond the buffer");
  m_nDataBits = (nMaxBits < 0 || nMaxBits > nBytes * 8) ? nBytes * 8 : nMaxBits;
  m_iCurBit = std::clamp(iStartBit, 0, m_nDataBits);
  m_bOverflow = false;
  m_iFastEnd = FastEnd();
}

int bf_write::FastEnd() const {
  // The inline path touches the 8-byte unit holding the position and the
  // next, so the position must be in a unit that has a full unit after it.
  const int nUnitsEnd = m_nDataBytes >= 16 ? (m_nDataBytes - 8) / 8 * 64 : 0;
  return m_bOverflow ? 0 : std::min(m_nDataBits, nUnitsEnd);
}

void bf_write::Reset() {
  m_iCurBit = 0;
  m_bOverflow = false;
  m_iFastEnd = FastEnd();
}

void bf_write::SetOverflowFlag() {
  if (!m_bOverflow && m_bAssertOnOverflow)
    ReportBitBufError(BITBUFERROR_BUFFER_OVERRUN, m_pDebugName);
  m_bOverflow = true;
  m_iFastEnd = 0;
}

void bf_write::FailFieldWrite() {
  SetOverflowFlag();
  m_iCurBit = std::max(m_iCurBit, m_nDataBits);
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

// Puts the low nBits (1..32) of value, already masked, at bit iBit: one
// masked update of the word holding iBit and, when the field crosses into the
// next word, one of that word. The caller has checked the room.
static void InsertBits(unsigned char *pData, int iBit, uint32 value, int nBits) {
  unsigned char *pWord = pData + (iBit >> 5) * 4;
  const int shift = iBit & 31;
  const uint32 fieldMask = LowMask(nBits) << shift;
  StoreWord(pWord, (LoadWord(pWord) & ~fieldMask) | (value << shift));
  const int nFirst = 32 - shift;
  if (nBits > nFirst) {
    const uint32 restMask = LowMask(nBits - nFirst);
    StoreWord(pWord + 4, (LoadWord(pWord + 4) & ~restMask) | (value >> nFirst));
  }
}

void bf_write::WriteOneBitChecked(int nValue) {
  if (m_bOverflow)
    return;
  if (m_iCurBit >= m_nDataBits) {
    SetOverflowFlag();
    return;
  }
  unsigned char &b = m_pData[m_iCurBit >> 3];
  const unsigned char bit = static_cast<unsigned char>(1u << (m_iCurBit & 7));
  b = nValue ? (b | bit) : (b & ~bit);
  ++m_iCurBit;
}

void bf_write::WriteUBitLongChecked(unsigned int data, int numbits) {
  if (numbits <= 0 || numbits > 32) {
    AssertMsg(numbits == 0, "field width out of range");
    return;
  }
  if (data & ~LowMask(numbits)) {
    ReportBitBufError(BITBUFERROR_VALUE_OUT_OF_RANGE, m_pDebugName);
    data &= LowMask(numbits);
  }
  if (GetNumBitsLeft() < numbits) {
    FailFieldWrite();
    return;
  }
  InsertBits(m_pData, m_iCurBit, data, numbits);
  m_iCurBit += numbits;
}

// The head and the rest as separate fields, so that near the end the head
// may fit when the rest does not, as the overflow rules have it.
void bf_write::WriteUBitVarChecked(unsigned int data) {
  const uint32 low = data & 15;
  if (data < 16)
    WriteUBitLong(low, 6);
  else if (data < 256)
    WriteUBitLong(low | (1 << 4) | ((data >> 4) << 6), 10);
  else if (data < 4096)
    WriteUBitLong(low | (2 << 4) | ((data >> 4) << 6), 14);
  else {
    WriteUBitLong(low | (3 << 4), 6);
    WriteUBitLong(data >> 4, 28);
  }
}

void bf_write::WriteChar(int val) { WriteSBitLong(val, 8); }
void bf_write::WriteByte(int val) { WriteUBitLong(static_cast<unsigned int>(val), 8); }
void bf_write::WriteShort(int val) { WriteSBitLong(val, 16); }
void bf_write::WriteWord(int val) { WriteUBitLong(static_cast<unsigned int>(val), 16); }
void bf_write::WriteLong(int32 val) { WriteSBitLong(val, 32); }
void bf_write::WriteULong(uint32 val) { WriteUBitLong(val, 32); }

void bf_write::WriteLongLong(int64 val) {
  const uint64 u = static_cast<uint64>(val);
  WriteUBitLong(static_cast<uint32>(u), 32);
  WriteUBitLong(static_cast<uint32>(u >> 32), 32);
}

void bf_write::WriteFloat(float val) { WriteUBitLong(std::bit_cast<uint32>(val), 32); }

// ---------------------------------------------------------------------------
// Raw runs
// ---------------------------------------------------------------------------

bool bf_write::WriteBits(const void *pInData, int nBits) {
  if (nBits < 0 || nBits > GetNumBitsLeft()) {
    SetOverflowFlag();
    return false;
  }
  const unsigned char *pIn = static_cast<const unsigned char *>(pInData);
  if ((m_iCurBit & 7) == 0) {
    // On a byte boundary the stream bytes are the input bytes.
    const int nBytes = nBits >> 3;
    if (nBytes > 0)
      memcpy(m_pData + (m_iCurBit >> 3), pIn, nBytes);
    m_iCurBit += nBytes * 8;
    pIn += nBytes;
    nBits &= 7;
  } else {
    for (; nBits >= 32; nBits -= 32, pIn += 4, m_iCurBit += 32)
      InsertBits(m_pData, m_iCurBit, LoadWord(pIn), 32);
    for (; nBits >= 8; nBits -= 8, ++pIn, m_iCurBit += 8)
      InsertBits(m_pData, m_iCurBit, *pIn, 8);
  }
  if (nBits > 0) {
    InsertBits(m_pData, m_iCurBit, *pIn & LowMask(nBits), nBits);
    m_iCurBit += nBits;
  }
  return !m_bOverflow;
}

bool bf_write::WriteBytes(const void *pBuf, int nBytes) {
  if (nBytes < 0 || nBytes > kMaxBufferBytes) {
    SetOverflowFlag();
    return false;
  }
  return WriteBits(pBuf, nBytes * 8);
}

bool bf_write::WriteBitsFromBuffer(bf_read *pIn, int nBits) {
  for (; nBits > 32; nBits -= 32)
    WriteUBitLong(pIn->ReadUBitLong(32), 32);
  if (nBits > 0)
    WriteUBitLong(pIn->ReadUBitLong(nBits), nBits);
  return !m_bOverflow && !pIn->IsOverflowed();
}

bool bf_write::WriteString(const char *pStr) {
  if (!pStr) {
    WriteByte(0);
    return !m_bOverflow;
  }
  const size_t len = strlen(pStr) + 1; // with the terminator
  if (len > static_cast<size_t>(kMaxBufferBytes)) {
    SetOverflowFlag();
    return false;
  }
  WriteBytes(pStr, static_cast<int>(len));
  return !m_bOverflow;
}

// ---------------------------------------------------------------------------
// Lossy encodings. Products that the encodings define in single precision
// are computed in float (f * 32 and the like); comparisons they define in
// double precision are made in double.
// ---------------------------------------------------------------------------

// n bits of a / 360 of a turn; negative angles wrap to their positive equal.
void bf_write::WriteBitAngle(float fAngle, int numbits) {
  if (numbits <= 0 || numbits > 32) {
    AssertMsg(false, "angle width out of range");
    return;
  }
  const float scale = static_cast<float>(uint64(1) << numbits);
  const int64 d = TruncToInt64(fAngle * (1.0f / 360.0f) * scale);
  WriteUBitLong(static_cast<uint32>(d) & LowMask(numbits), numbits);
}

// World coordinate at 1/32 resolution: has-integer and has-fraction flags;
// when either is set a sign bit, then integer - 1 in 14 bits and the
// fraction in 5 bits, each only when present. The inline form takes the
// common case; this one goes field by field, for the overflow rules, the
// out-of-range report and values beyond the integer field.
void bf_write::WriteBitCoordChecked(float f) {
  const uint32 intval = AbsTrunc(f);
  const uint32 fractval = AbsTrunc(f * COORD_DENOMINATOR) & (COORD_DENOMINATOR - 1);
  WriteOneBit(intval != 0);
  WriteOneBit(fractval != 0);
  if (!intval && !fractval)
    return;
  WriteOneBit(f <= -COORD_RESOLUTION);
  if (intval)
    WriteUBitLong(intval - 1, COORD_INTEGER_BITS);
  if (fractval)
    WriteUBitLong(fractval, COORD_FRACTIONAL_BITS);
}

// Coordinate with a short form: an in-bounds bit (integer part below 2048)
// selects 11 or 14 integer bits. Order: in-bounds, has-integer, sign,
// integer - 1, fraction; the integral kind writes no fraction and stops
// after has-integer when it is clear.
void bf_write::WriteBitCoordMP(float f, BitCoordKind kind) {
  const bool bLowPrecision = kind == BITCOORD_LOWPRECISION;
  const double resolution = bLowPrecision ? COORD_RESOLUTION_LOWPRECISION : COORD_RESOLUTION;
  const bool bSign = static_cast<double>(f) <= -resolution;
  const uint32 intval = AbsTrunc(f);
  const uint32 fractval =
      bLowPrecision ? AbsTrunc(f * COORD_DENOMINATOR_LOWPRECISION) & (COORD_DENOMINATOR_LOWPRECISION - 1)
                    : AbsTrunc(f * COORD_DENOMINATOR) & (COORD_DENOMINATOR - 1);
  const bool bInBounds = intval < (1u << COORD_INTEGER_BITS_MP);
  const int intBits = bInBounds ? COORD_INTEGER_BITS_MP : COORD_INTEGER_BITS;

  WriteOneBit(bInBounds);
  WriteOneBit(intval != 0);
  if (kind == BITCOORD_INTEGRAL) {
    if (intval) {
      WriteOneBit(bSign);
      WriteUBitLong(intval - 1, intBits);
    }
    return;
  }
  WriteOneBit(bSign);
  if (intval)
    WriteUBitLong(intval - 1, intBits);
  WriteUBitLong(fractval, bLowPrecision ? COORD_FRACTIONAL_BITS_MP_LOWPRECISION : COORD_FRACTIONAL_BITS);
}

// Non-negative cell-relative coordinate: the integer part in `bits` bits,
// then the fraction unless integral. No sign.
void bf_write::WriteBitCellCoord(float f, int bits, BitCoordKind kind) {
  WriteUBitLong(AbsTrunc(f), bits);
  if (kind == BITCOORD_LOWPRECISION)
    WriteUBitLong(AbsTrunc(f * COORD_DENOMINATOR_LOWPRECISION) & (COORD_DENOMINATOR_LOWPRECISION - 1),
                  COORD_FRACTIONAL_BITS_MP_LOWPRECISION);
  else if (kind == BITCOORD_FULL)
    WriteUBitLong(AbsTrunc(f * COORD_DENOMINATOR) & (COORD_DENOMINATOR - 1), COORD_FRACTIONAL_BITS);
}

// Three presence bits (x, y, z: |component| at least 1/32), then the
// present components as world coordinates in that order.
void bf_write::WriteBitVec3Coord(const Vector &v) {
  const bool bPresent[3] = {v.x >= COORD_RESOLUTION || v.x <= -COORD_RESOLUTION,
                            v.y >= COORD_RESOLUTION || v.y <= -COORD_RESOLUTION,
                            v.z >= COORD_RESOLUTION || v.z <= -COORD_RESOLUTION};
  for (bool b : bPresent)
    WriteOneBit(b);
  const float components[3] = {v.x, v.y, v.z};
  for (int i = 0; i < 3; ++i) {
    if (bPresent[i])
      WriteBitCoord(components[i]);
  }
}

// One unit-vector component: a sign bit, then |f| * 2047 in 11 bits,
// clamped to 2047.
void bf_write::WriteBitNormal(float f) {
  WriteOneBit(static_cast<double>(f) <= -NORMAL_RESOLUTION);
  const uint32 fractval = std::min(AbsTrunc(f * NORMAL_DENOMINATOR), static_cast<uint32>(NORMAL_DENOMINATOR));
  WriteUBitLong(fractval, NORMAL_FRACTIONAL_BITS);
}
