// Knot-table lookups and soft range limiting.
#include "mathlib/spline.h"

#include <algorithm>

void InterpolateKnots(const float *knotPositions, const float *knotValues, int count, float period,
                      float position, bool wrap, float &valueA, float &valueB, float &fraction) {
  Assert(count >= 1);
  if (count < 1) {
    valueA = valueB = 0.0f;
    fraction = 1.0f;
    return;
  }
  const int last = count - 1;
  // The first knot not below the query.
  int i = 0;
  while (i < count && knotPositions[i] < position)
    ++i;

  float span, offset;
  if (i == 0 || i == count) {
    if (!wrap) {
      valueA = valueB = knotValues[i == 0 ? 0 : last];
      fraction = 1.0f;
      return;
    }
    // Between the last knot and the first one of the next period.
    span = period - knotPositions[last] + knotPositions[0];
    offset = i == 0 ? position + (period - knotPositions[last]) : position - knotPositions[last];
    valueA = knotValues[last];
    valueB = knotValues[0];
  } else {
    span = knotPositions[i] - knotPositions[i - 1];
    offset = position - knotPositions[i - 1];
    valueA = knotValues[i - 1];
    valueB = knotValues[i];
  }
  // A period no longer than the table leaves no span to divide by.
  fraction = span != 0.0f ? offset / span : 0.0f;
}

float SoftRangeCompress(float value, float min, float max, float base) {
  base = std::clamp(base, std::min(min, max), std::max(min, max));
  // An empty range has only one place: base itself.
  if (max == min)
    return 0.0f;
  float s = 2.0f * (value + base - min) / (max - min) - 1.0f;
  const float magnitude = std::fabs(s);
  if (magnitude > 0.75f) {
    const float f = (magnitude - 0.75f) * 0.8f;
    const float compressed = f < 1.0f ? HermiteSpline(0.75f, 1.0f, 0.75f, 0.0f, f) : 1.0f;
    s = s < 0.0f ? -compressed : compressed;
  }
  const float u = (s + 1.0f) * 0.5f;
  return (1.0f - u) * min + u * max - base;
}
