// Vector: three floats in the world's right-handed, z-up frame (x forward,
// y left, z up), with the component-wise operations every subsystem shares.
// A plain value type: default construction leaves the components unset, so
// arrays of vectors cost nothing to create; use Vector{} or Init for zero.
#pragma once

#include "basis0/dbg.h"
#include "mathlib/float_components.h"

#include <cmath>
#include <type_traits>

class Vector : public FloatComponents<Vector, 3> {
public:
  float x, y, z;

  Vector() = default;
  constexpr Vector(float ix, float iy, float iz) : x(ix), y(iy), z(iz) {}

  void Init(float ix = 0.0f, float iy = 0.0f, float iz = 0.0f) { x = ix, y = iy, z = iz; }
  void Zero() { x = y = z = 0.0f; }

  bool operator==(const Vector &) const = default;

  Vector &operator+=(const Vector &v) { return x += v.x, y += v.y, z += v.z, *this; }
  Vector &operator-=(const Vector &v) { return x -= v.x, y -= v.y, z -= v.z, *this; }
  Vector &operator*=(const Vector &v) { return x *= v.x, y *= v.y, z *= v.z, *this; }
  Vector &operator/=(const Vector &v) { return x /= v.x, y /= v.y, z /= v.z, *this; }
  Vector &operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  Vector &operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

  Vector operator-() const { return Vector(-x, -y, -z); }
  Vector operator+(const Vector &v) const { return Vector(x + v.x, y + v.y, z + v.z); }
  Vector operator-(const Vector &v) const { return Vector(x - v.x, y - v.y, z - v.z); }
  Vector operator*(const Vector &v) const { return Vector(x * v.x, y * v.y, z * v.z); }
  Vector operator/(const Vector &v) const { return Vector(x / v.x, y / v.y, z / v.z); }
  Vector operator*(float s) const { return Vector(x * s, y * s, z * s); }
  Vector operator/(float s) const { return Vector(x / s, y / s, z / s); }

  void Negate() { x = -x, y = -y, z = -z; }
  float Dot(const Vector &v) const { return x * v.x + y * v.y + z * v.z; }
  Vector Cross(const Vector &v) const {
    return Vector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  float LengthSqr() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(LengthSqr()); }
  float Length2D() const { return std::sqrt(x * x + y * y); }
  float Length2DSqr() const { return x * x + y * y; }
  float DistToSqr(const Vector &v) const { return (*this - v).LengthSqr(); }
  float DistTo(const Vector &v) const { return (*this - v).Length(); }
  bool IsZero(float tolerance = 0.01f) const {
    return std::fabs(x) <= tolerance && std::fabs(y) <= tolerance && std::fabs(z) <= tolerance;
  }
  // Normalises in place with the library's FLT_EPSILON guard (see
  // VectorNormalize) and returns the previous length.
  float NormalizeInPlace();
  Vector Normalized() const {
    Vector v = *this;
    v.NormalizeInPlace();
    return v;
  }
  Vector Min(const Vector &v) const {
    return Vector(x < v.x ? x : v.x, y < v.y ? y : v.y, z < v.z ? z : v.z);
  }
  Vector Max(const Vector &v) const {
    return Vector(x > v.x ? x : v.x, y > v.y ? y : v.y, z > v.z ? z : v.z);
  }
};

static_assert(sizeof(Vector) == 12 && std::is_trivially_copyable_v<Vector>);

inline Vector operator*(float s, const Vector &v) { return v * s; }

inline constexpr Vector vec3_origin(0.0f, 0.0f, 0.0f);

inline float DotProduct(const Vector &a, const Vector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float DotProduct(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// out must not alias a or b.
inline void CrossProduct(const Vector &a, const Vector &b, Vector &out) {
  Assert(&out != &a && &out != &b);
  out.x = a.y * b.z - a.z * b.y;
  out.y = a.z * b.x - a.x * b.z;
  out.z = a.x * b.y - a.y * b.x;
}
inline Vector CrossProduct(const Vector &a, const Vector &b) { return a.Cross(b); }

inline void VectorCopy(const Vector &src, Vector &dst) { dst = src; }
inline void VectorClear(Vector &v) { v.Zero(); }
inline void VectorAdd(const Vector &a, const Vector &b, Vector &out) { out = a + b; }
inline void VectorSubtract(const Vector &a, const Vector &b, Vector &out) { out = a - b; }
inline void VectorMultiply(const Vector &a, float s, Vector &out) { out = a * s; }
inline void VectorMultiply(const Vector &a, const Vector &b, Vector &out) { out = a * b; }
inline void VectorScale(const Vector &a, float s, Vector &out) { out = a * s; }
inline void VectorNegate(Vector &v) { v.Negate(); }
// out = start + scale * direction.
inline void VectorMA(const Vector &start, float scale, const Vector &direction, Vector &out) {
  out = start + direction * scale;
}
// out = a + (b - a) * t.
inline void VectorLerp(const Vector &a, const Vector &b, float t, Vector &out) { out = a + (b - a) * t; }
inline Vector VectorLerp(const Vector &a, const Vector &b, float t) { return a + (b - a) * t; }
inline void VectorMin(const Vector &a, const Vector &b, Vector &out) { out = a.Min(b); }
inline void VectorMax(const Vector &a, const Vector &b, Vector &out) { out = a.Max(b); }
inline void VectorAbs(const Vector &v, Vector &out) {
  out.Init(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
inline float VectorLength(const Vector &v) { return v.Length(); }
inline bool VectorsAreEqual(const Vector &a, const Vector &b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}
