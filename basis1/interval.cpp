// Intervals read from script text and sampled at random.
#include "basis1/interval.h"

#include <cstdlib>
#include <random>

namespace {

float DefaultRandomFloat(float flMin, float flMax) {
  thread_local std::minstd_rand s_generator;
  const float unit = float(s_generator() - std::minstd_rand::min()) /
                     float(std::minstd_rand::max() - std::minstd_rand::min());
  return flMin + (flMax - flMin) * unit;
}

IntervalRandomFunc_t s_randomFunc = DefaultRandomFloat;

// The next comma-separated field as strtok takes it: leading commas are
// skipped and the field ends at the next comma, which is overwritten.
// Reentrant, unlike strtok.
char *NextField(char *&pCursor) {
  while (*pCursor == ',')
    ++pCursor;
  if (!*pCursor)
    return nullptr;
  char *field = pCursor;
  while (*pCursor && *pCursor != ',')
    ++pCursor;
  if (*pCursor)
    *pCursor++ = 0;
  return field;
}

} // namespace

interval_t ReadInterval(const char *pString) {
  interval_t interval = {0.0f, 0.0f};
  if (!pString)
    return interval;
  char text[128];
  int n = 0;
  for (; n < int(sizeof(text)) - 1 && pString[n]; ++n)
    text[n] = pString[n];
  text[n] = 0;

  char *cursor = text;
  if (const char *first = NextField(cursor)) {
    interval.start = float(atof(first));
    if (const char *second = NextField(cursor))
      interval.range = float(atof(second)) - interval.start;
  }
  return interval;
}

float RandomInterval(const interval_t &interval) {
  if (interval.range == 0.0f)
    return interval.start;
  return interval.start + s_randomFunc(0.0f, interval.range);
}

void SetIntervalRandomFunc(IntervalRandomFunc_t func) { s_randomFunc = func ? func : DefaultRandomFloat; }
