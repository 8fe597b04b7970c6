// Wide (UTF-16) lengths, comparison, bounded copy and white space.
#include "basis1/strtools.h"

int Q_wcslen(const char16_t *str) {
  if (!str)
    return 0;
  const char16_t *p = str;
  while (*p)
    ++p;
  return static_cast<int>(p - str);
}

int V_wcscmp(const char16_t *s1, const char16_t *s2) {
  if (s1 == s2)
    return 0;
  if (!s1 || !s2)
    return -1;
  for (; *s1 == *s2; ++s1, ++s2) {
    if (*s1 == 0)
      return 0;
  }
  return -1;
}

void V_wcsncpy(char16_t *dest, const char16_t *src, int sizeInBytes) {
  const int count = sizeInBytes / static_cast<int>(sizeof(char16_t));
  if (!dest || count <= 0)
    return;
  int i = 0;
  if (src) {
    for (; i < count - 1 && src[i]; ++i)
      dest[i] = src[i];
  }
  dest[i] = 0;
}

bool V_IsMeanSpaceW(char16_t c) {
  // Unicode white space, locale-free; the two no-break spaces are the
  // "mean" exception.
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85)
    return true;
  if (c >= 0x2000 && c <= 0x200A)
    return true;
  return c == 0x1680 || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}
