// Vector4D: four floats (x, y, z, w), used as homogeneous points and as
// rows of 4x4 matrices. A plain value type: default construction leaves it
// unset.
#pragma once

#include "mathlib/float_components.h"
#include "mathlib/vector.h"

#include <cmath>
#include <type_traits>

class Vector4D : public FloatComponents<Vector4D, 4> {
public:
  float x, y, z, w;

  Vector4D() = default;
  constexpr Vector4D(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}
  constexpr Vector4D(const Vector &v, float iw) : x(v.x), y(v.y), z(v.z), w(iw) {}

  void Init(float ix = 0.0f, float iy = 0.0f, float iz = 0.0f, float iw = 0.0f) {
    x = ix, y = iy, z = iz, w = iw;
  }

  Vector AsVector3D() const { return Vector(x, y, z); }

  bool operator==(const Vector4D &) const = default;

  Vector4D &operator+=(const Vector4D &v) { return x += v.x, y += v.y, z += v.z, w += v.w, *this; }
  Vector4D &operator-=(const Vector4D &v) { return x -= v.x, y -= v.y, z -= v.z, w -= v.w, *this; }
  Vector4D &operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }

  Vector4D operator-() const { return Vector4D(-x, -y, -z, -w); }
  Vector4D operator+(const Vector4D &v) const { return Vector4D(x + v.x, y + v.y, z + v.z, w + v.w); }
  Vector4D operator-(const Vector4D &v) const { return Vector4D(x - v.x, y - v.y, z - v.z, w - v.w); }
  Vector4D operator*(float s) const { return Vector4D(x * s, y * s, z * s, w * s); }

  float Dot(const Vector4D &v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
  float LengthSqr() const { return Dot(*this); }
  float Length() const { return std::sqrt(LengthSqr()); }
};

static_assert(sizeof(Vector4D) == 16 && std::is_trivially_copyable_v<Vector4D>);

inline Vector4D operator*(float s, const Vector4D &v) { return v * s; }

inline float DotProduct4D(const Vector4D &a, const Vector4D &b) { return a.Dot(b); }
