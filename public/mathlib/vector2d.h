// Vector2D: two floats, for screen, texture and ground-plane positions.
// A plain value type like Vector: default construction leaves it unset.
#pragma once

#include "mathlib/float_components.h"

#include <cmath>
#include <type_traits>

class Vector2D : public FloatComponents<Vector2D, 2> {
public:
  float x, y;

  Vector2D() = default;
  constexpr Vector2D(float ix, float iy) : x(ix), y(iy) {}

  void Init(float ix = 0.0f, float iy = 0.0f) { x = ix, y = iy; }

  bool operator==(const Vector2D &) const = default;

  Vector2D &operator+=(const Vector2D &v) { return x += v.x, y += v.y, *this; }
  Vector2D &operator-=(const Vector2D &v) { return x -= v.x, y -= v.y, *this; }
  Vector2D &operator*=(float s) { return x *= s, y *= s, *this; }
  Vector2D &operator/=(float s) { return x /= s, y /= s, *this; }

  Vector2D operator-() const { return Vector2D(-x, -y); }
  Vector2D operator+(const Vector2D &v) const { return Vector2D(x + v.x, y + v.y); }
  Vector2D operator-(const Vector2D &v) const { return Vector2D(x - v.x, y - v.y); }
  Vector2D operator*(const Vector2D &v) const { return Vector2D(x * v.x, y * v.y); }
  Vector2D operator*(float s) const { return Vector2D(x * s, y * s); }
  Vector2D operator/(float s) const { return Vector2D(x / s, y / s); }

  float Dot(const Vector2D &v) const { return x * v.x + y * v.y; }
  float LengthSqr() const { return x * x + y * y; }
  float Length() const { return std::sqrt(LengthSqr()); }
  float DistTo(const Vector2D &v) const { return (*this - v).Length(); }
};

static_assert(sizeof(Vector2D) == 8 && std::is_trivially_copyable_v<Vector2D>);

inline Vector2D operator*(float s, const Vector2D &v) { return v * s; }

inline float DotProduct2D(const Vector2D &a, const Vector2D &b) { return a.Dot(b); }
inline float Vector2DLength(const Vector2D &v) { return v.Length(); }
