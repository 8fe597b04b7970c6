// Closest points on lines, segments and boxes, one point or four at once.
#include "mathlib/closest_point.h"

#include <algorithm>

namespace {

constexpr float kDegenerateLengthSqr = 1e-5f;

// t of the point on the line nearest p; 0 for a degenerate line.
template <class V> float LineT(const V &p, const V &a, const V &b) {
  const V dir = b - a;
  const float lengthSqr = dir.Dot(dir);
  if (lengthSqr < kDegenerateLengthSqr)
    return 0.0f;
  return (p - a).Dot(dir) / lengthSqr;
}

void SetT(float *t, float value) {
  if (t)
    *t = value;
}

// Lane-wise t for four points, optionally limited to [0, 1].
__m128 LineT4(const FourVectors &p, const Vector &a, const Vector &b, bool limit) {
  const Vector dir = b - a;
  const float lengthSqr = dir.LengthSqr();
  if (lengthSqr < kDegenerateLengthSqr)
    return _mm_setzero_ps();
  const __m128 dx = _mm_sub_ps(p.x, _mm_set1_ps(a.x));
  const __m128 dy = _mm_sub_ps(p.y, _mm_set1_ps(a.y));
  const __m128 dz = _mm_sub_ps(p.z, _mm_set1_ps(a.z));
  __m128 dot = _mm_mul_ps(dx, _mm_set1_ps(dir.x));
  dot = _mm_add_ps(dot, _mm_mul_ps(dy, _mm_set1_ps(dir.y)));
  dot = _mm_add_ps(dot, _mm_mul_ps(dz, _mm_set1_ps(dir.z)));
  __m128 t = _mm_div_ps(dot, _mm_set1_ps(lengthSqr));
  if (limit)
    t = _mm_min_ps(_mm_max_ps(t, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  return t;
}

// a + (b - a) t, lane-wise.
void PointAtT4(const Vector &a, const Vector &b, __m128 t, FourVectors &out) {
  const Vector dir = b - a;
  out.x = _mm_add_ps(_mm_set1_ps(a.x), _mm_mul_ps(_mm_set1_ps(dir.x), t));
  out.y = _mm_add_ps(_mm_set1_ps(a.y), _mm_mul_ps(_mm_set1_ps(dir.y), t));
  out.z = _mm_add_ps(_mm_set1_ps(a.z), _mm_mul_ps(_mm_set1_ps(dir.z), t));
}

} // namespace

void ClosestPointOnLine(const Vector &p, const Vector &a, const Vector &b, Vector &out, float *t) {
  const float lineT = LineT(p, a, b);
  SetT(t, lineT);
  out = a + (b - a) * lineT;
}

void ClosestPointOnSegment(const Vector &p, const Vector &a, const Vector &b, Vector &out, float *t) {
  const float segmentT = std::clamp(LineT(p, a, b), 0.0f, 1.0f);
  SetT(t, segmentT);
  out = a + (b - a) * segmentT;
}

float DistanceToLine(const Vector &p, const Vector &a, const Vector &b, float *t) {
  Vector closest;
  ClosestPointOnLine(p, a, b, closest, t);
  return (p - closest).Length();
}

float DistanceToLine(const Vector2D &p, const Vector2D &a, const Vector2D &b, float *t) {
  const float lineT = LineT(p, a, b);
  SetT(t, lineT);
  return (p - (a + (b - a) * lineT)).Length();
}

float DistanceSqrToSegment(const Vector &p, const Vector &a, const Vector &b, float *t) {
  Vector closest;
  ClosestPointOnSegment(p, a, b, closest, t);
  return (p - closest).LengthSqr();
}

float DistanceToSegment(const Vector &p, const Vector &a, const Vector &b, float *t) {
  return std::sqrt(DistanceSqrToSegment(p, a, b, t));
}

void ClosestPointInBox(const Vector &mins, const Vector &maxs, const Vector &p, Vector &out) {
  // max then min rather than std::clamp, which needs mins <= maxs.
  out.Init(std::min(std::max(p.x, mins.x), maxs.x), std::min(std::max(p.y, mins.y), maxs.y),
           std::min(std::max(p.z, mins.z), maxs.z));
}

void ClosestPointOnLine(const FourVectors &p, const Vector &a, const Vector &b, FourVectors &out, __m128 *t) {
  const __m128 lineT = LineT4(p, a, b, false);
  if (t)
    *t = lineT;
  PointAtT4(a, b, lineT, out);
}

void ClosestPointOnSegment(const FourVectors &p, const Vector &a, const Vector &b, FourVectors &out,
                           __m128 *t) {
  const __m128 segmentT = LineT4(p, a, b, true);
  if (t)
    *t = segmentT;
  PointAtT4(a, b, segmentT, out);
}
