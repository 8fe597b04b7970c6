// Quaternion conversions to and from angles, axes and matrices, and the
// quaternion arithmetic.
#include "mathlib/quaternion.h"

#include <algorithm>

namespace {

// The quaternion of pitch, yaw and roll given in radians.
void QuaternionFromRadians(float pitch, float yaw, float roll, Quaternion &out) {
  float sp, cp, sy, cy, sr, cr;
  SinCos(pitch * 0.5f, &sp, &cp);
  SinCos(yaw * 0.5f, &sy, &cy);
  SinCos(roll * 0.5f, &sr, &cr);
  out.x = sr * cp * cy - cr * sp * sy;
  out.y = cr * sp * cy + sr * cp * sy;
  out.z = cr * cp * sy - sr * sp * cy;
  out.w = cr * cp * cy + sr * sp * sy;
}

} // namespace

void AnglesToQuaternion(const QAngle &angles, Quaternion &out) {
  QuaternionFromRadians(DegToRad(angles.x), DegToRad(angles.y), DegToRad(angles.z), out);
}

void RadianAnglesToQuaternion(const RadianAngles &angles, Quaternion &out) {
  QuaternionFromRadians(angles.y, angles.z, angles.x, out);
}

void QuaternionToAngles(const Quaternion &q, QAngle &angles) {
  // The matrix's forward and left columns and up.z give the angles exactly
  // as MatrixToAngles reads them.
  matrix3x4_t m;
  QuaternionToMatrix(q, m);
  MatrixToAngles(m, angles);
}

void QuaternionToRadianAngles(const Quaternion &q, RadianAngles &angles) {
  QAngle degrees;
  QuaternionToAngles(q, degrees);
  angles.Init(DegToRad(degrees.z), DegToRad(degrees.x), DegToRad(degrees.y));
}

void AxisAngleToQuaternion(const Vector &axis, float degrees, Quaternion &out) {
  float s, c;
  SinCos(DegToRad(degrees) * 0.5f, &s, &c);
  out.Init(axis.x * s, axis.y * s, axis.z * s, c);
}

void BasisToQuaternion(const Vector &forward, const Vector &right, const Vector &up, Quaternion &out) {
  // The matrix's columns are forward, left and up.
  const matrix3x4_t m(forward, -right, up, vec3_origin);
  MatrixToQuaternionViaAngles(m, out);
}

void QuaternionToMatrix(const Quaternion &q, matrix3x4_t &out) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  out[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  out[1][0] = 2.0f * x * y + 2.0f * w * z;
  out[2][0] = 2.0f * x * z - 2.0f * w * y;
  out[0][1] = 2.0f * x * y - 2.0f * w * z;
  out[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  out[2][1] = 2.0f * y * z + 2.0f * w * x;
  out[0][2] = 2.0f * x * z + 2.0f * w * y;
  out[1][2] = 2.0f * y * z - 2.0f * w * x;
  out[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
  out[0][3] = out[1][3] = out[2][3] = 0.0f;
}

void QuaternionToMatrix(const Quaternion &q, const Vector &origin, matrix3x4_t &out) {
  QuaternionToMatrix(q, out);
  out.SetOrigin(origin);
}

void MatrixToQuaternion(const matrix3x4_t &m, Quaternion &q) {
  // Each branch builds the quaternion from its largest component, so that
  // no branch divides by something small.
  const float trace = m[0][0] + m[1][1] + m[2][2] + 1.0f;
  if (trace > 1.0000001f) {
    q.Init(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1], trace);
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    q.Init(m[0][0] + 1.0f - m[1][1] - m[2][2], m[1][0] + m[0][1], m[2][0] + m[0][2], m[2][1] - m[1][2]);
  } else if (m[1][1] > m[2][2]) {
    q.Init(m[1][0] + m[0][1], m[1][1] + 1.0f - m[0][0] - m[2][2], m[2][1] + m[1][2], m[0][2] - m[2][0]);
  } else {
    q.Init(m[2][0] + m[0][2], m[2][1] + m[1][2], m[2][2] + 1.0f - m[0][0] - m[1][1], m[1][0] - m[0][1]);
  }
  QuaternionNormalize(q);
}

void MatrixToQuaternion(const matrix3x4_t &m, Quaternion &q, Vector &origin) {
  MatrixToQuaternion(m, q);
  origin = m.GetOrigin();
}

void MatrixToQuaternionViaAngles(const matrix3x4_t &m, Quaternion &q) {
  QAngle angles;
  MatrixToAngles(m, angles);
  AnglesToQuaternion(angles, q);
}

float QuaternionDot(const Quaternion &p, const Quaternion &q) {
  return p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
}

float QuaternionNormalize(Quaternion &q) {
  const float length = std::sqrt(QuaternionDot(q, q));
  if (length != 0.0f) {
    q.x /= length;
    q.y /= length;
    q.z /= length;
    q.w /= length;
  }
  return length;
}

void QuaternionConjugate(const Quaternion &q, Quaternion &out) { out.Init(-q.x, -q.y, -q.z, q.w); }

void QuaternionAlign(const Quaternion &p, const Quaternion &q, Quaternion &out) {
  float apart = 0.0f, together = 0.0f;
  for (int i = 0; i < 4; ++i) {
    apart += (p[i] - q[i]) * (p[i] - q[i]);
    together += (p[i] + q[i]) * (p[i] + q[i]);
  }
  if (apart > together)
    out.Init(-q.x, -q.y, -q.z, -q.w);
  else
    out = q;
}

void QuaternionMultiply(const Quaternion &p, const Quaternion &q, Quaternion &out) {
  Quaternion a;
  QuaternionAlign(p, q, a);
  const Quaternion b = p;
  out.x = b.x * a.w + b.y * a.z - b.z * a.y + b.w * a.x;
  out.y = b.y * a.w - b.x * a.z + b.z * a.x + b.w * a.y;
  out.z = b.x * a.y - b.y * a.x + b.z * a.w + b.w * a.z;
  out.w = b.w * a.w - (b.x * a.x + b.y * a.y + b.z * a.z);
}

void QuaternionScaleAngle(const Quaternion &q, float scale, Quaternion &out) {
  // |xyz| is the sine of half the angle: scale the half angle and rebuild.
  const float r = std::min(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 1.0f);
  const float s = std::sin(std::asin(r) * scale);
  const float k = s / (r + FLT_EPSILON);
  float w = std::sqrt(std::max(1.0f - s * s, 0.0f));
  if (q.w < 0.0f)
    w = -w;
  out.Init(q.x * k, q.y * k, q.z * k, w);
}

float QuaternionAngleBetween(const Quaternion &p, const Quaternion &q) {
  Quaternion inverse, diff;
  QuaternionConjugate(q, inverse);
  QuaternionMultiply(p, inverse, diff);
  const float s = std::min(std::sqrt(diff.x * diff.x + diff.y * diff.y + diff.z * diff.z), 1.0f);
  return RadToDeg(2.0f * std::asin(s));
}

void VectorRotateByQuaternion(const Vector &v, const Quaternion &q, Vector &out) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
  const Vector u(q.x, q.y, q.z);
  const Vector uv = u.Cross(v);
  const Vector uuv = u.Cross(uv);
  out = v + uv * (2.0f * q.w) + uuv * 2.0f;
}

void AnglesDeltaAxisAngle(const QAngle &from, const QAngle &to, Vector &axis, float &degrees) {
  Quaternion qFrom, qTo, inverse, delta;
  AnglesToQuaternion(from, qFrom);
  AnglesToQuaternion(to, qTo);
  QuaternionScaleAngle(qFrom, -1.0f, inverse);
  QuaternionMultiply(qTo, inverse, delta);
  QuaternionNormalize(delta);

  // Rounding can leave w a hair outside [-1, 1], where acos has no value.
  degrees = RadToDeg(2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f)));
  if (degrees > 180.0f)
    degrees -= 360.0f;
  axis.Init(delta.x, delta.y, delta.z);
  VectorNormalize(axis);
}
