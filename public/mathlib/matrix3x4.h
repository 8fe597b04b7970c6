// matrix3x4_t: a rigid or affine transform as 3 rows of 4 floats,
// m[row][column]. Columns 0, 1 and 2 are the rotated x (forward), y (left)
// and z (up) axes and column 3 is the origin, so a point p maps to
// m * (p, 1). A plain value type: default construction leaves it unset.
#pragma once

#include "basis0/dbg.h"
#include "mathlib/vector.h"

#include <type_traits>

struct matrix3x4_t {
  float m_flMatVal[3][4];

  matrix3x4_t() = default;
  constexpr matrix3x4_t(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                        float m13, float m20, float m21, float m22, float m23)
      : m_flMatVal{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}} {}
  // From the three axes (columns 0-2) and the origin (column 3).
  matrix3x4_t(const Vector &xAxis, const Vector &yAxis, const Vector &zAxis, const Vector &origin) {
    Init(xAxis, yAxis, zAxis, origin);
  }

  void Init(const Vector &xAxis, const Vector &yAxis, const Vector &zAxis, const Vector &origin) {
    for (int i = 0; i < 3; ++i) {
      m_flMatVal[i][0] = xAxis[i];
      m_flMatVal[i][1] = yAxis[i];
      m_flMatVal[i][2] = zAxis[i];
      m_flMatVal[i][3] = origin[i];
    }
  }
  void SetOrigin(const Vector &p) {
    m_flMatVal[0][3] = p.x;
    m_flMatVal[1][3] = p.y;
    m_flMatVal[2][3] = p.z;
  }
  Vector GetOrigin() const { return Vector(m_flMatVal[0][3], m_flMatVal[1][3], m_flMatVal[2][3]); }

  float *operator[](int row) {
    Assert(row >= 0 && row < 3);
    return m_flMatVal[row];
  }
  const float *operator[](int row) const {
    Assert(row >= 0 && row < 3);
    return m_flMatVal[row];
  }
  float *Base() { return &m_flMatVal[0][0]; }
  const float *Base() const { return &m_flMatVal[0][0]; }

  bool operator==(const matrix3x4_t &o) const {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j)
        if (m_flMatVal[i][j] != o.m_flMatVal[i][j])
          return false;
    return true;
  }
};

static_assert(sizeof(matrix3x4_t) == 48 && std::is_trivially_copyable_v<matrix3x4_t>);
