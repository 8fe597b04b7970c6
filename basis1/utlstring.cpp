#include "basis1/utlstring.h"

#include "basis1/strtools.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>

CUtlBinaryBlock::CUtlBinaryBlock(int growSize, int initSize)
    : m_Memory(growSize, initSize), m_nActualLength(0) {}

CUtlBinaryBlock::CUtlBinaryBlock(const CUtlBinaryBlock &src) : CUtlBinaryBlock() {
  Set(src.Get(), src.Length());
}

CUtlBinaryBlock &CUtlBinaryBlock::operator=(const CUtlBinaryBlock &src) {
  if (this != &src)
    Set(src.Get(), src.Length());
  return *this;
}

CUtlBinaryBlock::CUtlBinaryBlock(CUtlBinaryBlock &&src) noexcept
    : m_Memory(std::move(src.m_Memory)), m_nActualLength(src.m_nActualLength) {
  src.m_nActualLength = 0;
}

CUtlBinaryBlock &CUtlBinaryBlock::operator=(CUtlBinaryBlock &&src) noexcept {
  if (this != &src) {
    m_Memory = std::move(src.m_Memory);
    m_nActualLength = src.m_nActualLength;
    src.m_nActualLength = 0;
  }
  return *this;
}

void CUtlBinaryBlock::Set(const void *pValue, int length) {
  Assert(length >= 0);
  if (!pValue || length < 0)
    length = 0;
  if (length > 0 && m_Memory.Contains(pValue)) {
    // A source inside the block fits it already, so nothing grows and the
    // source stays where it is; the copy may overlap.
    const int offset = int(static_cast<const unsigned char *>(pValue) - m_Memory.Base());
    Assert(length <= m_Memory.NumAllocated() - offset);
    m_nActualLength = std::min(length, m_Memory.NumAllocated() - offset);
    memmove(m_Memory.Base(), pValue, size_t(m_nActualLength));
    return;
  }
  SetLength(length);
  if (m_nActualLength > 0)
    memcpy(m_Memory.Base(), pValue, size_t(m_nActualLength));
}

void CUtlBinaryBlock::SetLength(int length) {
  Assert(length >= 0);
  if (length < 0)
    length = 0;
  if (length > m_Memory.NumAllocated()) {
    m_Memory.Grow(length - m_Memory.NumAllocated());
    // A memory that cannot grow so far (external, or beyond its index
    // range) keeps what it has.
    length = std::min(length, m_Memory.NumAllocated());
  }
  m_nActualLength = length;
}

void CUtlBinaryBlock::Purge() {
  m_Memory.Purge();
  m_nActualLength = 0;
}

bool CUtlBinaryBlock::operator==(const CUtlBinaryBlock &src) const {
  return m_nActualLength == src.m_nActualLength &&
         (m_nActualLength == 0 || memcmp(Get(), src.Get(), size_t(m_nActualLength)) == 0);
}

const char *CUtlString::Get() const {
  return m_Storage.Length() ? static_cast<const char *>(m_Storage.Get()) : "";
}

int CUtlString::Length() const { return m_Storage.Length() ? m_Storage.Length() - 1 : 0; }

void CUtlString::SetValue(const char *pValue) {
  if (!pValue) {
    m_Storage.SetLength(0);
    return;
  }
  const size_t length = strlen(pValue);
  Assert(length < size_t(INT_MAX));
  m_Storage.Set(pValue, int(std::min(length, size_t(INT_MAX - 1))) + 1);
  // A memory that could not take the whole text holds a cut copy.
  if (m_Storage.Length())
    m_Storage[m_Storage.Length() - 1] = 0;
}

bool CUtlString::operator==(const char *pValue) const { return Q_strcmp(Get(), pValue) == 0; }

void CUtlString::Append(const char *pAddition) {
  if (!pAddition)
    return;
  if (m_Storage.Length() && pAddition >= Get() && pAddition < Get() + m_Storage.Length()) {
    // Our own text moves when the storage grows: append a copy.
    const CUtlString copy(pAddition);
    Append(copy.Get());
    return;
  }
  const int oldChars = Length();
  const size_t addChars = std::min(strlen(pAddition), size_t(INT_MAX - 1 - oldChars));
  const int newLength = (oldChars == 0 && addChars == 0) ? 0 : oldChars + int(addChars) + 1;
  m_Storage.SetLength(newLength);
  if (m_Storage.Length() == 0)
    return;
  // Cut to what the storage could take.
  const int copyChars = std::min(int(addChars), m_Storage.Length() - 1 - oldChars);
  char *pText = static_cast<char *>(m_Storage.Get());
  if (copyChars > 0)
    memcpy(pText + oldChars, pAddition, size_t(copyChars));
  pText[m_Storage.Length() - 1] = 0;
}

CUtlString CUtlString::operator+(const char *pAddition) const {
  CUtlString result(*this);
  result.Append(pAddition);
  return result;
}

int CUtlString::Format(const char *pFormat, ...) {
  constexpr int kScratchSize = 4096;
  char scratch[kScratchSize];
  bool truncated = false;
  va_list args;
  va_start(args, pFormat);
  const int length = Q_vsnprintfRet(scratch, kScratchSize, pFormat, args, &truncated);
  va_end(args);
  SetValue(scratch);
  return truncated ? kScratchSize - 1 : length;
}

void CUtlString::SetLength(int nLength) {
  if (nLength < 1) {
    m_Storage.SetLength(0);
    return;
  }
  m_Storage.SetLength(std::min(nLength, INT_MAX - 1) + 1);
  if (m_Storage.Length())
    m_Storage[m_Storage.Length() - 1] = 0;
}

char *CUtlString::GetForModify() {
  if (!m_Storage.Length()) {
    m_Storage.SetLength(1);
    m_Storage[0] = 0;
  }
  return static_cast<char *>(m_Storage.Get());
}

void CUtlString::StripTrailingSlash() {
  const int length = Length();
  if (length == 0)
    return;
  char &last = static_cast<char *>(m_Storage.Get())[length - 1];
  if (last == '/' || last == '\\') {
    last = 0;
    m_Storage.SetLength(length);
  }
}

CUtlString CUtlString::UnqualifiedFilename() const { return CUtlString(V_UnqualifiedFileName(Get())); }
