// Splitting a text at separator texts.
#include "basis1/splitstring.h"

#include "basis1/strtools.h"

#include <cstring>

CSplitString::CSplitString(const char *pString, const char *pSeparator) {
  Construct(pString, &pSeparator, 1);
}

CSplitString::CSplitString(const char *pString, const char **pSeparators, int nSeparators) {
  Construct(pString, pSeparators, nSeparators);
}

CSplitString::~CSplitString() { delete[] m_pBuffer; }

void CSplitString::Construct(const char *pString, const char **pSeparators, int nSeparators) {
  if (!pString)
    pString = "";
  const size_t len = strlen(pString);
  m_pBuffer = new char[len + 1];
  memcpy(m_pBuffer, pString, len + 1);

  char *pCur = m_pBuffer;
  for (;;) {
    // The earliest separator; on a tie the one earlier in the list.
    char *pFirst = nullptr;
    int nFirstLen = 0;
    for (int i = 0; i < nSeparators; ++i) {
      const char *pSep = pSeparators[i];
      if (!pSep || !*pSep)
        continue; // an empty separator would never advance
      char *pFound = Q_stristr(pCur, pSep);
      if (pFound && (!pFirst || pFound < pFirst)) {
        pFirst = pFound;
        nFirstLen = int(strlen(pSep));
      }
    }
    if (!pFirst)
      break;
    if (pFirst > pCur) {
      *pFirst = '\0';
      m_Pieces.AddToTail(pCur);
    }
    pCur = pFirst + nFirstLen;
  }
  if (*pCur)
    m_Pieces.AddToTail(pCur);
}
