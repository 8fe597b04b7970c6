// VMatrix: construction, products with matrices and vectors, inversion.
#include "mathlib/vmatrix.h"

#include "mathlib/mathlib.h"

#include <utility>

void VMatrix::Init(const matrix3x4_t &transform) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = transform[i][j];
  m[3][0] = m[3][1] = m[3][2] = 0.0f;
  m[3][3] = 1.0f;
}

bool VMatrix::operator==(const VMatrix &o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != o.m[i][j])
        return false;
  return true;
}

void VMatrix::Identity() { *this = g_IdentityVMatrix; }

bool VMatrix::IsIdentity() const { return *this == g_IdentityVMatrix; }

void VMatrix::SetupMatrixOrgAngles(const Vector &origin, const QAngle &angles) {
  matrix3x4_t transform;
  AnglesAndOriginToMatrix(angles, origin, transform);
  Init(transform);
}

matrix3x4_t VMatrix::As3x4() const {
  return matrix3x4_t(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                     m[2][2], m[2][3]);
}

VMatrix VMatrix::operator*(const VMatrix &o) const {
  VMatrix r;
  MatrixMultiply(*this, o, r);
  return r;
}

Vector VMatrix::operator*(const Vector &point) const {
  Vector r;
  Vector3DMultiplyPosition(*this, point, r);
  return r;
}

VMatrix VMatrix::Transpose() const {
  VMatrix r;
  MatrixTranspose(*this, r);
  return r;
}

VMatrix VMatrix::InverseTR() const {
  VMatrix r;
  MatrixInverseTR(*this, r);
  return r;
}

void MatrixCopy(const VMatrix &in, VMatrix &out) {
  if (&in != &out)
    out = in;
}

void MatrixMultiply(const VMatrix &a, const VMatrix &b, VMatrix &out) {
  VMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  out = r;
}

void MatrixTranspose(const VMatrix &in, VMatrix &out) {
  if (&in == &out) {
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        std::swap(out.m[i][j], out.m[j][i]);
    return;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out.m[i][j] = in.m[j][i];
}

void Vector4DMultiply(const VMatrix &m, const Vector4D &in, Vector4D &out) {
  const Vector4D v = in;
  for (int i = 0; i < 4; ++i)
    out[i] = m.m[i][0] * v.x + m.m[i][1] * v.y + m.m[i][2] * v.z + m.m[i][3] * v.w;
}

void Vector3DMultiply(const VMatrix &m, const Vector &in, Vector &out) {
  const Vector v = in;
  for (int i = 0; i < 3; ++i)
    out[i] = m.m[i][0] * v.x + m.m[i][1] * v.y + m.m[i][2] * v.z;
}

void Vector3DMultiplyPosition(const VMatrix &m, const Vector &point, Vector &out) {
  const Vector p = point;
  for (int i = 0; i < 3; ++i)
    out[i] = m.m[i][0] * p.x + m.m[i][1] * p.y + m.m[i][2] * p.z + m.m[i][3];
}

void Vector3DMultiplyPositionProjective(const VMatrix &m, const Vector &point, Vector &out) {
  Vector4D r;
  Vector4DMultiply(m, Vector4D(point, 1.0f), r);
  if (r.w == 0.0f) {
    out.Init(0.0f, 0.0f, 0.0f);
    return;
  }
  out.Init(r.x / r.w, r.y / r.w, r.z / r.w);
}

void MatrixInverseTR(const VMatrix &in, VMatrix &out) {
  VMatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = in.m[j][i];
  const Vector t = in.GetTranslation();
  for (int i = 0; i < 3; ++i)
    r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
  r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
  r.m[3][3] = 1.0f;
  out = r;
}

bool MatrixInverseGeneral(const VMatrix &in, VMatrix &out) {
  // Gauss-Jordan on [in | identity]. Rows are never moved: pivotRow[]
  // records which row supplied the pivot of each column.
  float rows[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      rows[i][j] = in.m[i][j];
      rows[i][4 + j] = i == j ? 1.0f : 0.0f;
    }
  }
  int pivotRow[4];
  bool used[4] = {false, false, false, false};

  for (int col = 0; col < 4; ++col) {
    // The largest entry of this column among the unused rows, ignoring
    // near-zeros.
    int best = -1;
    float bestAbs = 1e-6f;
    for (int r = 0; r < 4; ++r) {
      const float a = std::fabs(rows[r][col]);
      if (!used[r] && a > bestAbs) {
        bestAbs = a;
        best = r;
      }
    }
    if (best < 0)
      return false;
    used[best] = true;
    pivotRow[col] = best;

    float *pivot = rows[best];
    const float scale = 1.0f / pivot[col];
    for (int j = 0; j < 8; ++j)
      pivot[j] *= scale;

    for (int r = 0; r < 4; ++r) {
      if (r == best)
        continue;
      const float factor = rows[r][col];
      if (factor == 0.0f)
        continue;
      for (int j = 0; j < 8; ++j)
        rows[r][j] -= pivot[j] * factor;
    }
  }

  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out.m[i][j] = rows[pivotRow[i]][4 + j];
  return true;
}

VMatrix SetupMatrixTranslation(const Vector &translation) {
  VMatrix r = g_IdentityVMatrix;
  r.SetTranslation(translation);
  return r;
}

void MatrixBuildTranslation(VMatrix &out, float x, float y, float z) {
  out = SetupMatrixTranslation(Vector(x, y, z));
}

void MatrixBuildTranslation(VMatrix &out, const Vector &translation) {
  out = SetupMatrixTranslation(translation);
}

void MatrixBuildScale(VMatrix &out, float x, float y, float z) {
  out = VMatrix(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

void MatrixBuildScale(VMatrix &out, const Vector &scale) { MatrixBuildScale(out, scale.x, scale.y, scale.z); }

void MatrixBuildRotationAboutAxis(VMatrix &out, const Vector &axis, float degrees) {
  matrix3x4_t rotation;
  MatrixBuildRotationAboutAxis(axis, degrees, rotation);
  out.Init(rotation);
}

void MatrixBuildRotateZ(VMatrix &out, float degrees) {
  const double radians = DegToRad(degrees);
  const float s = float(std::sin(radians));
  const float c = float(std::cos(radians));
  out = VMatrix(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}
