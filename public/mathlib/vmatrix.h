// VMatrix: a 4x4 float matrix, row-major, used with column vectors
// (v' = M v). Affine matrices have the last row (0, 0, 0, 1) and the
// translation in column 3; the projection builders produce the renderer's
// conventions (depth 0..1). A plain value type: default construction
// leaves it unset.
#pragma once

#include "basis0/dbg.h"
#include "mathlib/matrix3x4.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "mathlib/vector4d.h"

#include <type_traits>

class VMatrix {
public:
  float m[4][4];

  VMatrix() = default;
  constexpr VMatrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                    float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
      : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}
  // The 3x4 transform with the last row (0, 0, 0, 1).
  explicit VMatrix(const matrix3x4_t &transform) { Init(transform); }

  void Init(const matrix3x4_t &transform);

  float *operator[](int row) {
    Assert(row >= 0 && row < 4);
    return m[row];
  }
  const float *operator[](int row) const {
    Assert(row >= 0 && row < 4);
    return m[row];
  }
  float *Base() { return &m[0][0]; }
  const float *Base() const { return &m[0][0]; }

  bool operator==(const VMatrix &o) const;
  bool operator!=(const VMatrix &o) const { return !(*this == o); }

  void Identity();
  bool IsIdentity() const;
  // The rotation of AnglesToMatrix with the origin as translation.
  void SetupMatrixOrgAngles(const Vector &origin, const QAngle &angles);

  Vector GetTranslation() const { return Vector(m[0][3], m[1][3], m[2][3]); }
  void SetTranslation(const Vector &t) {
    m[0][3] = t.x;
    m[1][3] = t.y;
    m[2][3] = t.z;
  }
  Vector GetForward() const { return Vector(m[0][0], m[1][0], m[2][0]); }
  Vector GetLeft() const { return Vector(m[0][1], m[1][1], m[2][1]); }
  Vector GetUp() const { return Vector(m[0][2], m[1][2], m[2][2]); }
  // The first three rows.
  matrix3x4_t As3x4() const;

  VMatrix operator*(const VMatrix &o) const;
  // The point transformed without the projective divide.
  Vector operator*(const Vector &point) const;
  VMatrix Transpose() const;
  // Inverse of a rotation-translation matrix.
  VMatrix InverseTR() const;
};

static_assert(sizeof(VMatrix) == 64 && std::is_trivially_copyable_v<VMatrix>);

inline constexpr VMatrix g_IdentityVMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

// No-op when in and out are the same object.
void MatrixCopy(const VMatrix &in, VMatrix &out);
// out = a * b; out may be a or b.
void MatrixMultiply(const VMatrix &a, const VMatrix &b, VMatrix &out);
// out = in^T; in place allowed.
void MatrixTranspose(const VMatrix &in, VMatrix &out);
// out = m * in; in and out may be the same.
void Vector4DMultiply(const VMatrix &m, const Vector4D &in, Vector4D &out);
// The upper 3x3 part times in; in and out may be the same.
void Vector3DMultiply(const VMatrix &m, const Vector &in, Vector &out);
// The xyz of m * (point, 1), without the divide; in and out may be the same.
void Vector3DMultiplyPosition(const VMatrix &m, const Vector &point, Vector &out);
// m * (point, 1) divided by its w; (0, 0, 0) when w is 0. In and out may be
// the same.
void Vector3DMultiplyPositionProjective(const VMatrix &m, const Vector &point, Vector &out);
// Inverse of a rotation-translation matrix: the rotation transposed and
// the translation -(R^T t).
void MatrixInverseTR(const VMatrix &in, VMatrix &out);
// General inverse by Gauss-Jordan elimination. False, with out unchanged,
// when the matrix is singular (no pivot above 1e-6 in some column).
bool MatrixInverseGeneral(const VMatrix &in, VMatrix &out);

// Identity with a translation.
VMatrix SetupMatrixTranslation(const Vector &translation);
void MatrixBuildTranslation(VMatrix &out, float x, float y, float z);
void MatrixBuildTranslation(VMatrix &out, const Vector &translation);
// Diagonal (x, y, z, 1).
void MatrixBuildScale(VMatrix &out, float x, float y, float z);
void MatrixBuildScale(VMatrix &out, const Vector &scale);
// Rotation about a unit axis by degrees, last row (0, 0, 0, 1).
void MatrixBuildRotationAboutAxis(VMatrix &out, const Vector &axis, float degrees);
// Rotation about z by degrees.
void MatrixBuildRotateZ(VMatrix &out, float degrees);

// ------------------------------------------------------------ projections

// Orthographic projection of the box to x, y in -1..1 and depth 0..1.
void MatrixBuildOrtho(VMatrix &out, float left, float top, float right, float bottom, float zNear,
                      float zFar);
// Perspective projection from the horizontal field of view in degrees and
// the aspect ratio width / height; depth 0..1.
void MatrixBuildPerspectiveX(VMatrix &out, float fovX, float aspect, float zNear, float zFar);
// As MatrixBuildPerspectiveX for a sub-rectangle of the view, its edges
// given as 0..1 fractions of the full view.
void MatrixBuildPerspectiveOffCenterX(VMatrix &out, float fovX, float aspect, float zNear, float zFar,
                                      float bottom, float top, float left, float right);
// Projection into texture space (x and y in 0..1) from horizontal and
// vertical fields of view in degrees.
void MatrixBuildPerspective(VMatrix &out, float fovX, float fovY, float zNear, float zFar);
