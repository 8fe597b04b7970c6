// Vector normalisation, transformation by matrix3x4_t and basis building.
#include "mathlib/mathlib.h"

float VectorNormalize(Vector &v) {
  const float length = v.Length();
  // The epsilon keeps a zero vector at zero instead of dividing by zero.
  const float denom = length + FLT_EPSILON;
  v.x /= denom;
  v.y /= denom;
  v.z /= denom;
  return length;
}

void VectorNormalizeNoLength(Vector &v) { VectorNormalize(v); }

float Vector::NormalizeInPlace() { return VectorNormalize(*this); }

void VectorTransform(const Vector &in, const matrix3x4_t &m, Vector &out) {
  const Vector p = in;
  out.x = p.x * m[0][0] + p.y * m[0][1] + p.z * m[0][2] + m[0][3];
  out.y = p.x * m[1][0] + p.y * m[1][1] + p.z * m[1][2] + m[1][3];
  out.z = p.x * m[2][0] + p.y * m[2][1] + p.z * m[2][2] + m[2][3];
}

void VectorInverseTransform(const Vector &in, const matrix3x4_t &m, Vector &out) {
  const Vector d(in.x - m[0][3], in.y - m[1][3], in.z - m[2][3]);
  VectorInverseRotate(d, m, out);
}

void VectorRotate(const Vector &in, const matrix3x4_t &m, Vector &out) {
  const Vector v = in;
  out.x = v.x * m[0][0] + v.y * m[0][1] + v.z * m[0][2];
  out.y = v.x * m[1][0] + v.y * m[1][1] + v.z * m[1][2];
  out.z = v.x * m[2][0] + v.y * m[2][1] + v.z * m[2][2];
}

void VectorInverseRotate(const Vector &in, const matrix3x4_t &m, Vector &out) {
  const Vector v = in;
  out.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0];
  out.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1];
  out.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2];
}

void VectorBasisFromForward(const Vector &forward, Vector &right, Vector &up) {
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.y) < 1e-6f) {
    // Straight up or down: the cross product with z would vanish.
    right.Init(0.0f, -1.0f, 0.0f);
    up.Init(-forward.z, 0.0f, 0.0f);
    return;
  }
  right = forward.Cross(Vector(0.0f, 0.0f, 1.0f));
  VectorNormalize(right);
  up = right.Cross(forward);
  VectorNormalize(up);
}

void RotateVectorYaw(const Vector &in, float degrees, Vector &out) {
  float s, c;
  SinCos(DegToRad(degrees), &s, &c);
  const Vector v = in;
  out.x = v.x * c - v.y * s;
  out.y = v.y * c + v.x * s;
  out.z = v.z;
}
