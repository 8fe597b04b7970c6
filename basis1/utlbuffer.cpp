// CUtlBuffer: memory, positions, the get and put checks, raw reads and
// writes, and typed values.
#include "basis1/utlbuffer.h"

#include "basis0/memalloc.h"
#include "basis1/strtools.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

CUtlBuffer::CUtlBuffer(int nGrowSize, int nInitSize, int nFlags)
    : m_Memory(nGrowSize > 0 ? nGrowSize : 0, nInitSize > 0 ? nInitSize : 0), m_Flags((unsigned char)nFlags),
      m_GetOverflowFunc(&CUtlBuffer::GetOverflow), m_PutOverflowFunc(&CUtlBuffer::PutOverflow) {
  TerminateAtPut();
}

CUtlBuffer::CUtlBuffer(const void *pBuffer, int nSize, int nFlags)
    : m_Memory(static_cast<unsigned char *>(const_cast<void *>(pBuffer)), pBuffer && nSize > 0 ? nSize : 0),
      m_Flags((unsigned char)nFlags), m_GetOverflowFunc(&CUtlBuffer::GetOverflow),
      m_PutOverflowFunc(&CUtlBuffer::PutOverflow) {
  ResetPositions(IsReadOnly() ? m_Memory.NumAllocated() : 0);
}

void CUtlBuffer::ResetPositions(int nInitialPut) {
  m_Get = 0;
  m_Error = 0;
  m_nTab = 0;
  m_nOffset = 0;
  // Data cannot extend past the memory that holds it.
  if (nInitialPut < 0)
    nInitialPut = 0;
  if (nInitialPut > m_Memory.NumAllocated())
    nInitialPut = m_Memory.NumAllocated();
  m_Put = m_nMaxPut = nInitialPut;
  TerminateAtPut();
}

void CUtlBuffer::TerminateAtPut() {
  if (!IsReadOnly() && InMemory(m_Put, 1))
    *MemoryAt(m_Put) = 0;
}

void CUtlBuffer::SetExternalBuffer(void *pMemory, int nSize, int nInitialPut, int nFlags) {
  m_Memory.SetExternalBuffer(static_cast<unsigned char *>(pMemory), pMemory && nSize > 0 ? nSize : 0);
  m_Flags = (unsigned char)nFlags;
  ResetPositions(nInitialPut);
}

void CUtlBuffer::AssumeMemory(void *pMemory, int nSize, int nInitialPut, int nFlags) {
  if (nSize < 0 || !pMemory)
    nSize = 0;
  // The block becomes this buffer's own: its bytes move into owned memory
  // and the block goes back to the shared allocator it came from.
  CUtlMemory<unsigned char> owned(0, nSize);
  if (nSize > 0)
    memcpy(owned.Base(), pMemory, size_t(nSize));
  if (pMemory)
    g_pMemAlloc->Free(pMemory);
  m_Memory.Swap(owned); // owned now frees the old block, if it was ours
  m_Flags = (unsigned char)nFlags;
  ResetPositions(nInitialPut);
}

void CUtlBuffer::ConvertToGrowableMemory(int nGrowSize) {
  if (!m_Memory.IsExternallyAllocated())
    return;
  const int size = m_Memory.NumAllocated();
  CUtlMemory<unsigned char> owned(nGrowSize, size);
  if (size > 0)
    memcpy(owned.Base(), m_Memory.Base(), size_t(size));
  m_Memory.Swap(owned); // owned keeps the caller's block and never frees it
}

void CUtlBuffer::EnsureCapacity(int nSize) {
  if (nSize < 0 || nSize == INT_MAX)
    return;
  const int needed = nSize + 1; // and a terminator
  if (m_Memory.IsExternallyAllocated()) {
    if (!IsGrowable() || m_Memory.NumAllocated() >= needed)
      return;
    ConvertToGrowableMemory(0);
  }
  m_Memory.EnsureCapacity(needed);
}

void CUtlBuffer::SetBufferType(bool bIsText, bool bContainsCRLF) {
  m_Flags = (unsigned char)(bIsText ? m_Flags | TEXT_BUFFER : m_Flags & ~TEXT_BUFFER);
  m_Flags = (unsigned char)(bContainsCRLF ? m_Flags | CONTAINS_CRLF : m_Flags & ~CONTAINS_CRLF);
}

void CUtlBuffer::ActivateByteSwapping(bool bActivate) { SetBigEndian(bActivate); }

void CUtlBuffer::SetBigEndian(bool bigEndian) {
  m_Byteswap.SetTargetBigEndian(bigEndian);
  m_Byteswap.ActivateByteSwapping(bigEndian);
}

void CUtlBuffer::SetOverflowFuncs(UtlBufferOverflowFunc_t getFunc, UtlBufferOverflowFunc_t putFunc) {
  m_GetOverflowFunc = getFunc;
  m_PutOverflowFunc = putFunc;
}

void CUtlBuffer::EnableTabs(bool bEnable) {
  m_Flags = (unsigned char)(bEnable ? m_Flags & ~AUTO_TABS_DISABLED : m_Flags | AUTO_TABS_DISABLED);
}

void CUtlBuffer::Clear() {
  m_Get = 0;
  m_Put = 0;
  m_nMaxPut = 0;
  m_Error = 0;
  TerminateAtPut();
}

void CUtlBuffer::Purge() {
  Clear();
  m_Memory.Purge();
}

const char *CUtlBuffer::String() const {
  return m_Memory.Base() ? reinterpret_cast<const char *>(m_Memory.Base()) : "";
}

// --- Overflow hooks and checks -------------------------------------------------

bool CUtlBuffer::GetOverflow(int) { return false; }

bool CUtlBuffer::PutOverflow(int nSize) {
  if (nSize < 0)
    return true; // a put seek: nothing to page for plain memory
  if (m_Memory.IsExternallyAllocated()) {
    if (!IsGrowable())
      return false;
    ConvertToGrowableMemory(0);
  }
  // Owned memory keeps room for the terminator, so String() always ends.
  const int64 needed = int64(m_Put) - m_nOffset + nSize + 1;
  if (needed > INT_MAX)
    return false;
  if (needed > m_Memory.NumAllocated())
    m_Memory.Grow(int(needed - m_Memory.NumAllocated()));
  return m_Memory.NumAllocated() >= needed;
}

bool CUtlBuffer::CheckPut(int nSize) {
  if ((m_Error & PUT_OVERFLOW) || IsReadOnly() || nSize < 0)
    return false;
  // Plain owned memory grows before the terminator stops fitting.
  const bool roomForZero = !m_Memory.IsExternallyAllocated() && m_PutOverflowFunc == &CUtlBuffer::PutOverflow;
  if (InMemory(m_Put, int64(nSize) + (roomForZero ? 1 : 0)))
    return true;
  if (int64(m_Put) + nSize > INT_MAX || !(this->*m_PutOverflowFunc)(nSize) || !InMemory(m_Put, nSize)) {
    m_Error |= PUT_OVERFLOW;
    return false;
  }
  return true;
}

bool CUtlBuffer::CheckGet(int nSize) {
  if (m_Error & GET_OVERFLOW)
    return false;
  if (nSize < 0 || m_Get < 0 || int64(m_Get) + nSize > m_nMaxPut) {
    m_Error |= GET_OVERFLOW;
    return false;
  }
  if (!InMemory(m_Get, nSize) && (!(this->*m_GetOverflowFunc)(nSize) || !InMemory(m_Get, nSize))) {
    m_Error |= GET_OVERFLOW;
    return false;
  }
  return true;
}

bool CUtlBuffer::CheckArbitraryPeekGet(int nOffset, int &nIncrement) {
  const int64 start = int64(m_Get) + nOffset;
  if (nOffset < 0 || m_Get < 0 || nIncrement <= 0 || start >= m_nMaxPut) {
    nIncrement = 0;
    return false;
  }
  if (nIncrement > m_nMaxPut - start)
    nIncrement = int(m_nMaxPut - start);
  if (InMemory(start, nIncrement))
    return true;
  // A paging buffer brings the bytes in; a peek never leaves an error.
  const unsigned char getError = m_Error & GET_OVERFLOW;
  const bool paged = (this->*m_GetOverflowFunc)(nOffset + nIncrement) && InMemory(start, nIncrement);
  m_Error = (unsigned char)((m_Error & ~GET_OVERFLOW) | getError);
  if (!paged)
    nIncrement = 0;
  return paged;
}

// --- Reading ---------------------------------------------------------------------

void CUtlBuffer::Get(void *pMem, int nSize) {
  if (nSize <= 0)
    return;
  if (!CheckGet(nSize)) {
    memset(pMem, 0, size_t(nSize));
    return;
  }
  memcpy(pMem, MemoryAt(m_Get), size_t(nSize));
  m_Get += nSize;
}

int CUtlBuffer::GetUpTo(void *pMem, int nSize) {
  if ((m_Error & GET_OVERFLOW) || !CheckArbitraryPeekGet(0, nSize))
    return 0;
  memcpy(pMem, MemoryAt(m_Get), size_t(nSize));
  m_Get += nSize;
  return nSize;
}

const void *CUtlBuffer::PeekGet(int nSize, int nOffset) {
  if ((m_Error & GET_OVERFLOW) || nSize < 0 || nOffset < 0)
    return nullptr;
  const int64 start = int64(m_Get) + nOffset;
  if (nSize == 0)
    return start <= m_nMaxPut && InMemory(start, 0) ? MemoryAt(int(start)) : nullptr;
  int available = nSize;
  if (!CheckArbitraryPeekGet(nOffset, available) || available < nSize)
    return nullptr;
  return MemoryAt(int(start));
}

bool CUtlBuffer::PeekStringMatch(int nOffset, const char *pString, int nLen) {
  if (nLen <= 0)
    return true;
  const void *p = PeekGet(nLen, nOffset);
  return p && pString && memcmp(p, pString, size_t(nLen)) == 0;
}

void CUtlBuffer::SeekGet(SeekType_t type, int offset) {
  int64 pos = type == SEEK_HEAD      ? offset
              : type == SEEK_CURRENT ? int64(m_Get) + offset
                                     : int64(m_nMaxPut) - offset;
  if (pos < 0 || pos > INT_MAX) {
    m_Error |= GET_OVERFLOW; // nowhere to go; the position stays
    return;
  }
  m_Get = int(pos);
  if (pos > m_nMaxPut) {
    m_Error |= GET_OVERFLOW;
    return;
  }
  m_Error &= ~GET_OVERFLOW;
  if (!InMemory(pos, 0) && (!(this->*m_GetOverflowFunc)(0) || !InMemory(pos, 0)))
    m_Error |= GET_OVERFLOW;
}

char CUtlBuffer::GetChar() {
  char c = 0;
  Get(&c, 1);
  return c;
}

unsigned char CUtlBuffer::GetUnsignedChar() { return GetNumber<unsigned char>(); }

int CUtlBuffer::GetIntHex() {
  if (!IsText())
    return GetInt();
  int value = 0;
  if (!GetTextNumber(value, 16)) {
    m_Error |= GET_OVERFLOW;
    return 0;
  }
  return value;
}

template <typename T> bool CUtlBuffer::GetTextNumber(T &value, int base) {
  if (m_Error & GET_OVERFLOW)
    return false;
  // The C library's converters need a terminated text: copy what can hold
  // a number.
  char text[129];
  int n = 128;
  if (!CheckArbitraryPeekGet(0, n))
    return false;
  memcpy(text, MemoryAt(m_Get), size_t(n));
  text[n] = 0;
  char *end = text;
  if constexpr (std::is_same_v<T, float>)
    value = strtof(text, &end);
  else if constexpr (std::is_same_v<T, double>)
    value = strtod(text, &end);
  else if constexpr (std::is_signed_v<T>)
    value = T(strtoll(text, &end, base));
  else
    value = T(strtoull(text, &end, base));
  if (end == text)
    return false;
  m_Get += int(end - text);
  return true;
}

template <typename T> T CUtlBuffer::GetNumber() {
  T value{};
  if (IsText()) {
    if (!GetTextNumber(value))
      m_Error |= GET_OVERFLOW; // no number here: as good as past the end
    return value;
  }
  Get(&value, sizeof(T));
  return m_Byteswap.ToTargetEndian(value);
}

// --- Writing ---------------------------------------------------------------------

void CUtlBuffer::Put(const void *pMem, int nSize) {
  if (nSize <= 0 || (m_Error & PUT_OVERFLOW))
    return;
  if (!CheckPut(nSize)) {
    m_Error |= PUT_OVERFLOW;
    return;
  }
  memcpy(MemoryAt(m_Put), pMem, size_t(nSize));
  m_Put += nSize;
  if (m_Put > m_nMaxPut) {
    m_nMaxPut = m_Put;
    TerminateAtPut();
  }
}

void CUtlBuffer::SeekPut(SeekType_t type, int offset) {
  int64 pos = type == SEEK_HEAD      ? offset
              : type == SEEK_CURRENT ? int64(m_Put) + offset
                                     : int64(m_nMaxPut) - offset;
  if (pos < 0 || pos > INT_MAX) {
    m_Error |= PUT_OVERFLOW;
    return;
  }
  (this->*m_PutOverflowFunc)(int(-pos - 1));
  if (pos > m_nMaxPut && !IsReadOnly()) {
    // The skipped bytes become data: zero what memory holds of them.
    const int64 from = m_nMaxPut > m_nOffset ? m_nMaxPut : m_nOffset;
    const int64 to =
        pos < int64(m_nOffset) + m_Memory.NumAllocated() ? pos : int64(m_nOffset) + m_Memory.NumAllocated();
    if (to > from)
      memset(MemoryAt(int(from)), 0, size_t(to - from));
  }
  m_Put = int(pos);
  if (m_Put > m_nMaxPut) {
    m_nMaxPut = m_Put;
    TerminateAtPut();
  }
}

void CUtlBuffer::PutChar(char c) {
  PutPendingTabs();
  Put(&c, 1);
}

void CUtlBuffer::PutUnsignedChar(unsigned char uc) { PutNumber<unsigned char>(uc); }

template <typename T> void CUtlBuffer::PutNumber(T value) {
  if (!IsText()) {
    const T swapped = m_Byteswap.ToTargetEndian(value);
    Put(&swapped, sizeof(T));
    return;
  }
  // Floats with enough digits to read back exactly.
  if constexpr (std::is_same_v<T, float>)
    Printf("%.9g", double(value));
  else if constexpr (std::is_same_v<T, double>)
    Printf("%.17g", value);
  else if constexpr (std::is_signed_v<T>)
    Printf("%lld", (long long)value);
  else
    Printf("%llu", (unsigned long long)value);
}

#define UTLBUFFER_NUMBER(T)                                                                                  \
  template T CUtlBuffer::GetNumber<T>();                                                                     \
  template void CUtlBuffer::PutNumber<T>(T);                                                                 \
  template bool CUtlBuffer::GetTextNumber<T>(T &, int);
UTLBUFFER_NUMBER(int8)
UTLBUFFER_NUMBER(unsigned char)
UTLBUFFER_NUMBER(short)
UTLBUFFER_NUMBER(unsigned short)
UTLBUFFER_NUMBER(int)
UTLBUFFER_NUMBER(unsigned int)
UTLBUFFER_NUMBER(int64)
UTLBUFFER_NUMBER(uint64)
UTLBUFFER_NUMBER(float)
UTLBUFFER_NUMBER(double)
#undef UTLBUFFER_NUMBER
