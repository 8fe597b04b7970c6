// The string pool's set of owned texts.
#include "basis1/stringpool.h"

#include "basis1/strtools.h"

#include <cstring>

namespace {

bool StrLessInsensitive(const char *const &a, const char *const &b) { return Q_stricmp(a, b) < 0; }
bool StrLessSensitive(const char *const &a, const char *const &b) { return strcmp(a, b) < 0; }

} // namespace

CStringPool::CStringPool(bool bCaseInsensitive)
    : m_Strings(32, 256, bCaseInsensitive ? StrLessInsensitive : StrLessSensitive) {}

CStringPool::~CStringPool() { FreeAll(); }

const char *CStringPool::Find(const char *pszValue) const {
  if (!pszValue)
    return nullptr;
  const Index_t i = m_Strings.Find(pszValue);
  return i == InvalidIndex() ? nullptr : m_Strings[i];
}

const char *CStringPool::Allocate(const char *pszValue) {
  if (!pszValue)
    return nullptr;
  if (const char *pFound = Find(pszValue))
    return pFound;
  const size_t size = strlen(pszValue) + 1;
  char *pCopy = new char[size];
  memcpy(pCopy, pszValue, size);
  m_Strings.Insert(pCopy);
  return pCopy;
}

char *CStringPool::Detach(const char *pszValue) {
  if (!pszValue)
    return nullptr;
  const Index_t i = m_Strings.Find(pszValue);
  if (i == InvalidIndex())
    return nullptr;
  char *pText = const_cast<char *>(m_Strings[i]);
  m_Strings.RemoveAt(i);
  return pText;
}

void CStringPool::FreeAll() {
  for (Index_t i = m_Strings.FirstInorder(); i != InvalidIndex(); i = m_Strings.NextInorder(i))
    delete[] const_cast<char *>(m_Strings[i]);
  m_Strings.Purge();
}
