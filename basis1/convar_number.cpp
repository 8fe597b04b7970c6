// Locale-independent number reading and writing for console variables.
#include "convar_local.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

locale_t ClassicLocale() {
  static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  Assert(s_Locale);
  return s_Locale;
}

// One "%i" conversion, which is strtol's base 0: blanks, a sign, then 0x
// hexadecimal, 0 octal or decimal digits.
bool ReadScanInt(const char *&p, long long *pValue) {
  char *pEnd = nullptr;
  const long long value = strtoll_l(p, &pEnd, 0, ClassicLocale());
  if (pEnd == p)
    return false;
  *pValue = value;
  p = pEnd;
  return true;
}

} // namespace

float ConVar_ReadFloat(const char *pText) {
  if (!pText)
    return 0.0f;
  const double value = strtod_l(pText, nullptr, ClassicLocale());
  // Narrowing a double that rounds beyond the float range is undefined: such
  // a value reads as the infinity it would round to (half an ulp of the
  // largest float rounds up, as its mantissa is odd).
  constexpr double kOverflow = double(kConVarFloatLimit) + 0x1p103;
  if (value >= kOverflow)
    return INFINITY;
  if (value <= -kOverflow)
    return -INFINITY;
  return float(value);
}

int ConVar_WriteFloat(char *pOut, int nSize, float flValue, int nPrecision) {
  if (nSize <= 0)
    return 0;
  char text[128];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof(text) - 1, double(flValue), std::chars_format::fixed, nPrecision);
  int len = result.ec == std::errc() ? int(result.ptr - text) : 0;
  if (len > nSize - 1)
    len = nSize - 1;
  memcpy(pOut, text, size_t(len));
  pOut[len] = 0;
  return len;
}

int ConVar_FloatToInt(float flValue) {
  if (std::isnan(flValue))
    return 0;
  if (flValue >= 2147483648.0f)
    return INT_MAX;
  if (flValue < -2147483648.0f)
    return INT_MIN;
  return int(flValue);
}

bool ConVar_ReadColor(const char *pText, Color *pColor) {
  if (!pText)
    return false;
  long long channels[4] = {0, 0, 0, 255};
  int nRead = 0;
  const char *p = pText;
  while (nRead < 4 && ReadScanInt(p, &channels[nRead]))
    ++nRead;
  if (nRead < 3)
    return false;
  for (long long channel : channels) {
    if (channel < 0 || channel > 255)
      return false;
  }
  *pColor = Color(int(channels[0]), int(channels[1]), int(channels[2]), int(channels[3]));
  return true;
}
