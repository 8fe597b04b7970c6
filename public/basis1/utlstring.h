// CUtlBinaryBlock, an owned growable run of bytes, and CUtlString, the owned
// text built on it. Both are plain values: single-threaded, copied deeply,
// with memory from basis0's allocator through CUtlMemory.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlmemory.h"

class CUtlBinaryBlock {
public:
  // The grow size follows CUtlMemory's rule (0 doubles); the initial size
  // is allocated at once but the block starts empty.
  CUtlBinaryBlock(int growSize = 0, int initSize = 0);
  CUtlBinaryBlock(const CUtlBinaryBlock &src);
  CUtlBinaryBlock &operator=(const CUtlBinaryBlock &src);
  CUtlBinaryBlock(CUtlBinaryBlock &&src) noexcept;
  CUtlBinaryBlock &operator=(CUtlBinaryBlock &&src) noexcept;

  void *Get() { return m_Memory.Base(); }
  const void *Get() const { return m_Memory.Base(); }
  unsigned char &operator[](int i) { return m_Memory[i]; }
  const unsigned char &operator[](int i) const { return m_Memory[i]; }

  // Bytes in use and bytes allocated.
  int Length() const { return m_nActualLength; }
  int NumAllocated() const { return m_Memory.NumAllocated(); }
  bool IsEmpty() const { return m_nActualLength == 0; }

  // Copies length bytes (none for a null source); the source may lie inside
  // this block.
  void Set(const void *pValue, int length);
  // Grows the memory when needed; the length becomes what the memory can
  // hold when it cannot grow that far. New bytes are not initialised.
  void SetLength(int length);
  // Empties the block and frees its memory.
  void Purge();
  void Clear() { Purge(); }

  bool operator==(const CUtlBinaryBlock &src) const;
  bool operator!=(const CUtlBinaryBlock &src) const { return !(*this == src); }

private:
  CUtlMemory<unsigned char> m_Memory;
  int m_nActualLength;
};

class CUtlString {
public:
  CUtlString() = default;
  CUtlString(const char *pString) { SetValue(pString); }
  CUtlString(const CUtlString &) = default;
  CUtlString &operator=(const CUtlString &) = default;
  CUtlString(CUtlString &&) noexcept = default;
  CUtlString &operator=(CUtlString &&) noexcept = default;

  // The text; "" when the string is empty, never null.
  const char *Get() const;
  const char *String() const { return Get(); }
  operator const char *() const { return Get(); }
  // Characters before the terminator as stored (the stored length, not a
  // scan for the first 0).
  int Length() const;
  bool IsEmpty() const { return Length() == 0; }

  // Copies the text with its terminator; null empties the string.
  void SetValue(const char *pValue);
  CUtlString &operator=(const char *pValue) {
    SetValue(pValue);
    return *this;
  }
  bool operator==(const char *pValue) const;
  bool operator==(const CUtlString &src) const { return *this == src.Get(); }
  bool operator!=(const char *pValue) const { return !(*this == pValue); }

  // Appends the text (which may be this string's own); null appends nothing.
  void Append(const char *pAddition);
  CUtlString &operator+=(const char *pAddition) {
    Append(pAddition);
    return *this;
  }
  CUtlString operator+(const char *pAddition) const;

  // Formats at most 4095 characters into the string; returns the formatted
  // length, 4095 when the text was cut.
  int Format(const char *pFormat, ...) FMTFUNC(2, 3);

  // Room for n characters and a terminator, which is written at n so the
  // text never runs past the stored length; n < 1 empties the string.
  void SetLength(int nLength);
  // Writable text with room for at least the terminator.
  char *GetForModify();
  void Clear() { m_Storage.Purge(); }

  // Drops one final slash or backslash.
  void StripTrailingSlash();
  // The text after the last slash or backslash.
  CUtlString UnqualifiedFilename() const;

private:
  // Actual length counts the terminator; 0 means empty with no text.
  CUtlBinaryBlock m_Storage;
};
