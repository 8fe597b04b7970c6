// CFmtStrN: printf-style text formatted into a fixed array inside the
// object, for messages and names built on the stack. Output that does not
// fit is cut quietly. Formatting uses the first N - 1 bytes of the array
// and the last byte is always 0, so at most N - 2 characters are kept.
#pragma once

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cstdarg>
#include <cstring>

template <int SIZE_BUF> class CFmtStrN {
  static_assert(SIZE_BUF >= 2, "room for a character and the terminator");

public:
  CFmtStrN() {
    InitQuietTruncation();
    m_szBuf[0] = 0;
    m_nLength = 0;
  }
  explicit CFmtStrN(const char *pszFormat, ...) FMTFUNC(2, 3) {
    InitQuietTruncation();
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
  }
  CFmtStrN(const CFmtStrN &) = default;
  CFmtStrN &operator=(const CFmtStrN &) = default;

  // Formats again into the same object.
  void sprintf(const char *pszFormat, ...) FMTFUNC(2, 3) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
  }
  void sprintf_argv(const char *pszFormat, va_list args) FMTFUNC(2, 0) { FormatV(pszFormat, args); }

  const char *Access() const { return m_szBuf; }
  char *Access() { return m_szBuf; }
  operator const char *() const { return m_szBuf; }
  const char *Get() const { return m_szBuf; }
  int Length() const { return m_nLength; }
  bool IsEmpty() const { return m_nLength == 0; }

  void Clear() {
    m_szBuf[0] = 0;
    m_nLength = 0;
  }

  // Cut output is accepted without complaint; every instance formats so.
  void InitQuietTruncation() { m_bQuietTruncation = true; }

private:
  void FormatV(const char *pszFormat, va_list args) {
    bool truncated = false;
    Q_vsnprintfRet(m_szBuf, SIZE_BUF - 1, pszFormat, args, &truncated);
    Assert(m_bQuietTruncation || !truncated);
    m_szBuf[SIZE_BUF - 1] = 0;
    m_nLength = int(strlen(m_szBuf));
  }

  bool m_bQuietTruncation;
  char m_szBuf[SIZE_BUF];
  int m_nLength;
};

// The sizes in use.
using CFmtStr = CFmtStrN<256>;
using CFmtStr1024 = CFmtStrN<1024>;
