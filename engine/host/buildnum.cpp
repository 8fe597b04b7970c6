#include "buildnum.h"

#include "basis1/strtools.h"

#include <cstdlib>
#include <cstring>

namespace {

// The date of this build; fixed so that every build of the same sources
// reports the same number.
constexpr const char *kBuildDate = "May  9 2012";

// Held to a range where the arithmetic below cannot overflow.
int ParseField(const char *pDate, size_t nLen, size_t nOffset) {
  if (nLen <= nOffset)
    return 0;
  const long n = strtol(pDate + nOffset, nullptr, 10);
  return static_cast<int>(n < 0 ? 0 : n > 1000000 ? 1000000 : n);
}

} // namespace

int ComputeBuildNumber(const char *pDate) {
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov"};
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  if (!pDate)
    pDate = "";
  const size_t nLen = strlen(pDate);

  int m = 0;
  while (m < 11 && (nLen < 3 || Q_strnicmp(pDate, kMonths[m], 3) != 0))
    ++m;
  int days = 0;
  for (int i = 0; i < m; ++i)
    days += kMonthDays[i];
  const int d = ParseField(pDate, nLen, 4);
  const int y = ParseField(pDate, nLen, 7) - 1900;

  int build = days + d - 1 - static_cast<int>((y - 1) * -365.25);
  if (y % 4 == 0 && m > 1)
    ++build;
  return build - 35739;
}

int GetBuildNumber() {
  static const int s_nBuild = ComputeBuildNumber(kBuildDate);
  return s_nBuild;
}
