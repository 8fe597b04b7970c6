// CUtlBuffer text writing (strings, formatted text, tab indentation) and
// delimited strings, written and read back through a character conversion.
#include "basis1/utlbuffer.h"

#include "basis1/strtools.h"

#include <cstring>

// --- Tabs and plain text -------------------------------------------------------

void CUtlBuffer::PutTabs() {
  if (m_Flags & AUTO_TABS_DISABLED)
    return;
  for (int i = 0; i < m_nTab; ++i)
    Put("\t", 1);
}

void CUtlBuffer::PutPendingTabs() {
  if (TabsActive() && m_Put > 0 && InMemory(m_Put - 1, 1) && *MemoryAt(m_Put - 1) == '\n')
    PutTabs();
}

void CUtlBuffer::PutString(const char *pString) {
  if (!IsText()) {
    if (!pString)
      pString = "";
    Put(pString, Q_strlen(pString) + 1);
    return;
  }
  if (!pString)
    return;
  if (!TabsActive()) {
    Put(pString, Q_strlen(pString));
    return;
  }
  PutPendingTabs();
  for (const char *p = pString; *p;) {
    const char *lf = strchr(p, '\n');
    if (!lf) {
      Put(p, Q_strlen(p));
      return;
    }
    Put(p, int(lf - p) + 1);
    p = lf + 1;
    if (*p)
      PutTabs();
  }
}

void CUtlBuffer::Printf(const char *pFmt, ...) {
  va_list args;
  va_start(args, pFmt);
  VaPrintf(pFmt, args);
  va_end(args);
}

void CUtlBuffer::VaPrintf(const char *pFmt, va_list list) {
  char temp[2048];
  Q_vsnprintf(temp, sizeof(temp), pFmt, list);
  PutString(temp);
}

// --- Delimited strings -----------------------------------------------------------

namespace {

// The conversion of the escape sequence at get + nOffset, looked up in a
// terminated copy so that the conversion never reads past the data.
char PeekEscape(CUtlBuffer &buf, CUtlCharConversion *pConv, int nOffset, int *pLength) {
  char sequence[64];
  int n = 0;
  const int maxLen = pConv->MaxConversionLength() < int(sizeof(sequence)) - 1 ? pConv->MaxConversionLength()
                                                                              : int(sizeof(sequence)) - 1;
  for (const void *p; n < maxLen && (p = buf.PeekGet(1, nOffset + n)) != nullptr; ++n)
    sequence[n] = *static_cast<const char *>(p);
  sequence[n] = 0;
  int length = 0;
  const char c = n > 0 ? pConv->FindConversion(sequence, &length) : 0;
  *pLength = length >= 0 && length <= n ? length : 0;
  return *pLength > 0 ? c : 0;
}

// The character as its escape sequence, or as itself.
void PutConverted(CUtlBuffer &buf, CUtlCharConversion *pConv, char c) {
  const int len = pConv->GetConversionLength(c);
  if (len == 0) {
    buf.Put(&c, 1);
    return;
  }
  const char escape = pConv->GetEscapeChar();
  buf.Put(&escape, 1);
  buf.Put(pConv->GetConversionString(c), len);
}

} // namespace

void CUtlBuffer::PutDelimitedChar(CUtlCharConversion *pConv, char c) {
  if (!IsText() || !pConv) {
    PutChar(c);
    return;
  }
  PutPendingTabs();
  PutConverted(*this, pConv, c);
}

void CUtlBuffer::PutDelimitedString(CUtlCharConversion *pConv, const char *pString) {
  if (!IsText() || !pConv) {
    PutString(pString);
    return;
  }
  if (!pString)
    pString = "";
  // Tabs go before the opening delimiter only: inside the delimiters they
  // would become part of the string when it is read back.
  PutPendingTabs();
  Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
  for (const char *p = pString; *p; ++p)
    PutConverted(*this, pConv, *p);
  Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
}

int CUtlBuffer::PeekDelimitedStringLength(CUtlCharConversion *pConv, bool bActualSize) {
  if (!IsText() || !pConv)
    return PeekStringLength();
  if (!IsValid())
    return 0;

  const char *delim = pConv->GetDelimiter();
  const int delimLength = pConv->GetDelimiterLength();
  const int start = PeekWhiteSpace(0);
  if (!PeekStringMatch(start, delim, delimLength))
    return 0;

  int offset = start + delimLength;
  int chars = 0;
  bool closed = false;
  for (;;) {
    if (PeekStringMatch(offset, delim, delimLength)) {
      closed = true;
      break;
    }
    const void *p = PeekGet(1, offset);
    if (!p)
      break;
    ++offset;
    if (*static_cast<const char *>(p) == pConv->GetEscapeChar()) {
      int length;
      PeekEscape(*this, pConv, offset, &length);
      offset += length;
    }
    ++chars;
  }
  if (bActualSize)
    return chars + 1;
  return offset - start + (closed ? delimLength : 0) + 1;
}

char CUtlBuffer::GetDelimitedChar(CUtlCharConversion *pConv) {
  if (!IsText() || !pConv)
    return GetChar();
  const char c = GetChar();
  if (c != pConv->GetEscapeChar() || !IsValid())
    return c;
  int length;
  const char converted = PeekEscape(*this, pConv, 0, &length);
  if (length == 0)
    return c;
  m_Get += length;
  return converted;
}

void CUtlBuffer::GetDelimitedString(CUtlCharConversion *pConv, char *pString, int nMaxChars) {
  if (!IsText() || !pConv) {
    GetString(pString, nMaxChars);
    return;
  }
  AssertMsg(nMaxChars > 0, "GetDelimitedString needs the destination size");
  if (nMaxChars <= 0 || !IsValid())
    return;

  const char *delim = pConv->GetDelimiter();
  const int delimLength = pConv->GetDelimiterLength();
  EatWhiteSpace();
  if (!PeekStringMatch(0, delim, delimLength))
    return;
  m_Get += delimLength;

  int n = 0;
  while (IsValid()) {
    if (PeekStringMatch(0, delim, delimLength)) {
      m_Get += delimLength;
      break;
    }
    if (GetBytesRemaining() == 0) {
      m_Error |= GET_OVERFLOW; // the closing delimiter is missing
      break;
    }
    const char c = GetDelimitedChar(pConv);
    if (n < nMaxChars - 1)
      pString[n++] = c;
  }
  pString[n] = 0;
}
