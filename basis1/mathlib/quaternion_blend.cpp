// Interpolation between rotations: spherical, normalised linear, towards
// the identity and along a Hermite curve.
#include "mathlib/quaternion.h"

namespace {

// a p + b q, normalised unless it is zero.
void BlendNormalized(const Quaternion &p, float a, const Quaternion &q, float b, Quaternion &out) {
  out.Init(a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w);
  QuaternionNormalize(out);
}

} // namespace

void QuaternionSlerpNoAlign(const Quaternion &p, const Quaternion &q, float t, Quaternion &out) {
  const float cosom = QuaternionDot(p, q);
  if (1.0f + cosom > 1e-6f) {
    float a = 1.0f - t, b = t;
    // Nearly equal rotations keep the linear weights: sin(omega) would
    // vanish.
    if (1.0f - cosom > 1e-6f) {
      const float omega = std::acos(cosom);
      const float sinom = std::sin(omega);
      a = std::sin((1.0f - t) * omega) / sinom;
      b = std::sin(t * omega) / sinom;
    }
    out.Init(a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w);
    return;
  }
  // Opposite rotations: interpolate through a quaternion perpendicular to q.
  const Quaternion perp(-q.y, q.x, -q.w, q.z);
  const float a = std::sin((1.0f - t) * (0.5f * M_PI_F));
  const float b = std::sin(t * (0.5f * M_PI_F));
  const Quaternion from = p;
  out.Init(a * from.x + b * perp.x, a * from.y + b * perp.y, a * from.z + b * perp.z, perp.w);
}

void QuaternionSlerp(const Quaternion &p, const Quaternion &q, float t, Quaternion &out) {
  Quaternion aligned;
  QuaternionAlign(p, q, aligned);
  QuaternionSlerpNoAlign(p, aligned, t, out);
}

void QuaternionBlend(const Quaternion &p, const Quaternion &q, float t, Quaternion &out) {
  Quaternion aligned;
  QuaternionAlign(p, q, aligned);
  QuaternionBlendNoAlign(p, aligned, t, out);
}

void QuaternionBlendNoAlign(const Quaternion &p, const Quaternion &q, float t, Quaternion &out) {
  BlendNormalized(p, 1.0f - t, q, t, out);
}

void QuaternionBlendToIdentity(const Quaternion &q, float t, Quaternion &out) {
  // The identity on q's side: w = 1 or -1.
  const float a = 1.0f - t;
  const Quaternion identity(0.0f, 0.0f, 0.0f, q.w < 0.0f ? -1.0f : 1.0f);
  BlendNormalized(q, a, identity, t, out);
}

void QuaternionHermiteSpline(const Quaternion &q0, const Quaternion &q1, const Quaternion &q2, float t,
                             Quaternion &out) {
  Quaternion a0, a1;
  QuaternionAlign(q2, q0, a0);
  QuaternionAlign(q2, q1, a1);
  const Quaternion end = q2;

  const float t2 = t * t;
  const float t3 = t * t2;
  const float h1 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h3 = t3 - 2.0f * t2 + t;
  const float h4 = t3 - t2;
  for (int i = 0; i < 4; ++i)
    out[i] = end[i] * (1.0f - h1) + a1[i] * h1 + (a1[i] - a0[i]) * h3 + (end[i] - a1[i]) * h4;
  QuaternionNormalize(out);
}
