// Quaternion: a rotation as four floats (x, y, z, w), w the scalar part.
// q and -q describe the same rotation; the blending functions in
// this header pick the nearer of the two where it matters.
// A plain value type: default construction leaves it unset.
#pragma once

#include "mathlib/float_components.h"

#include <cmath>
#include <type_traits>

class Quaternion : public FloatComponents<Quaternion, 4> {
public:
  float x, y, z, w;

  Quaternion() = default;
  constexpr Quaternion(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}

  void Init(float ix = 0.0f, float iy = 0.0f, float iz = 0.0f, float iw = 1.0f) {
    x = ix, y = iy, z = iz, w = iw;
  }

  bool operator==(const Quaternion &) const = default;
};

static_assert(sizeof(Quaternion) == 16 && std::is_trivially_copyable_v<Quaternion>);

inline constexpr Quaternion quat_identity(0.0f, 0.0f, 0.0f, 1.0f);
