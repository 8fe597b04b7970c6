// CUtlBuffer: the byte buffer that carries text and binary files and message
// bodies. It has a get (read) position and a put (write) position over one
// block of memory, which it owns and grows on writes, or which the caller
// supplies (fixed size unless the buffer may move it into owned memory).
//
// In text mode numbers are read and written as text, white space is skipped,
// tokens and delimited strings (with character-escape conversions,
// CUtlCharConversion) are parsed, and written lines are indented with tabs.
// In binary mode values are read and written in the host's byte order, or
// byte-swapped when swapping is active.
//
// Reading is safe on any bytes: a read past the readable end (the highest put
// position reached) sets a sticky get-overflow bit, yields zero values, empty
// strings or false, and never touches memory outside the data. Writes that do
// not fit a fixed buffer set a sticky put-overflow bit and write nothing.
// Check IsValid() once after a run of reads. Every text destination takes its
// size in bytes, terminator included.
//
// Two overflow hooks let derived buffers page data in and out; positions are
// logical and byte p lives at memory index p - m_nOffset.
//
// A buffer is not locked; one thread uses it at a time.
#pragma once

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/byteswap.h"
#include "basis1/utlmemory.h"

#include <cstdarg>

struct characterset_t;

// Escape conversions for delimited text: which characters are written as the
// escape character plus a replacement sequence, and how a sequence found
// after the escape character reads back.
class CUtlCharConversion {
public:
  struct ConversionArray_t {
    char m_nActualChar;
    const char *m_pReplacementString;
  };

  CUtlCharConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray);
  virtual ~CUtlCharConversion() = default;

  char GetEscapeChar() const { return m_nEscapeChar; }
  const char *GetDelimiter() const { return m_pDelimiter; }
  int GetDelimiterLength() const { return m_nDelimiterLength; }
  // The replacement sequence of a character (without the escape character)
  // and its length; length 0 when the character is written as itself.
  const char *GetConversionString(char c) const {
    return m_pReplacements[(unsigned char)c].m_pReplacementString;
  }
  int GetConversionLength(char c) const { return m_pReplacements[(unsigned char)c].m_nLength; }
  int MaxConversionLength() const { return m_nMaxConversionLength; }

  // The character that the sequence at pString (just after an escape
  // character) stands for, with the sequence's length; 0 and length 0 when
  // there is none. pString is zero-terminated.
  virtual char FindConversion(const char *pString, int *pLength);

protected:
  struct ConversionInfo_t {
    int m_nLength;
    const char *m_pReplacementString;
  };

  char m_nEscapeChar;
  const char *m_pDelimiter;
  int m_nDelimiterLength;
  int m_nCount;
  int m_nMaxConversionLength;
  char m_pList[256];
  ConversionInfo_t m_pReplacements[256];
};

// Backslash escapes of C strings, between double quotes.
CUtlCharConversion *GetCStringCharConversion();
// Double-quoted text with no escapes.
CUtlCharConversion *GetNoEscCharConversion();

class CUtlBuffer {
public:
  enum SeekType_t { SEEK_HEAD = 0, SEEK_CURRENT, SEEK_TAIL };

  enum BufferFlags_t {
    TEXT_BUFFER = 0x1,
    EXTERNAL_GROWABLE = 0x2, // caller memory may be replaced by owned memory to grow
    CONTAINS_CRLF = 0x4,
    READ_ONLY = 0x8,
    AUTO_TABS_DISABLED = 0x10,
  };

  enum ErrorFlags_t {
    PUT_OVERFLOW = 0x1,
    GET_OVERFLOW = 0x2,
  };

  // Asked for room for nSize bytes at the get or put position; a put hook
  // also gets -position - 1 before a put seek. True on success.
  using UtlBufferOverflowFunc_t = bool (CUtlBuffer::*)(int nSize);

  // Owned memory, nInitSize bytes allocated at once.
  CUtlBuffer(int nGrowSize = 0, int nInitSize = 0, int nFlags = 0);
  // Caller memory: a READ_ONLY buffer starts full, a writable one empty.
  CUtlBuffer(const void *pBuffer, int nSize, int nFlags = 0);
  virtual ~CUtlBuffer() = default;
  CUtlBuffer(const CUtlBuffer &) = delete;
  CUtlBuffer &operator=(const CUtlBuffer &) = delete;

  // Wraps caller memory (freeing owned memory), with nInitialPut bytes of
  // data already in it.
  void SetExternalBuffer(void *pMemory, int nSize, int nInitialPut, int nFlags = 0);
  // As SetExternalBuffer, but the buffer owns the memory afterwards; it must
  // come from the shared allocator.
  void AssumeMemory(void *pMemory, int nSize, int nInitialPut, int nFlags = 0);
  // Room for nSize bytes plus a terminator.
  void EnsureCapacity(int nSize);

  void SetBufferType(bool bIsText, bool bContainsCRLF);
  bool IsText() const { return (m_Flags & TEXT_BUFFER) != 0; }
  bool ContainsCRLF() const { return IsText() && (m_Flags & CONTAINS_CRLF) != 0; }
  bool IsReadOnly() const { return (m_Flags & READ_ONLY) != 0; }
  bool IsExternallyAllocated() const { return m_Memory.IsExternallyAllocated(); }
  bool IsGrowable() const { return (m_Flags & EXTERNAL_GROWABLE) != 0; }

  // Byte order of typed binary values: both set both of the swapper's flags.
  void ActivateByteSwapping(bool bActivate);
  void SetBigEndian(bool bigEndian);
  bool IsBigEndian() const { return m_Byteswap.IsTargetBigEndian(); }

  void SetOverflowFuncs(UtlBufferOverflowFunc_t getFunc, UtlBufferOverflowFunc_t putFunc);

  // Positions, errors and maximum put to 0; the memory is kept.
  void Clear();
  // Clear, and owned memory freed.
  void Purge();

  bool IsValid() const { return m_Error == 0; }
  const void *Base() const { return m_Memory.Base(); }
  void *Base() { return m_Memory.Base(); }
  int Size() const { return m_Memory.NumAllocated(); }
  // The data as text ("" when there is no memory). Zero-terminated after
  // writes into writable memory.
  const char *String() const;

  // --- Reading ------------------------------------------------------------

  void Get(void *pMem, int nSize);
  // Reads what is readable of nSize bytes; returns the count read.
  int GetUpTo(void *pMem, int nSize);
  // Pointer to nSize readable bytes at get + nOffset, or null.
  const void *PeekGet(int nSize = 0, int nOffset = 0);
  bool PeekStringMatch(int nOffset, const char *pString, int nLen);
  void SeekGet(SeekType_t type, int offset);
  int TellGet() const { return m_Get; }
  int GetBytesRemaining() const { return m_nMaxPut > m_Get ? m_nMaxPut - m_Get : 0; }

  // Raw byte in both modes.
  char GetChar();
  // Numbers: text in text mode, host or swapped order in binary mode.
  unsigned char GetUnsignedChar();
  int8 GetInt8() { return int8(GetNumber<int8>()); }
  short GetShort() { return GetNumber<short>(); }
  unsigned short GetUnsignedShort() { return GetNumber<unsigned short>(); }
  int GetInt() { return GetNumber<int>(); }
  unsigned int GetUnsignedInt() { return GetNumber<unsigned int>(); }
  // Hexadecimal digits in text mode.
  int GetIntHex();
  int64 GetInt64() { return GetNumber<int64>(); }
  uint64 GetUnsignedInt64() { return GetNumber<uint64>(); }
  float GetFloat() { return GetNumber<float>(); }
  double GetDouble() { return GetNumber<double>(); }

  // A string ending at a 0 (or, in text mode, at white space; leading white
  // space is skipped). At most nMaxChars - 1 bytes are stored and the rest of
  // the string is skipped; the terminating 0 is consumed.
  void GetString(char *pString, int nMaxChars);
  template <size_t N> void GetString(char (&pString)[N]) { GetString(pString, int(N)); }
  // A line, its line break (line feed or carriage return) included; a 0
  // ending the line is consumed.
  void GetLine(char *pLine, int nMaxChars);
  // Moves get past the next occurrence of the text (any case); false, with
  // get unchanged, when there is none.
  bool GetToken(const char *pToken);
  void EatWhiteSpace();
  // Offset from get of the first non-white byte at or after get + nOffset.
  int PeekWhiteSpace(int nOffset);
  bool EatCPPComment();
  int PeekStringLength();
  int PeekLineLength();
  int PeekDelimitedStringLength(CUtlCharConversion *pConv, bool bActualSize = true);
  char GetDelimitedChar(CUtlCharConversion *pConv);
  void GetDelimitedString(CUtlCharConversion *pConv, char *pString, int nMaxChars);
  // The text between a start and an end delimiter; false, with get
  // unchanged and the text empty, when they are not found.
  bool ParseToken(const char *pStartingDelim, const char *pEndingDelim, char *pString, int nMaxLen);
  // The next token: a quoted text, a single break-set character, or bytes up
  // to a break-set character, a quote or a control byte. Returns its length
  // (nMaxLen when it was cut), or -1 at the end of the data.
  int ParseToken(const characterset_t *pBreaks, char *pTokenBuf, int nMaxLen, bool bParseComments = true);
  // Text mode: reads values as the format says; returns how many were
  // converted. "%s" needs a width ("%63s" stores up to 63 bytes).
  int Scanf(const char *pFmt, ...);
  int VaScanf(const char *pFmt, va_list list);

  // --- Writing ------------------------------------------------------------

  void Put(const void *pMem, int nSize);
  // Raw byte in both modes (pending tabs first in text mode).
  void PutChar(char c);
  void PutUnsignedChar(unsigned char uc);
  void PutInt8(int8 c) { PutNumber<int8>(c); }
  void PutShort(short s) { PutNumber<short>(s); }
  void PutUnsignedShort(unsigned short us) { PutNumber<unsigned short>(us); }
  void PutInt(int i) { PutNumber<int>(i); }
  void PutUnsignedInt(unsigned int u) { PutNumber<unsigned int>(u); }
  void PutInt64(int64 i) { PutNumber<int64>(i); }
  void PutUnsignedInt64(uint64 u) { PutNumber<uint64>(u); }
  void PutFloat(float f) { PutNumber<float>(f); }
  void PutDouble(double d) { PutNumber<double>(d); }
  // Text mode: the text without terminator, indented after line feeds.
  // Binary mode: the text with its terminator (one 0 byte for null).
  void PutString(const char *pString);
  void PutDelimitedChar(CUtlCharConversion *pConv, char c);
  void PutDelimitedString(CUtlCharConversion *pConv, const char *pString);
  // Formats (cut at 2047 bytes) and writes with PutString.
  void Printf(const char *pFmt, ...) FMTFUNC(2, 3);
  void VaPrintf(const char *pFmt, va_list list) FMTFUNC(2, 0);
  void SeekPut(SeekType_t type, int offset);
  int TellPut() const { return m_Put; }
  int TellMaxPut() const { return m_nMaxPut; }

  // Tab level: the tabs written at the start of each text line.
  void PutTabs();
  void PushTab() { ++m_nTab; }
  void PopTab() {
    if (m_nTab > 0)
      --m_nTab;
  }
  void EnableTabs(bool bEnable);

protected:
  // The default hooks: reads past memory fail; writes grow owned memory
  // (or growable caller memory, moved into owned memory first).
  bool GetOverflow(int nSize);
  bool PutOverflow(int nSize);

  bool CheckPut(int nSize);
  bool CheckGet(int nSize);
  // Cuts nSize to what is readable at get + nOffset; true when that is more
  // than nothing. Leaves the error bits as they were.
  bool CheckArbitraryPeekGet(int nOffset, int &nIncrement);
  // Pointer to the byte at logical position pos (which must be in memory).
  unsigned char *MemoryAt(int pos) { return m_Memory.Base() + (pos - m_nOffset); }
  bool InMemory(int64 pos, int64 nSize) const {
    return pos >= m_nOffset && pos - m_nOffset + nSize <= m_Memory.NumAllocated();
  }
  void ConvertToGrowableMemory(int nGrowSize);
  void ResetPositions(int nInitialPut);
  // Writes a 0 after the data when there is room; no error when there is not.
  void TerminateAtPut();
  bool TabsActive() const { return IsText() && m_nTab > 0 && !(m_Flags & AUTO_TABS_DISABLED); }
  void PutPendingTabs();

  template <typename T> T GetNumber();
  template <typename T> void PutNumber(T value);
  // Text numbers; false (nothing consumed, no error) when none is there.
  template <typename T> bool GetTextNumber(T &value, int base = 10);

  CUtlMemory<unsigned char> m_Memory;
  int m_Get = 0;
  int m_Put = 0;
  unsigned char m_Error = 0;
  unsigned char m_Flags = 0;
  int m_nTab = 0;
  int m_nMaxPut = 0;
  int m_nOffset = 0;
  UtlBufferOverflowFunc_t m_GetOverflowFunc;
  UtlBufferOverflowFunc_t m_PutOverflowFunc;
  CByteswap m_Byteswap;
};
