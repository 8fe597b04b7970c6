// CUtlBuffer text reading: white space and comments, strings and lines,
// tokens, and formatted scanning. Everything here stays inside the readable
// data and does nothing while an error bit is set.
#include "basis1/utlbuffer.h"

#include "basis1/characterset.h"
#include "basis1/strtools.h"

#include <cstring>

namespace {

// How far the peeking loops look at once.
constexpr int kPeekStep = 128;

bool IsWhite(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // namespace

int CUtlBuffer::PeekWhiteSpace(int nOffset) {
  if (!IsValid() || nOffset < 0)
    return nOffset;
  for (;;) {
    int n = kPeekStep;
    if (!CheckArbitraryPeekGet(nOffset, n))
      return nOffset;
    const unsigned char *p = MemoryAt(m_Get + nOffset);
    for (int i = 0; i < n; ++i)
      if (!IsWhite(p[i]))
        return nOffset + i;
    nOffset += n;
  }
}

void CUtlBuffer::EatWhiteSpace() {
  if (IsText() && IsValid())
    m_Get += PeekWhiteSpace(0);
}

bool CUtlBuffer::EatCPPComment() {
  if (!IsValid() || !PeekStringMatch(0, "//", 2))
    return false;
  m_Get += 2;
  for (;;) {
    int n = kPeekStep;
    if (!CheckArbitraryPeekGet(0, n))
      return true; // the comment ran to the end of the data
    const unsigned char *p = MemoryAt(m_Get);
    const void *lf = memchr(p, '\n', size_t(n));
    if (lf) {
      m_Get += int(static_cast<const unsigned char *>(lf) - p) + 1;
      return true;
    }
    m_Get += n;
  }
}

int CUtlBuffer::PeekStringLength() {
  if (!IsValid())
    return 0;
  const int start = IsText() ? PeekWhiteSpace(0) : 0;
  int offset = start;
  for (;;) {
    int n = kPeekStep;
    if (!CheckArbitraryPeekGet(offset, n))
      return offset == start ? 0 : offset - start + 1; // unterminated: ends with the data
    const unsigned char *p = MemoryAt(m_Get + offset);
    for (int i = 0; i < n; ++i)
      if (p[i] == 0 || (IsText() && IsWhite(p[i])))
        return offset + i - start + 1;
    offset += n;
  }
}

int CUtlBuffer::PeekLineLength() {
  if (!IsValid())
    return 0;
  int offset = 0;
  for (;;) {
    int n = kPeekStep;
    if (!CheckArbitraryPeekGet(offset, n))
      return offset == 0 ? 0 : offset + 1;
    const unsigned char *p = MemoryAt(m_Get + offset);
    for (int i = 0; i < n; ++i) {
      if (p[i] == '\n' || p[i] == '\r')
        return offset + i + 2; // the break is part of the line
      if (p[i] == 0)
        return offset + i + 1;
    }
    offset += n;
  }
}

// Reads len bytes of which at most nMaxChars - 1 are stored, terminated; the
// rest are skipped. A 0 that ended the run (when bZeroMayEnd) is consumed with
// it, so that a reader always moves on.
static void GetBoundedRun(CUtlBuffer &buf, int len, char *pDest, int nMaxChars, bool bZeroMayEnd) {
  const void *end = buf.PeekGet(1, len);
  const bool endsAtZero = bZeroMayEnd && end && *static_cast<const char *>(end) == 0;
  const int stored = len < nMaxChars - 1 ? len : nMaxChars - 1;
  buf.Get(pDest, stored);
  pDest[stored] = 0;
  buf.SeekGet(CUtlBuffer::SEEK_CURRENT, len - stored + (endsAtZero ? 1 : 0));
}

void CUtlBuffer::GetString(char *pString, int nMaxChars) {
  AssertMsg(nMaxChars > 0, "GetString needs the destination size");
  if (nMaxChars <= 0)
    return;
  pString[0] = 0;
  if (!IsValid())
    return;
  EatWhiteSpace();
  const int len = PeekStringLength();
  if (len == 0) {
    m_Error |= GET_OVERFLOW;
    return;
  }
  GetBoundedRun(*this, len - 1, pString, nMaxChars, true);
}

void CUtlBuffer::GetLine(char *pLine, int nMaxChars) {
  AssertMsg(nMaxChars > 0, "GetLine needs the destination size");
  if (nMaxChars <= 0)
    return;
  pLine[0] = 0;
  if (!IsValid())
    return;
  const int len = PeekLineLength();
  if (len == 0) {
    m_Error |= GET_OVERFLOW;
    return;
  }
  // A line that ends in a break was not ended by a 0 after it.
  const void *last = PeekGet(1, len - 2);
  const bool broken =
      last && (*static_cast<const char *>(last) == '\n' || *static_cast<const char *>(last) == '\r');
  GetBoundedRun(*this, len - 1, pLine, nMaxChars, !broken);
}

bool CUtlBuffer::GetToken(const char *pToken) {
  if (!IsValid() || !pToken)
    return false;
  const int len = Q_strlen(pToken);
  for (int offset = 0;; ++offset) {
    const void *p = PeekGet(len, offset);
    if (!p)
      return false;
    // A 0 in the data never matches, so the comparison stays in the peek.
    if (Q_strnicmp(static_cast<const char *>(p), pToken, len) == 0) {
      m_Get += offset + len;
      return true;
    }
  }
}

bool CUtlBuffer::ParseToken(const char *pStartingDelim, const char *pEndingDelim, char *pString,
                            int nMaxLen) {
  AssertMsg(nMaxLen > 0, "ParseToken needs the destination size");
  if (nMaxLen <= 0)
    return false;
  pString[0] = 0;
  if (!IsValid() || !pStartingDelim || !pEndingDelim)
    return false;

  const int startGet = m_Get;
  EatWhiteSpace();
  for (const char *d = pStartingDelim; *d; ++d) {
    if (IsWhite((unsigned char)*d)) {
      EatWhiteSpace();
      continue;
    }
    const void *p = PeekGet(1, 0);
    if (!p || FoldAscii(*static_cast<const unsigned char *>(p)) != FoldAscii((unsigned char)*d)) {
      m_Get = startGet;
      return false;
    }
    ++m_Get;
  }

  const int tokenStart = m_Get;
  if (!GetToken(pEndingDelim)) {
    m_Get = startGet;
    return false;
  }
  const int endGet = m_Get;
  int len = endGet - Q_strlen(pEndingDelim) - tokenStart;
  m_Get = tokenStart;
  const auto *text = static_cast<const unsigned char *>(PeekGet(len, 0));
  m_Get = endGet;
  while (text && len > 0 && IsWhite(text[len - 1]))
    --len;
  if (len > nMaxLen - 1)
    len = nMaxLen - 1;
  if (text && len > 0)
    memcpy(pString, text, size_t(len));
  pString[len] = 0;
  return true;
}

int CUtlBuffer::ParseToken(const characterset_t *pBreaks, char *pTokenBuf, int nMaxLen, bool bParseComments) {
  AssertMsg(nMaxLen > 0, "ParseToken needs the destination size");
  if (nMaxLen <= 0)
    return -1;
  pTokenBuf[0] = 0;
  if (!IsValid())
    return -1;

  for (;;) {
    EatWhiteSpace();
    if (!bParseComments || !EatCPPComment())
      break;
  }
  const void *first = PeekGet(1, 0);
  if (!IsValid() || !first)
    return -1;

  // Collects bytes into the token, keeping count past what fits.
  int len = 0;
  auto keep = [&](char c) {
    if (len < nMaxLen - 1)
      pTokenBuf[len] = c;
    ++len;
  };
  const unsigned char c = *static_cast<const unsigned char *>(first);
  ++m_Get;
  if (c == '"') {
    for (const void *p; (p = PeekGet(1, 0)) != nullptr;) {
      ++m_Get;
      const char ch = *static_cast<const char *>(p);
      if (ch == '"' || ch == 0)
        break;
      keep(ch);
    }
  } else if (pBreaks && IN_CHARACTERSET(*pBreaks, c)) {
    keep(char(c));
  } else {
    keep(char(c));
    for (const void *p; (p = PeekGet(1, 0)) != nullptr;) {
      const unsigned char ch = *static_cast<const unsigned char *>(p);
      if (ch == '"' || ch < '!' || (pBreaks && IN_CHARACTERSET(*pBreaks, ch)))
        break;
      ++m_Get;
      keep(char(ch));
    }
  }
  if (len >= nMaxLen) {
    pTokenBuf[nMaxLen - 1] = 0;
    return nMaxLen;
  }
  pTokenBuf[len] = 0;
  return len;
}

int CUtlBuffer::Scanf(const char *pFmt, ...) {
  va_list args;
  va_start(args, pFmt);
  const int count = VaScanf(pFmt, args);
  va_end(args);
  return count;
}

int CUtlBuffer::VaScanf(const char *pFmt, va_list list) {
  Assert(pFmt);
  if (!pFmt || !IsText() || !IsValid())
    return 0;

  int count = 0;
  for (const char *f = pFmt; *f && IsValid(); ++f) {
    if (IsWhite((unsigned char)*f)) {
      EatWhiteSpace();
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      if (*f == '%')
        ++f;
      if (!PeekStringMatch(0, f, 1) || GetBytesRemaining() == 0)
        return count;
      ++m_Get;
      continue;
    }

    ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9' && width < 100000)
      width = width * 10 + (*f++ - '0');

    bool ok = false;
    switch (*f) {
    case 'c': {
      const void *p = PeekGet(1, 0);
      if ((ok = p != nullptr)) {
        *va_arg(list, char *) = *static_cast<const char *>(p);
        ++m_Get;
      }
      break;
    }
    case 'd':
    case 'i':
      ok = GetTextNumber(*va_arg(list, int *));
      break;
    case 'u':
      ok = GetTextNumber(*va_arg(list, unsigned int *));
      break;
    case 'x':
      ok = GetTextNumber(*va_arg(list, unsigned int *), 16);
      break;
    case 'f':
      ok = GetTextNumber(*va_arg(list, float *));
      break;
    case 'h':
      if (f[1] == 'd' || f[1] == 'i')
        ok = GetTextNumber(*va_arg(list, int16 *));
      else if (f[1] == 'u')
        ok = GetTextNumber(*va_arg(list, uint16 *));
      else
        return count;
      ++f;
      break;
    case 'l':
      if (f[1] == 'f') {
        ok = GetTextNumber(*va_arg(list, double *));
        ++f;
      } else if (f[1] == 'l' && f[2] == 'd') {
        ok = GetTextNumber(*va_arg(list, int64 *));
        f += 2;
      } else {
        return count;
      }
      break;
    case 'I':
      if (f[1] != '6' || f[2] != '4' || f[3] != 'd')
        return count;
      ok = GetTextNumber(*va_arg(list, int64 *));
      f += 3;
      break;
    case 's':
      // Outside text must never run past the caller's array: "%s" needs
      // the width that bounds it.
      AssertMsg(width > 0, "Scanf %s needs a width");
      if (width > 0 && PeekStringLength() > 0) {
        GetString(va_arg(list, char *), width + 1);
        ok = IsValid();
      }
      break;
    default:
      break;
    }
    if (!ok)
      return count;
    ++count;
  }
  return count;
}
