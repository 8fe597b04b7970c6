// matrix3x4_t: building from angles and axes, reading back, concatenation
// and rigid inversion.
#include "mathlib/mathlib.h"

void MatrixSetIdentity(matrix3x4_t &m) { m = matrix3x4_t(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0); }

void MatrixCopy(const matrix3x4_t &in, matrix3x4_t &out) { out = in; }

void MatrixGetColumn(const matrix3x4_t &m, int column, Vector &out) {
  Assert(column >= 0 && column < 4);
  out.Init(m[0][column], m[1][column], m[2][column]);
}

void MatrixSetColumn(const Vector &in, int column, matrix3x4_t &m) {
  Assert(column >= 0 && column < 4);
  m[0][column] = in.x;
  m[1][column] = in.y;
  m[2][column] = in.z;
}

bool MatrixNearlyEqual(const matrix3x4_t &a, const matrix3x4_t &b, float tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(a[i][j] - b[i][j]) <= tolerance))
        return false;
  return true;
}

void MatrixToVectors(const matrix3x4_t &m, Vector &forward, Vector &right, Vector &up) {
  MatrixGetColumn(m, 0, forward);
  MatrixGetColumn(m, 1, right);
  right.Negate();
  MatrixGetColumn(m, 2, up);
}

void ForwardToMatrix(const Vector &forward, matrix3x4_t &m) {
  Vector right, up;
  VectorBasisFromForward(forward, right, up);
  m.Init(forward, -right, up, vec3_origin);
}

void AnglesToMatrix(const QAngle &angles, matrix3x4_t &m) {
  Vector a, b, c;
  AnglesToVectorsTranspose(angles, &a, &b, &c);
  for (int j = 0; j < 3; ++j) {
    m[0][j] = a[j];
    m[1][j] = b[j];
    m[2][j] = c[j];
  }
  m[0][3] = m[1][3] = m[2][3] = 0.0f;
}

void AnglesAndOriginToMatrix(const QAngle &angles, const Vector &origin, matrix3x4_t &m) {
  AnglesToMatrix(angles, m);
  m.SetOrigin(origin);
}

void AnglesToInverseMatrix(const QAngle &angles, matrix3x4_t &m) {
  Vector a, b, c;
  AnglesToVectorsTranspose(angles, &a, &b, &c);
  // Columns of the transpose are the rows of AnglesToMatrix.
  m.Init(a, b, c, vec3_origin);
}

void AnglesAndOriginToInverseMatrix(const QAngle &angles, const Vector &origin, matrix3x4_t &m) {
  AnglesToInverseMatrix(angles, m);
  for (int i = 0; i < 3; ++i)
    m[i][3] = -(m[i][0] * origin.x + m[i][1] * origin.y + m[i][2] * origin.z);
}

void RadianAnglesToMatrix(const RadianAngles &angles, const Vector &origin, matrix3x4_t &m) {
  const QAngle degrees(RadToDeg(angles.y), RadToDeg(angles.z), RadToDeg(angles.x));
  AnglesAndOriginToMatrix(degrees, origin, m);
}

void MatrixToAngles(const matrix3x4_t &m, QAngle &angles) {
  const float h = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
  if (h > 0.001f) {
    angles.y = RadToDeg(std::atan2(m[1][0], m[0][0]));
    angles.x = RadToDeg(std::atan2(-m[2][0], h));
    angles.z = RadToDeg(std::atan2(m[2][1], m[2][2]));
  } else {
    // Looking straight up or down: yaw and roll are one rotation, reported
    // as yaw alone.
    angles.y = RadToDeg(std::atan2(-m[0][1], m[1][1]));
    angles.x = RadToDeg(std::atan2(-m[2][0], h));
    angles.z = 0.0f;
  }
}

void RotateVectorByAngles(const Vector &in, const QAngle &angles, Vector &out) {
  matrix3x4_t m;
  AnglesToMatrix(angles, m);
  VectorRotate(in, m, out);
}

void TransformAngles(const QAngle &angles, const matrix3x4_t &m, QAngle &out) {
  matrix3x4_t rotation, result;
  AnglesToMatrix(angles, rotation);
  ConcatenateTransforms(m, rotation, result);
  MatrixToAngles(result, out);
}

void AnglesDelta(const QAngle &from, const QAngle &to, QAngle &out) {
  matrix3x4_t toMatrix, fromInverse, delta;
  AnglesToMatrix(to, toMatrix);
  AnglesToInverseMatrix(from, fromInverse);
  ConcatenateTransforms(toMatrix, fromInverse, delta);
  MatrixToAngles(delta, out);
}

void MatrixBuildRotationAboutAxis(const Vector &axis, float degrees, matrix3x4_t &out) {
  const double radians = DegToRad(degrees);
  const float s = float(std::sin(radians));
  const float c = float(std::cos(radians));
  const float k = 1.0f - c;
  const float ax = axis.x, ay = axis.y, az = axis.z;

  out[0][0] = (1.0f - ax * ax) * c + ax * ax;
  out[1][1] = (1.0f - ay * ay) * c + ay * ay;
  out[2][2] = (1.0f - az * az) * c + az * az;
  out[0][1] = ax * ay * k - az * s;
  out[1][0] = ax * ay * k + az * s;
  out[0][2] = ax * az * k + ay * s;
  out[2][0] = ax * az * k - ay * s;
  out[1][2] = ay * az * k - ax * s;
  out[2][1] = ay * az * k + ax * s;
  out[0][3] = out[1][3] = out[2][3] = 0.0f;
}

void MatrixTransformPlane(const matrix3x4_t &m, const Vector &normal, float dist, Vector &outNormal,
                          float &outDist) {
  Vector n;
  VectorRotate(normal, m, n);
  outDist = n.LengthSqr() * dist + DotProduct(n, m.GetOrigin());
  outNormal = n;
}

void ConcatenateTransforms(const matrix3x4_t &a, const matrix3x4_t &b, matrix3x4_t &out) {
  matrix3x4_t r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j)
      r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    r[i][3] += a[i][3];
  }
  out = r;
}

void MatrixInvertRigid(const matrix3x4_t &in, matrix3x4_t &out) {
  matrix3x4_t r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = in[j][i];
  const Vector t = in.GetOrigin();
  for (int i = 0; i < 3; ++i)
    r[i][3] = -(r[i][0] * t.x + r[i][1] * t.y + r[i][2] * t.z);
  out = r;
}
