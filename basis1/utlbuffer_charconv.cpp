// Character-escape conversions for delimited text: the general table and
// the two conversions in use (C-string escapes, and no escapes at all).
#include "basis1/utlbuffer.h"

#include "basis1/strtools.h"

#include <cstring>

CUtlCharConversion::CUtlCharConversion(char nEscapeChar, const char *pDelimiter, int nCount,
                                       const ConversionArray_t *pArray)
    : m_nEscapeChar(nEscapeChar), m_pDelimiter(pDelimiter), m_nDelimiterLength(Q_strlen(pDelimiter)),
      m_nCount(nCount), m_nMaxConversionLength(0) {
  Assert(nCount >= 0 && nCount <= 256);
  memset(m_pList, 0, sizeof(m_pList));
  for (ConversionInfo_t &info : m_pReplacements)
    info = {0, nullptr};
  for (int i = 0; i < nCount; ++i) {
    const unsigned char c = (unsigned char)pArray[i].m_nActualChar;
    m_pList[i] = pArray[i].m_nActualChar;
    m_pReplacements[c].m_pReplacementString = pArray[i].m_pReplacementString;
    m_pReplacements[c].m_nLength = Q_strlen(pArray[i].m_pReplacementString);
    if (m_pReplacements[c].m_nLength > m_nMaxConversionLength)
      m_nMaxConversionLength = m_pReplacements[c].m_nLength;
  }
}

char CUtlCharConversion::FindConversion(const char *pString, int *pLength) {
  // The first listed character whose sequence starts the text.
  for (int i = 0; i < m_nCount; ++i) {
    const ConversionInfo_t &info = m_pReplacements[(unsigned char)m_pList[i]];
    if (info.m_nLength > 0 && strncmp(pString, info.m_pReplacementString, size_t(info.m_nLength)) == 0) {
      *pLength = info.m_nLength;
      return m_pList[i];
    }
  }
  *pLength = 0;
  return 0;
}

namespace {

// Every sequence is one character, so a reverse table finds it at once.
class CUtlCStringConversion : public CUtlCharConversion {
public:
  CUtlCStringConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
      : CUtlCharConversion(nEscapeChar, pDelimiter, nCount, pArray) {
    memset(m_pConversion, 0, sizeof(m_pConversion));
    for (int i = 0; i < nCount; ++i)
      m_pConversion[(unsigned char)pArray[i].m_pReplacementString[0]] = pArray[i].m_nActualChar;
  }

  char FindConversion(const char *pString, int *pLength) override {
    const char c = m_pConversion[(unsigned char)pString[0]];
    *pLength = c != 0 ? 1 : 0;
    return c;
  }

private:
  char m_pConversion[256];
};

// Quoted text without escapes: nothing is ever converted on reading.
class CUtlNoEscConversion : public CUtlCharConversion {
public:
  CUtlNoEscConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
      : CUtlCharConversion(nEscapeChar, pDelimiter, nCount, pArray) {}

  char FindConversion(const char *, int *pLength) override {
    *pLength = 0;
    return 0;
  }
};

const CUtlCharConversion::ConversionArray_t s_pCStringConversions[] = {
    {'\n', "n"}, {'\t', "t"},  {'\v', "v"},  {'\b', "b"},  {'\r', "r"},  {'\f', "f"},
    {'\a', "a"}, {'\\', "\\"}, {'\?', "\?"}, {'\'', "\'"}, {'\"', "\""},
};
const CUtlCharConversion::ConversionArray_t s_pNoEscConversions[] = {
    {0x7F, ""},
};

} // namespace

CUtlCharConversion *GetCStringCharConversion() {
  static CUtlCStringConversion s_Conversion('\\', "\"", int(ARRAYSIZE(s_pCStringConversions)),
                                            s_pCStringConversions);
  return &s_Conversion;
}

CUtlCharConversion *GetNoEscCharConversion() {
  static CUtlNoEscConversion s_Conversion(0x7F, "\"", int(ARRAYSIZE(s_pNoEscConversions)),
                                          s_pNoEscConversions);
  return &s_Conversion;
}
