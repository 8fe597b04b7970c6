// Bit-level power and cosine approximations and the ulp comparison.
#include "mathlib/fastmath.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// 2^y from the float bit layout: the integer part of y lands in the exponent
// field, the fraction g in the mantissa; (g - g²) × 0.33971 bends the linear
// mantissa towards the true curve and vanishes at whole numbers.
float FastExp2(float y) {
  const float g = y - std::floor(y);
  const float biased = y + 127.0f - (g - g * g) * 0.33971f;
  if (std::isnan(biased))
    return biased;
  // Outside the exponent field the bits would wrap into the sign; the
  // honest answers there are underflow and overflow.
  if (biased <= 0.0f)
    return 0.0f;
  if (biased >= 255.0f)
    return std::numeric_limits<float>::infinity();
  return std::bit_cast<float>(int32_t(biased * 8388608.0f));
}

} // namespace

float FastPow(float a, float x) {
  if (a <= FLT_EPSILON)
    return 0.0f;
  // The bits of a read as an integer are a scaled, offset log2 of a, exact
  // at powers of two; (f - f²) × 0.346607 corrects the linear mantissa.
  float l = float(std::bit_cast<int32_t>(a)) * (1.0f / 8388608.0f) - 127.0f;
  const float f = l - std::floor(l);
  l += (f - f * f) * 0.346607f;
  return FastExp2(l * x);
}

float FastPow10(float x) { return FastExp2(x * 3.321928f); }

float FastCos(float x) {
  if (!std::isfinite(x))
    return std::numeric_limits<float>::quiet_NaN();
  const float b = (std::fabs(x) + 1.5707964f) * 0.63661975f;
  // The quadrant's parity and second bit, taken without converting b to an
  // integer so that a large x cannot overflow one.
  const float quadrant = std::trunc(b);
  const bool odd = std::fmod(quadrant, 2.0f) != 0.0f;
  const bool negate = std::fmod(quadrant, 4.0f) >= 2.0f;
  float t = std::min(b - quadrant, 1.0f);
  if (odd)
    t = 1.0f - t;
  const float t2 = t * t;
  const float result = t * (1.5707964f + t2 * (-0.6459641f + t2 * (0.079692625f - 0.004681754f * t2)));
  return negate ? -result : result;
}

bool AlmostEqual(float a, float b, int maxUlps) {
  if (std::isinf(a) || std::isinf(b))
    return a == b;
  if (std::isnan(a) || std::isnan(b))
    return false;
  if (std::signbit(a) != std::signbit(b))
    return a == b;
  // With the signs equal, the magnitudes' bit patterns are ordered like the
  // values, one step per representable float.
  const int64_t ia = std::bit_cast<uint32_t>(a) & 0x7FFFFFFF;
  const int64_t ib = std::bit_cast<uint32_t>(b) & 0x7FFFFFFF;
  const int64_t diff = ia > ib ? ia - ib : ib - ia;
  return diff <= maxUlps;
}
