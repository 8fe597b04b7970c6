// Number parsing and hexadecimal conversions.
#include "basis1/strtools.h"

#include <cstring>

namespace {

// Value of a hexadecimal digit, or -1.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

inline bool IsHexPrefix(const char *str) { return str[0] == '0' && (str[1] == 'x' || str[1] == 'X'); }

// Hexadecimal digits up to the first other character. Arithmetic is
// unsigned so that overlong input wraps instead of overflowing.
uint64 ParseHex(const char *str) {
  uint64 value = 0;
  for (int d; (d = HexDigit(*str)) >= 0; ++str)
    value = value * 16 + static_cast<uint64>(d);
  return value;
}

// 10 raised to exponent by repeated squaring; a negative exponent gives the
// reciprocal.
double PowerOfTen(int64 exponent) {
  uint64 n = exponent < 0 ? 0 - static_cast<uint64>(exponent) : static_cast<uint64>(exponent);
  double result = 1.0;
  for (double square = 10.0; n; n >>= 1, square *= square) {
    if (n & 1)
      result *= square;
  }
  return exponent < 0 ? 1.0 / result : result;
}

// What both parsers share: an optional '-', then either "0x" hexadecimal
// or a quote and a character; anything else is left to the caller's decimal
// reader at rest.
struct NumberHead {
  bool negative;
  bool done;
  uint64 value;
  const char *rest;
};

NumberHead ReadNumberHead(const char *str) {
  NumberHead head{*str == '-', true, 0, nullptr};
  if (head.negative)
    ++str;
  if (IsHexPrefix(str))
    head.value = ParseHex(str + 2);
  else if (*str == '\'')
    head.value = static_cast<unsigned char>(str[1]);
  else
    head.done = false;
  head.rest = str;
  return head;
}

} // namespace

int64 V_atoi64(const char *str) {
  if (!str)
    return 0;
  NumberHead head = ReadNumberHead(str);
  if (!head.done) {
    for (const char *p = head.rest; *p >= '0' && *p <= '9'; ++p)
      head.value = head.value * 10 + static_cast<uint64>(*p - '0');
  }
  return static_cast<int64>(head.negative ? 0 - head.value : head.value);
}

int Q_atoi(const char *str) { return static_cast<int>(V_atoi64(str)); }

float V_atof(const char *str) {
  if (!str)
    return 0.0f;
  const NumberHead head = ReadNumberHead(str);
  if (head.done)
    return static_cast<float>(head.negative ? -static_cast<double>(head.value)
                                            : static_cast<double>(head.value));

  // Digits accumulate as one integer; the last dot records how many
  // digits stood before it.
  double value = 0.0;
  str = head.rest;
  int64 digits = 0;
  int64 digitsBeforeDot = -1;
  for (;; ++str) {
    if (*str == '.') {
      digitsBeforeDot = digits;
    } else if (*str >= '0' && *str <= '9') {
      value = value * 10.0 + (*str - '0');
      ++digits;
    } else {
      break;
    }
  }
  // Only a lower-case 'e' starts an exponent; zero stays zero however
  // large it is (rather than 0 times infinity).
  if (*str == 'e' && value != 0.0)
    value *= PowerOfTen(V_atoi64(str + 1));
  if (digitsBeforeDot >= 0) {
    int64 decimals = digits - digitsBeforeDot;
    for (; decimals >= 8; decimals -= 8)
      value *= 0.00000001;
    for (; decimals > 0; --decimals)
      value *= 0.1;
  }
  return static_cast<float>(head.negative ? -value : value);
}

void Q_hextobinary(const char *in, int numChars, byte *out, int outSize) {
  if (!out || outSize <= 0)
    return;
  Q_memset(out, 0, outSize);
  if (!in || numChars <= 0)
    return;
  const int len = static_cast<int>(strnlen(in, static_cast<size_t>(numChars))) & ~1;
  for (int i = 0; i < len && i / 2 < outSize; i += 2) {
    // A character that is no hex digit counts as 48: callers pass only
    // hex digits, and the value stays within the byte.
    const int hi = HexDigit(in[i]), lo = HexDigit(in[i + 1]);
    out[i / 2] = static_cast<byte>(((hi < 0 ? 48 : hi) << 4) | (lo < 0 ? 48 : lo));
  }
}

void Q_binarytohex(const byte *in, int inSize, char *out, int outSize) {
  if (!out || outSize <= 0)
    return;
  static const char kDigits[] = "0123456789abcdef";
  int written = 0;
  for (int i = 0; i < inSize && written < outSize - 1; ++i) {
    out[written++] = kDigits[in[i] >> 4];
    if (written < outSize - 1)
      out[written++] = kDigits[in[i] & 15];
  }
  out[written] = 0;
}
