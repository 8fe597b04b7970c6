// Bit streams. bf_write packs fields of 1 to 32 bits (and longer raw runs)
// into a caller's buffer without byte alignment; bf_read takes them out again
// in the same order. Network messages, entity deltas, string-table updates
// and demo records are all built on these, and the writer and the reader
// usually live in different modules, so every encoding here is fixed bit for
// bit.
//
// Stream order: bit i of a stream is bit (i % 8) of byte (i / 8), and every
// field is stored least significant bit first. In memory both sides work on
// little-endian words (of 32 and 64 bits), which gives the same bytes.
//
// Ownership: neither object owns memory. The caller allocates the buffer,
// keeps it alive while the object is attached and frees it. Both are plain
// values for one thread, usually kept on the stack for one message.
//
// Failure: a write that does not fit and a read past the end of the data set
// a sticky overflow flag; failed reads yield 0. Check IsOverflowed() once
// after a whole message and drop the message when it is set. Nothing is
// thrown; the buffers never read or write outside their buffer.
#pragma once

#include "basis0/platform.h"

// Constants of the lossy number encodings.
constexpr int COORD_INTEGER_BITS = 14;   // integer part up to 16384
constexpr int COORD_FRACTIONAL_BITS = 5; // resolution 1/32
constexpr int COORD_DENOMINATOR = 1 << COORD_FRACTIONAL_BITS;
constexpr float COORD_RESOLUTION = 1.0f / COORD_DENOMINATOR;
constexpr int COORD_INTEGER_BITS_MP = 11;                // short form: integer part below 2048
constexpr int COORD_FRACTIONAL_BITS_MP_LOWPRECISION = 3; // resolution 1/8
constexpr int COORD_DENOMINATOR_LOWPRECISION = 1 << COORD_FRACTIONAL_BITS_MP_LOWPRECISION;
constexpr float COORD_RESOLUTION_LOWPRECISION = 1.0f / COORD_DENOMINATOR_LOWPRECISION;
constexpr int NORMAL_FRACTIONAL_BITS = 11;
constexpr int NORMAL_DENOMINATOR = (1 << NORMAL_FRACTIONAL_BITS) - 1; // 2047
constexpr double NORMAL_RESOLUTION = 1.0 / NORMAL_DENOMINATOR;

// Variant of the multiplayer and cell coordinate encodings.
enum BitCoordKind {
  BITCOORD_FULL = 0,         // 5 fraction bits
  BITCOORD_LOWPRECISION = 1, // 3 fraction bits
  BITCOORD_INTEGRAL = 2,     // no fraction
};

// Kinds passed to the error hook.
enum BitBufErrorType {
  BITBUFERROR_VALUE_OUT_OF_RANGE = 0, // a value did not fit its field (it was masked)
  BITBUFERROR_BUFFER_OVERRUN = 1,     // a write did not fit / a read ran past the data
  BITBUFERROR_NUM_ERRORS
};

using BitBufErrorHandler = void (*)(BitBufErrorType errorType, const char *pDebugName);

// Installs the diagnostics hook (null removes it). It is called when a buffer
// sets its overflow flag (writers only while assert-on-overflow is on) and
// when a writer is handed a value wider than its field. The buffers still
// report failures to their callers only through the overflow flag. One hook
// per module (this library is linked into each); set it once at start-up.
void SetBitBufErrorHandler(BitBufErrorHandler fn);

class Vector;
class bf_read;

class bf_write {
public:
  // An empty writer: every write overflows until StartWriting attaches a buffer.
  bf_write();
  // Attaches at bit 0. nBytes is rounded down to a multiple of 4; nMaxBits -1
  // means nBytes * 8 and is never allowed above it.
  bf_write(void *pData, int nBytes, int nMaxBits = -1);
  bf_write(const char *pDebugName, void *pData, int nBytes, int nMaxBits = -1);

  // Re-attaches (as the constructor) with the position at iStartBit; clears
  // the overflow flag and keeps the debug name and assert-on-overflow setting.
  void StartWriting(void *pData, int nBytes, int iStartBit = 0, int nMaxBits = -1);
  // Back to bit 0 with the overflow flag cleared.
  void Reset();

  void SetDebugName(const char *pDebugName) { m_pDebugName = pDebugName; }
  const char *GetDebugName() const { return m_pDebugName; }
  // Only decides whether an overflow is passed to the error hook.
  void SetAssertOnOverflow(bool bAssert) { m_bAssertOnOverflow = bAssert; }

  int GetNumBytesWritten() const { return (m_iCurBit + 7) >> 3; }
  int GetNumBitsWritten() const { return m_iCurBit; }
  int GetMaxNumBits() const { return m_nDataBits; }
  int GetNumBitsLeft() const { return m_nDataBits - m_iCurBit; }
  int GetNumBytesLeft() const { return GetNumBitsLeft() >> 3; }
  unsigned char *GetBasePointer() { return m_pData; }
  const unsigned char *GetBasePointer() const { return m_pData; }
  bool IsOverflowed() const { return m_bOverflow; }
  void SetOverflowFlag();

  // 1 bit: 1 when nValue is non-zero. Skipped while the writer is overflowed.
  void WriteOneBit(int nValue);
  // The low numbits (1..32) of data. Wider values are masked to the field.
  void WriteUBitLong(unsigned int data, int numbits);
  // The low numbits - 1 bits of data, then a sign bit: two's complement for
  // values in -2^(numbits-1) .. 2^(numbits-1) - 1.
  void WriteSBitLong(int data, int numbits);
  // 6, 10, 14 or 34 bits: a 6-bit head with value bits 0-3 and a selector in
  // bits 4-5 (0, 1, 2, 3 for values below 16, 256, 4096 and the rest), then
  // value >> 4 in 0, 4, 8 or 28 bits.
  void WriteUBitVar(unsigned int data);
  void WriteChar(int val);  // 8 bits signed
  void WriteByte(int val);  // 8 bits unsigned
  void WriteShort(int val); // 16 bits signed
  void WriteWord(int val);  // 16 bits unsigned
  void WriteLong(int32 val);
  void WriteULong(uint32 val);
  void WriteLongLong(int64 val); // low 32 bits, then high 32 bits
  void WriteFloat(float val);    // the raw IEEE single-precision bits

  // Raw runs; all or nothing: a run that does not fit sets the overflow flag,
  // writes nothing and leaves the position. True unless the writer is overflowed.
  bool WriteBytes(const void *pBuf, int nBytes);
  bool WriteBits(const void *pIn, int nBits);
  // Copies nBits from a reader; false when either side overflowed.
  bool WriteBitsFromBuffer(bf_read *pIn, int nBits);
  // The characters and a zero byte; null writes just the zero byte.
  bool WriteString(const char *pStr);

  // Lossy encodings of the engine's numbers (see bitbuf_write.cpp).
  void WriteBitAngle(float fAngle, int numbits);
  void WriteBitCoord(float f);
  void WriteBitCoordMP(float f, BitCoordKind kind);
  void WriteBitCellCoord(float f, int bits, BitCoordKind kind);
  void WriteBitVec3Coord(const Vector &v);
  void WriteBitNormal(float f);

private:
  // The full checks of WriteOneBit and WriteUBitLong, for what their inline
  // fast paths do not take (a bad width, a value wider than its field, no room).
  void WriteOneBitChecked(int nValue);
  void WriteUBitLongChecked(unsigned int data, int numbits);
  // Moves the position to the end after a failed field write, so that every
  // further multi-bit write fails as well.
  void FailFieldWrite();
  void WriteUBitVarChecked(unsigned int data);
  int FastEnd() const; // m_iFastEnd for the buffer and overflow flag
  void WriteBitCoordChecked(float f);
  // Writes a field of 1..64 bits that ends at or before m_iFastEnd.
  void InsertFast(uint64 data, int numbits);

  unsigned char *m_pData;
  int m_nDataBytes; // a multiple of 4
  int m_nDataBits;
  int m_iCurBit;
  // A field ending at or before this position fits both the bit count and
  // the two 64-bit units the inline path updates; 0 while the writer is
  // overflowed, so that the inline paths need not test the flag.
  int m_iFastEnd;
  bool m_bOverflow;
  bool m_bAssertOnOverflow;
  const char *m_pDebugName;
};

class bf_read {
public:
  bf_read();
  // Attaches as StartReading.
  bf_read(const void *pData, int nBytes, int nBits = -1);
  bf_read(const char *pDebugName, const void *pData, int nBytes, int nBits = -1);

  // Attaches to nBytes of data (any length) and seeks to iStartBit; nBits -1
  // means nBytes * 8 and is never allowed above it. Clears the overflow flag.
  void StartReading(const void *pData, int nBytes, int iStartBit = 0, int nBits = -1);
  // Moves to bit iBit; a position below 0 or beyond the bit count sets the
  // overflow flag, seeks to the bit count and returns false.
  bool Seek(int iBit);

  void SetDebugName(const char *pDebugName) { m_pDebugName = pDebugName; }
  const char *GetDebugName() const { return m_pDebugName; }

  bool IsOverflowed() const { return m_bOverflow; }
  void SetOverflowFlag();
  // Reads are bounded by the byte count only: reading past the bit count but
  // within the last byte is not an overflow, it makes the bits left negative.
  int GetNumBitsRead() const;
  int GetNumBitsLeft() const { return m_nDataBits - GetNumBitsRead(); }
  int GetNumBytesLeft() const { return GetNumBitsLeft() >> 3; }
  const unsigned char *GetBasePointer() const { return m_pData; }

  // Each is the inverse of the bf_write operation of the same shape.
  int ReadOneBit();
  unsigned int ReadUBitLong(int numbits);
  int ReadSBitLong(int numbits); // sign-extends from bit numbits - 1
  unsigned int ReadUBitVar();
  int ReadChar();
  int ReadByte();
  int ReadShort();
  int ReadWord();
  int32 ReadLong();
  uint32 ReadULong();
  int64 ReadLongLong();
  float ReadFloat();

  // Into memory in stream order; the last partial byte gets only the
  // remaining low bits, its upper bits zero.
  void ReadBits(void *pOut, int nBits);
  bool ReadBytes(void *pOut, int nBytes); // true unless overflowed

  float ReadBitAngle(int numbits); // in [0, 360)
  float ReadBitCoord();
  float ReadBitCoordMP(BitCoordKind kind);
  float ReadBitCellCoord(int bits, BitCoordKind kind);
  void ReadBitVec3Coord(Vector &v);
  float ReadBitNormal();

  // Reads characters up to a zero byte (or a newline when bLine; it is
  // consumed, not stored). Stores at most bufLen - 1 of them and always
  // terminates; the rest of the string is consumed and dropped. The count is
  // what was stored. False when characters were dropped or the reader
  // overflowed.
  bool ReadString(char *pStr, int bufLen, bool bLine = false, int *pOutNumChars = nullptr);
  // ReadString into a 2048-byte scratch buffer, returned as a new[] copy that
  // the caller delete[]s; *pOverflow is true when ReadString returned false.
  char *ReadAndAllocateString(bool *pOverflow = nullptr);

private:
  // ReadUBitLong when the field is not wholly inside the register (or the
  // width is bad, or the reader has overflowed).
  unsigned int ReadUBitLongChecked(int numbits);
  float ReadBitCoordChecked();
  // Adds the next whole word of the data while the register has room for it.
  void TopUp() { TopUp(m_nInBufWord, m_nBitsAvail); }
  // The same on copies of the register, which the inline reads keep in
  // registers and store once.
  void TopUp(uint64 &inBufWord, int &nBitsAvail);
  // Refill at a word boundary, when the current word is used up.
  void FetchNext();
  // Refill in the middle of a field; overflows at once at the end of the data.
  bool FetchNextForField();

  const char *m_pDebugName;
  bool m_bOverflow;
  int m_nDataBits;
  int m_nDataBytes;
  uint64 m_nInBufWord; // unread bits of up to two words, next bit in bit 0
  int m_nBitsAvail;    // how many of them there are
  int m_iNextWord;     // byte offset of the next word; m_nDataBytes + 1 once past the end
  const unsigned char *m_pData;
};

// Field reads and writes are the inner loop of every message and entity
// delta, so their common case is inline: a field that fits the current word
// (reading) or the buffer (writing). Everything else goes through the
// checked, out-of-line forms, which keep the overflow rules.

// The fast paths update the stream in 64-bit units counted from the buffer
// start: the unit holding the position is read, merged and stored whole, and
// so is the next one when the field spills into it. Consecutive fields thus
// load exactly what the previous one stored, and the branch on a spill is
// taken once per 64 bits. Bits outside the field keep their values. Near the
// end of the buffer, where the next unit is not all inside it, the checked
// forms take over.
inline void bf_write::InsertFast(uint64 data, int numbits) {
  const int iCurBit = m_iCurBit;
  unsigned char *pUnit = m_pData + size_t(unsigned(iCurBit) >> 6) * 8;
  const int shift = iCurBit & 63;
  const uint64 mask = ~0ull >> (64 - numbits);
  uint64 unit;
  __builtin_memcpy(&unit, pUnit, 8);
  unit = (unit & ~(mask << shift)) | (data << shift);
  __builtin_memcpy(pUnit, &unit, 8);
  if (__builtin_expect(shift + numbits > 64, 0)) {
    __builtin_memcpy(&unit, pUnit + 8, 8);
    unit = (unit & ~(mask >> (64 - shift))) | (data >> (64 - shift));
    __builtin_memcpy(pUnit + 8, &unit, 8);
  }
  m_iCurBit = iCurBit + numbits;
}

inline void bf_write::WriteOneBit(int nValue) {
  if (__builtin_expect(m_iCurBit >= m_iFastEnd, 0)) {
    WriteOneBitChecked(nValue);
    return;
  }
  InsertFast(nValue ? 1u : 0u, 1);
}

inline void bf_write::WriteUBitLong(unsigned int data, int numbits) {
  if (__builtin_expect(unsigned(numbits - 1) >= 32u || (uint64(data) >> numbits) != 0 ||
                           m_iCurBit + numbits > m_iFastEnd,
                       0)) {
    WriteUBitLongChecked(data, numbits);
    return;
  }
  InsertFast(data, numbits);
}

inline void bf_write::WriteSBitLong(int data, int numbits) {
  if (unsigned(numbits - 1) >= 32u) {
    WriteUBitLongChecked(0, numbits); // reports the bad width
    return;
  }
  const uint32 low = static_cast<uint32>(data) & uint32((uint64(1) << (numbits - 1)) - 1);
  const uint32 sign = data < 0 ? uint32(1) << (numbits - 1) : 0;
  WriteUBitLong(low | sign, numbits);
}

inline void bf_write::WriteUBitVar(unsigned int data) {
  // Head: value bits 0-3, selector in bits 4-5; the rest of the value follows.
  // One branch per size, so that each insert has a constant width.
  const int iEnd = m_iCurBit + (data < 16 ? 6 : data < 256 ? 10 : data < 4096 ? 14 : 34);
  if (__builtin_expect(iEnd > m_iFastEnd, 0)) {
    WriteUBitVarChecked(data);
    return;
  }
  const uint64 low = data & 15;
  if (data < 16)
    InsertFast(low, 6);
  else if (data < 256)
    InsertFast(low | (1 << 4) | (uint64(data >> 4) << 6), 10);
  else if (data < 4096)
    InsertFast(low | (2 << 4) | (uint64(data >> 4) << 6), 14);
  else
    InsertFast(low | (3 << 4) | (uint64(data >> 4) << 6), 34);
}

inline void bf_write::WriteBitCoord(float f) {
  // Up to 22 bits; |f| below 16385 keeps the integer part within its field
  // and f * 32 within an int (NaN fails the test too).
  if (__builtin_expect(!(__builtin_fabsf(f) < 16385.0f) || m_iCurBit + 22 > m_iFastEnd, 0)) {
    WriteBitCoordChecked(f);
    return;
  }
  const int32 i = int32(f), q = int32(f * COORD_DENOMINATOR);
  const uint32 intval = uint32(i < 0 ? -i : i);
  const uint32 fractval = uint32(q < 0 ? -q : q) & (COORD_DENOMINATOR - 1);
  // The sign bit is only set with a non-zero part: f <= -1/32 makes one.
  const uint64 head = uint64(intval != 0) | uint64(fractval != 0) << 1 | uint64(f <= -COORD_RESOLUTION) << 2;
  // A branch per shape, each with a constant width.
  if (intval) {
    const uint64 bits = head | uint64(intval - 1) << 3;
    if (fractval)
      InsertFast(bits | uint64(fractval) << (3 + COORD_INTEGER_BITS), 3 + COORD_INTEGER_BITS + COORD_FRACTIONAL_BITS);
    else
      InsertFast(bits, 3 + COORD_INTEGER_BITS);
  } else if (fractval) {
    InsertFast(head | uint64(fractval) << 3, 3 + COORD_FRACTIONAL_BITS);
  } else {
    InsertFast(0, 2);
  }
}

inline void bf_read::TopUp(uint64 &inBufWord, int &nBitsAvail) {
  if (nBitsAvail <= 32 && m_iNextWord + 4 <= m_nDataBytes) {
    uint32 word;
    __builtin_memcpy(&word, m_pData + m_iNextWord, 4);
    inBufWord |= uint64(word) << nBitsAvail;
    m_iNextWord += 4;
    nBitsAvail += 32;
  }
}

inline unsigned int bf_read::ReadUBitLong(int numbits) {
  uint64 inBufWord = m_nInBufWord;
  int nBitsAvail = m_nBitsAvail;
  TopUp(inBufWord, nBitsAvail);
  // Strictly inside the register: it never runs dry here, and it holds
  // nothing above its unread bits.
  if (__builtin_expect(numbits > 0 && numbits <= 32 && numbits < nBitsAvail && !m_bOverflow, 1)) {
    m_nInBufWord = inBufWord >> numbits;
    m_nBitsAvail = nBitsAvail - numbits;
    return uint32(inBufWord) & (0xFFFFFFFFu >> (32 - numbits));
  }
  m_nInBufWord = inBufWord;
  m_nBitsAvail = nBitsAvail;
  return ReadUBitLongChecked(numbits);
}

inline int bf_read::ReadOneBit() { return static_cast<int>(ReadUBitLong(1)); }

inline int bf_read::ReadSBitLong(int numbits) {
  if (unsigned(numbits - 1) >= 32u)
    return static_cast<int>(ReadUBitLongChecked(numbits)); // reports the bad width, gives 0
  const int shift = 32 - numbits;
  return static_cast<int32>(ReadUBitLong(numbits) << shift) >> shift;
}

inline unsigned int bf_read::ReadUBitVar() {
  // The selector picks a constant width, so each read is the inline one.
  const uint32 head = ReadUBitLong(6);
  switch (head >> 4) {
  case 0:
    return head;
  case 1:
    return (head & 15) | (ReadUBitLong(4) << 4);
  case 2:
    return (head & 15) | (ReadUBitLong(8) << 4);
  default:
    return (head & 15) | (ReadUBitLong(28) << 4);
  }
}

inline float bf_read::ReadBitCoord() {
  // At most 22 bits: decoded in the register when they are all there.
  uint64 bits = m_nInBufWord;
  int nBitsAvail = m_nBitsAvail;
  TopUp(bits, nBitsAvail);
  m_nInBufWord = bits;
  m_nBitsAvail = nBitsAvail;
  if (__builtin_expect(nBitsAvail <= 22 || m_bOverflow, 0))
    return ReadBitCoordChecked();
  int n = 2;
  float value = 0.0f;
  if (bits & 3) {
    n = 3;
    uint32 intval = 0, fractval = 0;
    if (bits & 1) {
      intval = (uint32(bits >> n) & ((1u << COORD_INTEGER_BITS) - 1)) + 1;
      n += COORD_INTEGER_BITS;
    }
    if (bits & 2) {
      fractval = uint32(bits >> n) & (COORD_DENOMINATOR - 1);
      n += COORD_FRACTIONAL_BITS;
    }
    value = static_cast<float>(intval) + static_cast<float>(fractval) * COORD_RESOLUTION;
    value = (bits & 4) ? -value : value;
  }
  m_nInBufWord = bits >> n;
  m_nBitsAvail = nBitsAvail - n;
  return value;
}
