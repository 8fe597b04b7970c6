// Lengths, comparisons, searches, bounded copies and memory operations.
#include "basis1/strtools.h"

#include <cstring>

namespace {

// Case folding is ASCII only, whatever the locale: other bytes are left as
// they are.
inline unsigned char FoldLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char FoldUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

inline int Sign(int v) { return (v > 0) - (v < 0); }

// A null text stands for the empty one, so that comparisons and lengths
// never dereference null.
inline const char *OrEmpty(const char *s) {
  Assert(s);
  return s ? s : "";
}

// First case-insensitive match of search lying wholly within the first
// limit characters of str.
const char *FindFolded(const char *str, const char *search, size_t limit) {
  if (!str || !search || !*str || !*search)
    return nullptr;
  const size_t searchLen = strlen(search);
  const unsigned char first = FoldLower(static_cast<unsigned char>(*search));
  for (size_t i = 0; str[i] && searchLen <= limit && i <= limit - searchLen; ++i) {
    if (FoldLower(static_cast<unsigned char>(str[i])) != first)
      continue;
    // A mismatch is found at str's terminator at the latest, since every
    // character of search is non-zero.
    size_t j = 1;
    while (j < searchLen && FoldLower(static_cast<unsigned char>(str[i + j])) ==
                                FoldLower(static_cast<unsigned char>(search[j])))
      ++j;
    if (j == searchLen)
      return str + i;
  }
  return nullptr;
}

} // namespace

int Q_strlen(const char *str) { return static_cast<int>(strlen(OrEmpty(str))); }

int Q_strcmp(const char *s1, const char *s2) { return Sign(strcmp(OrEmpty(s1), OrEmpty(s2))); }

int Q_stricmp(const char *s1, const char *s2) {
  if (s1 == s2)
    return 0;
  const unsigned char *a = reinterpret_cast<const unsigned char *>(OrEmpty(s1));
  const unsigned char *b = reinterpret_cast<const unsigned char *>(OrEmpty(s2));
  for (;; ++a, ++b) {
    const int c1 = FoldLower(*a), c2 = FoldLower(*b);
    if (c1 != c2)
      return c1 - c2;
    if (c1 == 0)
      return 0;
  }
}

int Q_strncmp(const char *s1, const char *s2, int count) {
  const signed char *a = reinterpret_cast<const signed char *>(OrEmpty(s1));
  const signed char *b = reinterpret_cast<const signed char *>(OrEmpty(s2));
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0)
      break;
  }
  return 0;
}

int Q_strnicmp(const char *s1, const char *s2, int n) {
  const unsigned char *a = reinterpret_cast<const unsigned char *>(OrEmpty(s1));
  const unsigned char *b = reinterpret_cast<const unsigned char *>(OrEmpty(s2));
  for (int i = 0; i < n; ++i) {
    const int c1 = FoldUpper(a[i]), c2 = FoldUpper(b[i]);
    if (c1 != c2)
      return c1 < c2 ? -1 : 1;
    if (c1 == 0)
      break;
  }
  return 0;
}

int Q_memcmp(const void *m1, const void *m2, int count) {
  Assert(count >= 0);
  return count > 0 ? Sign(memcmp(m1, m2, static_cast<size_t>(count))) : 0;
}

const char *StringAfterPrefix(const char *str, const char *prefix) {
  if (!str || !prefix)
    return nullptr;
  for (; *prefix; ++str, ++prefix) {
    if (FoldLower(static_cast<unsigned char>(*str)) != FoldLower(static_cast<unsigned char>(*prefix)))
      return nullptr;
  }
  return str;
}

const char *Q_strstr(const char *str, const char *search) {
  return (str && search) ? strstr(str, search) : nullptr;
}
char *Q_strstr(char *str, const char *search) {
  return const_cast<char *>(Q_strstr(static_cast<const char *>(str), search));
}

const char *Q_stristr(const char *str, const char *search) { return FindFolded(str, search, SIZE_MAX); }
char *Q_stristr(char *str, const char *search) {
  return const_cast<char *>(FindFolded(str, search, SIZE_MAX));
}

const char *V_strnistr(const char *str, const char *search, int n) {
  return n > 0 ? FindFolded(str, search, static_cast<size_t>(n)) : nullptr;
}
char *V_strnistr(char *str, const char *search, int n) {
  return const_cast<char *>(V_strnistr(static_cast<const char *>(str), search, n));
}

const char *Q_strrchr(const char *str, char c) {
  if (!str || c == 0)
    return nullptr;
  for (const char *p = str + strlen(str); p != str;) {
    if (*--p == c)
      return p;
  }
  return nullptr;
}
char *Q_strrchr(char *str, char c) {
  return const_cast<char *>(Q_strrchr(static_cast<const char *>(str), c));
}

void Q_strncpy(char *dest, const char *src, int size) {
  Assert(size >= 0);
  if (!dest || size <= 0)
    return;
  src = OrEmpty(src);
  const size_t len = strnlen(src, static_cast<size_t>(size) - 1);
  memmove(dest, src, len);
  dest[len] = 0;
}

void V_strcpy(char *dest, const char *src) { strcpy(dest, OrEmpty(src)); }

char *Q_strncat(char *dest, const char *src, int destSize, int maxChars) {
  Assert(destSize >= 0);
  if (!dest || destSize <= 0)
    return dest;
  const size_t size = static_cast<size_t>(destSize);
  const size_t len = strnlen(dest, size);
  if (len == size) {
    // The destination was not terminated within its size: terminate it
    // rather than write past the buffer.
    Assert(!"Q_strncat: destination not terminated");
    dest[size - 1] = 0;
    return dest;
  }
  size_t room = size - 1 - len;
  if (maxChars >= 0 && static_cast<size_t>(maxChars) < room)
    room = static_cast<size_t>(maxChars);
  src = OrEmpty(src);
  const size_t count = strnlen(src, room);
  memmove(dest + len, src, count);
  dest[len + count] = 0;
  return dest;
}

void Q_memset(void *dest, int fill, int count) {
  Assert(count >= 0);
  if (count > 0)
    memset(dest, fill, static_cast<size_t>(count));
}

void Q_memcpy(void *dest, const void *src, int count) {
  Assert(count >= 0);
  if (count > 0)
    memcpy(dest, src, static_cast<size_t>(count));
}

void Q_memmove(void *dest, const void *src, int count) {
  Assert(count >= 0);
  if (count > 0)
    memmove(dest, src, static_cast<size_t>(count));
}

char *Q_strlower(char *str) {
  if (str) {
    for (char *p = str; *p; ++p)
      *p = static_cast<char>(FoldLower(static_cast<unsigned char>(*p)));
  }
  return str;
}
