// Shaping curves and cubic splines.
#include "mathlib/spline.h"

#include "mathlib/mathlib.h"

float Bias(float x, float amount) {
  // -1.4427 is 1 / ln(0.5).
  return std::pow(x, std::log(amount) * -1.4427f);
}

float GainCurve(float x, float amount) {
  if (x < 0.5f)
    return 0.5f * Bias(2.0f * x, 1.0f - amount);
  return 1.0f - 0.5f * Bias(2.0f - 2.0f * x, 1.0f - amount);
}

float CosineEase(float x) { return (1.0f - std::cos(M_PI_F * x)) * 0.5f; }

void CatmullRomSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                      Vector &out) {
  const float t2 = t * t;
  const float t3 = t * t2;
  out = b + (c - a) * (0.5f * t) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (0.5f * t2) +
        (-a + b * 3.0f - c * 3.0f + d) * (0.5f * t3);
}

void CatmullRomSplineTangent(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                             Vector &out) {
  out = (c - a) * 0.5f + (a * 2.0f - b * 5.0f + c * 4.0f - d) * t +
        (-a + b * 3.0f - c * 3.0f + d) * (1.5f * t * t);
}

void CatmullRomSplineNormalized(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                                Vector &out) {
  const float length = (c - b).Length();
  Vector towardA = a - b, towardD = d - c;
  VectorNormalize(towardA);
  VectorNormalize(towardD);
  CatmullRomSpline(b + towardA * length, b, c, c + towardD * length, t, out);
}

namespace {

// The outer points scaled along their segments so that each spans as much
// x as the middle segment; unchanged where a span is zero.
void SplineNormalizeX(const Vector &a, const Vector &b, const Vector &c, const Vector &d, Vector &aOut,
                      Vector &dOut) {
  aOut = a;
  dOut = d;
  const float span = c.x - b.x;
  if (span == 0.0f)
    return;
  if (a.x != b.x)
    aOut = b + (a - b) * (span / (b.x - a.x));
  if (d.x != c.x)
    dOut = c + (d - c) * (span / (d.x - c.x));
}

// The Hermite basis weights of p1, d1 and d2 (p2's is 1 - h1).
struct HermiteWeights {
  float h1, h3, h4;
  explicit HermiteWeights(float t) {
    const float t2 = t * t;
    const float t3 = t * t2;
    h1 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    h3 = t3 - 2.0f * t2 + t;
    h4 = t3 - t2;
  }
};

} // namespace

void CatmullRomSplineNormalizeX(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                                Vector &out) {
  Vector a2, d2;
  SplineNormalizeX(a, b, c, d, a2, d2);
  CatmullRomSpline(a2, b, c, d2, t, out);
}

void HermiteSpline(const Vector &p1, const Vector &p2, const Vector &d1, const Vector &d2, float t,
                   Vector &out) {
  const HermiteWeights w(t);
  out = p1 * w.h1 + p2 * (1.0f - w.h1) + d1 * w.h3 + d2 * w.h4;
}

float HermiteSpline(float p1, float p2, float d1, float d2, float t) {
  const HermiteWeights w(t);
  return p1 * w.h1 + p2 * (1.0f - w.h1) + d1 * w.h3 + d2 * w.h4;
}

void HermiteSpline(const Vector &p0, const Vector &p1, const Vector &p2, float t, Vector &out) {
  HermiteSpline(p1, p2, p1 - p0, p2 - p1, t, out);
}

void KochanekBartelsSpline(float tension, float bias, float continuity, const Vector &a, const Vector &b,
                           const Vector &c, const Vector &d, float t, Vector &out) {
  const float k = 1.0f - tension;
  const float ka = k * (1.0f + continuity) * (1.0f + bias);
  const float kb = k * (1.0f - continuity) * (1.0f - bias);
  const float kc = k * (1.0f - continuity) * (1.0f + bias);
  const float kd = k * (1.0f + continuity) * (1.0f - bias);
  const float t2 = t * t;
  const float t3 = t * t2;

  const Vector linear = -a * ka + b * (ka - kb) + c * kb;
  const Vector quadratic =
      a * (2.0f * ka) + b * (2.0f * kb - 2.0f * ka - 6.0f + kc) + c * (6.0f - 2.0f * kb - kc + kd) - d * kd;
  const Vector cubic = -a * ka + b * (4.0f + ka - kb - kc) + c * (kb + kc - kd - 4.0f) + d * kd;
  out = b + linear * (0.5f * t) + quadratic * (0.5f * t2) + cubic * (0.5f * t3);
}

void KochanekBartelsSplineNormalizeX(float tension, float bias, float continuity, const Vector &a,
                                     const Vector &b, const Vector &c, const Vector &d, float t,
                                     Vector &out) {
  Vector a2, d2;
  SplineNormalizeX(a, b, c, d, a2, d2);
  KochanekBartelsSpline(tension, bias, continuity, a2, b, c, d2, t, out);
}

void CubicSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t, Vector &out) {
  const float t2 = t * t;
  out = b + (c - b) * (3.0f * t2 - 2.0f * t2 * t);
}

void BSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t, Vector &out) {
  const float t2 = t * t;
  const float t3 = t * t2;
  const float u = 1.0f - t;
  out = (a * (u * u * u) + b * (3.0f * t3 - 6.0f * t2 + 4.0f) +
         c * (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) + d * t3) *
        (1.0f / 6.0f);
}
