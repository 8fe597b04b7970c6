// UTF-8 <-> UTF-16 conversion. Each direction decodes one code point at a
// time, so a malformed sequence is found before anything past it is read.
#include "mstdlib/unicodeconvert.h"

#include <cstdint>

namespace {

// Decodes one code point of UTF-16 at p; advances p. -1 when malformed.
int32_t DecodeUtf16(const char16_t *&p) {
  const uint32_t c = *p++;
  if (c < 0xD800 || c > 0xDFFF)
    return int32_t(c);
  if (c > 0xDBFF || *p < 0xDC00 || *p > 0xDFFF)
    return -1; // a lone or reversed surrogate
  const uint32_t low = *p++;
  return int32_t(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
}

// Decodes one code point of UTF-8 at p; advances p. -1 when malformed. Stops
// at the terminator, so a cut sequence never reads past it.
int32_t DecodeUtf8(const unsigned char *&p) {
  const uint32_t c = *p++;
  if (c < 0x80)
    return int32_t(c);
  int extra;
  uint32_t cp, min;
  if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80)
      return -1; // includes the terminator
    cp = cp << 6 | (*p++ & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  return int32_t(cp);
}

int Utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

void PutUtf8(uint32_t cp, char *out) {
  const int n = Utf8Length(cp);
  if (n == 1) {
    out[0] = char(cp);
    return;
  }
  static const unsigned char kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (int i = n - 1; i > 0; --i, cp >>= 6)
    out[i] = char(0x80 | (cp & 0x3F));
  out[0] = char(kLead[n] | cp);
}

// Leaves an empty text after a failure when there is room for one.
template <typename Char> int Fail(Char *dest, int destBytes) {
  if (dest && destBytes >= int(sizeof(Char)))
    dest[0] = 0;
  return 0;
}

} // namespace

int V_UnicodeToUTF8(const char16_t *pUnicode, char *pUTF8, int cubDestSizeInBytes) {
  const bool measure = !pUTF8 || cubDestSizeInBytes <= 0;
  if (!pUnicode)
    return measure ? 1 : (pUTF8[0] = 0, 1);
  int64_t used = 0;
  for (const char16_t *p = pUnicode; *p;) {
    const int32_t cp = DecodeUtf16(p);
    if (cp < 0)
      return measure ? 0 : Fail(pUTF8, cubDestSizeInBytes);
    const int n = Utf8Length(uint32_t(cp));
    if (!measure) {
      if (used + n + 1 > cubDestSizeInBytes)
        return Fail(pUTF8, cubDestSizeInBytes);
      PutUtf8(uint32_t(cp), pUTF8 + used);
    }
    used += n;
    if (used >= INT32_MAX)
      return measure ? 0 : Fail(pUTF8, cubDestSizeInBytes);
  }
  if (!measure)
    pUTF8[used] = 0;
  return int(used + 1);
}

int V_UTF8ToUnicode(const char *pUTF8, char16_t *pUnicode, int cubDestSizeInBytes) {
  const bool measure = !pUnicode || cubDestSizeInBytes <= 0;
  const int64_t capacity = measure ? 0 : cubDestSizeInBytes / 2;
  if (!pUTF8) {
    if (measure)
      return 2;
    if (capacity < 1)
      return 0;
    pUnicode[0] = 0;
    return 2;
  }
  int64_t used = 0; // in units
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pUTF8); *p;) {
    const int32_t cp = DecodeUtf8(p);
    if (cp < 0)
      return measure ? 0 : Fail(pUnicode, cubDestSizeInBytes);
    const int units = cp >= 0x10000 ? 2 : 1;
    if (!measure) {
      if (used + units + 1 > capacity)
        return Fail(pUnicode, cubDestSizeInBytes);
      if (units == 2) {
        pUnicode[used] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
        pUnicode[used + 1] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        pUnicode[used] = char16_t(cp);
      }
    }
    used += units;
    if (used * 2 >= INT32_MAX)
      return measure ? 0 : Fail(pUnicode, cubDestSizeInBytes);
  }
  if (!measure)
    pUnicode[used] = 0;
  return int((used + 1) * 2);
}
