// Bounded narrow formatting and the readable byte counts built on it.
#include "basis1/strtools.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int Q_vsnprintfRet(char *dest, int size, const char *fmt, va_list args, bool *pTruncated) {
  Assert(size >= 0);
  if (!dest || size <= 0) {
    // Nothing fits, not even the terminator.
    if (pTruncated)
      *pTruncated = true;
    return 0;
  }
  const int len = vsnprintf(dest, static_cast<size_t>(size), fmt, args);
  // The C library returns the length the whole output would have had; the
  // contract here is the buffer size for a cut output.
  const bool truncated = len < 0 || len >= size;
  if (pTruncated)
    *pTruncated = truncated;
  if (!truncated)
    return len;
  if (len < 0)
    dest[0] = 0; // an encoding error leaves no meaningful text
  dest[size - 1] = 0;
  return size;
}

int Q_vsnprintf(char *dest, int size, const char *fmt, va_list args) {
  return Q_vsnprintfRet(dest, size, fmt, args, nullptr);
}

int Q_snprintf(char *dest, int size, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int len = Q_vsnprintfRet(dest, size, fmt, args, nullptr);
  va_end(args);
  return len;
}

namespace {

constexpr int kPretifyBuffers = 8;
constexpr int kPretifyBufferSize = 32;

// Inserts a comma before every group of three digits counted back from the
// first '.' (or the first blank), never at the start nor after a sign.
void InsertThousandsCommas(char *text, int size) {
  char *end = strchr(text, '.');
  if (!end)
    end = strchr(text, ' ');
  if (!end)
    return;
  const char *digits = (text[0] == '-') ? text + 1 : text;
  for (char *at = end - 3; at > digits; at -= 3) {
    const int len = Q_strlen(text);
    if (len + 2 > size)
      return; // no room for one more character: leave the grouping off
    memmove(at + 1, at, static_cast<size_t>(len - (at - text) + 1));
    *at = ',';
  }
}

} // namespace

char *Q_pretifymem(float value, int digitsAfterDecimal, bool useBinaryOneK) {
  // Each thread has its own rotation, so a pointer stays valid until that
  // thread has made 8 more calls.
  thread_local char s_buffers[kPretifyBuffers][kPretifyBufferSize];
  thread_local int s_current = 0;
  char *out = s_buffers[s_current];
  s_current = (s_current + 1) % kPretifyBuffers;

  const double base = useBinaryOneK ? 1024.0 : 1000.0;
  double v = value;
  const char *suffix = " bytes";
  if (v > base * base) {
    v /= base * base;
    suffix = " MB";
  } else if (v > base) {
    v /= base;
    suffix = " KB";
  }

  // Room for the digits of any float and their commas; cut to the buffer
  // at the end.
  char text[96];
  if (std::fabs(v - std::trunc(v)) < 0.00001) {
    Q_snprintf(text, sizeof(text), "%.0f%s", std::trunc(v), suffix);
  } else {
    char fmt[32];
    Q_snprintf(fmt, sizeof(fmt), "%%.%if%%s", digitsAfterDecimal < 1 ? 0 : digitsAfterDecimal);
    Q_snprintf(text, sizeof(text), fmt, v, suffix);
  }
  InsertThousandsCommas(text, sizeof(text));
  Q_strncpy(out, text, kPretifyBufferSize);
  return out;
}
