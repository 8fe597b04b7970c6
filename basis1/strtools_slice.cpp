// Slicing texts by position and splitting them at separators.
#include "basis1/strtools.h"

#include "basis1/utlvector.h"

#include <cstring>

namespace {

void CopyRange(const char *str, int first, int last, char *out, int outSize) {
  const int count = last > first ? last - first : 0;
  Q_strncpy(out, "", outSize);
  Q_strncat(out, str + first, outSize, count);
}

// A position counted from the end when negative. 64-bit so that INT_MIN
// has a magnitude.
int FromEnd(int pos, int len) {
  if (pos >= 0)
    return pos;
  return len - static_cast<int>((-static_cast<int64>(pos)) % len);
}

} // namespace

void V_StrSlice(const char *str, int first, int last, char *out, int outSize) {
  if (!out || outSize <= 0)
    return;
  const int len = Q_strlen(str);
  if (len == 0) {
    // Nothing to slice, and no length to count negative positions from.
    out[0] = 0;
    return;
  }
  first = FromEnd(first, len);
  last = FromEnd(last, len);
  if (first >= len) {
    out[0] = 0;
    return;
  }
  if (last > len)
    last %= len;
  CopyRange(str, first, last, out, outSize);
}

void V_StrRight(const char *str, int n, char *out, int outSize) {
  const int len = Q_strlen(str);
  if (n > len)
    n = len;
  CopyRange(str ? str : "", len - (n > 0 ? n : 0), len, out, outSize);
}

void V_SplitString2(const char *str, const char *const *separators, int nSeparators,
                    CUtlVector<char *, CUtlMemory<char *, int>> &outStrings) {
  outStrings.Purge();
  if (!str)
    return;
  auto addPiece = [&](const char *piece, size_t len) {
    char *copy = new char[len + 1];
    memcpy(copy, piece, len);
    copy[len] = 0;
    outStrings.AddToTail(copy);
  };

  const char *cur = str;
  for (;;) {
    const char *found = nullptr;
    size_t foundLen = 0;
    for (int i = 0; i < nSeparators; ++i) {
      const char *at = Q_stristr(cur, separators[i]);
      if (at && (!found || at < found)) {
        found = at;
        foundLen = strlen(separators[i]);
      }
    }
    if (!found)
      break;
    if (found > cur)
      addPiece(cur, static_cast<size_t>(found - cur));
    cur = found + foundLen;
  }
  if (*cur)
    addPiece(cur, strlen(cur));
}

void V_SplitString(const char *str, const char *separator,
                   CUtlVector<char *, CUtlMemory<char *, int>> &outStrings) {
  V_SplitString2(str, &separator, 1, outStrings);
}
