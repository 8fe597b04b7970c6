// Orientations as Euler angles. QAngle holds degrees as (pitch, yaw, roll):
// pitch turns about y and looks down when positive, yaw turns about z
// (0 looks along +x, positive turns left), roll turns about x.
// RadianAngles holds radians in the other order: x = roll, y = pitch,
// z = yaw. Both are plain value types; default construction leaves them
// unset.
#pragma once

#include "mathlib/float_components.h"

#include <cmath>
#include <type_traits>

class QAngle : public FloatComponents<QAngle, 3> {
public:
  float x, y, z; // pitch, yaw, roll

  QAngle() = default;
  constexpr QAngle(float pitch, float yaw, float roll) : x(pitch), y(yaw), z(roll) {}

  void Init(float pitch = 0.0f, float yaw = 0.0f, float roll = 0.0f) { x = pitch, y = yaw, z = roll; }

  bool operator==(const QAngle &) const = default;

  QAngle &operator+=(const QAngle &a) { return x += a.x, y += a.y, z += a.z, *this; }
  QAngle &operator-=(const QAngle &a) { return x -= a.x, y -= a.y, z -= a.z, *this; }
  QAngle &operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  QAngle &operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

  QAngle operator-() const { return QAngle(-x, -y, -z); }
  QAngle operator+(const QAngle &a) const { return QAngle(x + a.x, y + a.y, z + a.z); }
  QAngle operator-(const QAngle &a) const { return QAngle(x - a.x, y - a.y, z - a.z); }
  QAngle operator*(float s) const { return QAngle(x * s, y * s, z * s); }
  QAngle operator/(float s) const { return QAngle(x / s, y / s, z / s); }

  float LengthSqr() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(LengthSqr()); }
};

static_assert(sizeof(QAngle) == 12 && std::is_trivially_copyable_v<QAngle>);

inline QAngle operator*(float s, const QAngle &a) { return a * s; }

inline constexpr QAngle vec3_angle(0.0f, 0.0f, 0.0f);

class RadianAngles : public FloatComponents<RadianAngles, 3> {
public:
  float x, y, z; // roll, pitch, yaw in radians

  RadianAngles() = default;
  constexpr RadianAngles(float roll, float pitch, float yaw) : x(roll), y(pitch), z(yaw) {}

  void Init(float roll = 0.0f, float pitch = 0.0f, float yaw = 0.0f) { x = roll, y = pitch, z = yaw; }
  bool operator==(const RadianAngles &) const = default;
};

static_assert(sizeof(RadianAngles) == 12 && std::is_trivially_copyable_v<RadianAngles>);
