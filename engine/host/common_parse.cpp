// The script tokenizer, the configuration line reader and small text helpers.
#include "common.h"

#include "basis1/characterset.h"
#include "basis1/strtools.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kTokenSize = 1024;
char g_Token[kTokenSize];
characterset_t g_BreakSet;
bool g_bBreakSetBuilt = false;

const characterset_t &BreakSet() {
  if (!g_bBreakSetBuilt)
    COM_Init();
  return g_BreakSet;
}

} // namespace

void COM_Init() {
  CharacterSetBuild(&g_BreakSet, "{}()':");
  g_bBreakSetBuilt = true;
}

const char *COM_GetToken() { return g_Token; }

const char *COM_Parse(const char *pData) {
  g_Token[0] = '\0';
  if (!pData)
    return nullptr;
  const characterset_t &breaks = BreakSet();
  int len = 0;
  // Long tokens are cut to the buffer; the rest of the token is still
  // consumed so the next call starts after it.
  auto append = [&len](char c) {
    if (len < kTokenSize - 1)
      g_Token[len++] = c;
  };

  for (;;) {
    while ((unsigned char)*pData <= ' ') {
      if (*pData == '\0')
        return nullptr;
      ++pData;
    }
    if (pData[0] == '/' && pData[1] == '/') {
      while (*pData && *pData != '\n')
        ++pData;
      continue;
    }
    break;
  }

  if (*pData == '"') {
    ++pData;
    while (*pData && *pData != '"')
      append(*pData++);
    g_Token[len] = '\0';
    // An unterminated quote ends at the end of the text: point at its
    // terminator so the next call returns none.
    return *pData ? pData + 1 : pData;
  }

  if (IN_CHARACTERSET(breaks, *pData)) {
    append(*pData++);
    g_Token[len] = '\0';
    return pData;
  }

  while ((unsigned char)*pData > ' ' && !IN_CHARACTERSET(breaks, *pData))
    append(*pData++);
  g_Token[len] = '\0';
  return pData;
}

const char *COM_ParseToBuffer(const char *pData, char *pDest, int nDestSize) {
  const char *pNext = COM_Parse(pData);
  if (pDest && nDestSize > 0)
    Q_strncpy(pDest, g_Token, nDestSize);
  return pNext;
}

const char *COM_TakeLine(const char *pData) {
  g_Token[0] = '\0';
  if (!pData)
    return nullptr;
  // "Below 32" is a signed test: bytes of 128 and more end a line too.
  auto endsLine = [](char c) { return (signed char)c < 32 && c != '\t'; };
  int len = 0;
  if (*pData) {
    g_Token[len++] = *pData++;
    while (len < kTokenSize - 1 && *pData && !endsLine(*pData))
      g_Token[len++] = *pData++;
  }
  g_Token[len] = '\0';
  if (!*pData)
    return nullptr;
  if (len == kTokenSize - 1 && !endsLine(*pData))
    return pData;
  while (*pData && endsLine(*pData))
    ++pData;
  return *pData ? pData : nullptr;
}

bool COM_LineHasMoreText(const char *pData) {
  for (; pData && *pData; ++pData) {
    switch (*pData) {
    case '\n':
      return false;
    case '\t':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
      continue;
    default:
      return true;
    }
  }
  return false;
}

char *va(const char *pFormat, ...) {
  static char s_Ring[8][512];
  static int s_nLast = 0;
  s_nLast = (s_nLast + 1) & 7;
  va_list args;
  va_start(args, pFormat);
  vsnprintf(s_Ring[s_nLast], sizeof(s_Ring[s_nLast]), pFormat, args);
  va_end(args);
  return s_Ring[s_nLast];
}

const char *COM_FormatSeconds(int nSeconds) {
  static char s_Text[64];
  if (nSeconds < 3600)
    snprintf(s_Text, sizeof(s_Text), "%02i:%02i", nSeconds / 60, nSeconds % 60);
  else
    snprintf(s_Text, sizeof(s_Text), "%2i:%02i:%02i", nSeconds / 3600, (nSeconds % 3600) / 60, nSeconds % 60);
  return s_Text;
}

char *COM_StringCopy(const char *pText) {
  if (!pText)
    pText = "";
  const size_t len = strlen(pText);
  char *pCopy = new char[len + 1];
  memcpy(pCopy, pText, len + 1);
  return pCopy;
}

bool COM_IsValidPath(const char *pPath) {
  return pPath && *pPath && !strstr(pPath, "\\\\") && !strchr(pPath, ':') && !strstr(pPath, "..");
}
