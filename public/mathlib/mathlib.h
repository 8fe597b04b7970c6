// The math library's core: the conventions by which angles become
// directions and matrices, and points and vectors are transformed. The
// engine and both game libraries must agree on these bit for bit, since
// angles, positions and matrices pass between them.
//
// Conventions: the world is right-handed with z up (x forward, y left);
// QAngle is (pitch, yaw, roll) in degrees; matrix3x4_t columns are forward,
// left, up and origin. Degrees become radians through the single-precision
// constant below and the trigonometry then runs in double precision.
// Every function here is pure and safe from any thread.
#pragma once

#include "basis0/platform.h"
#include "mathlib/matrix3x4.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "mathlib/vector2d.h"

#include <cfloat>
#include <cmath>

inline constexpr float M_PI_F = 3.14159265358979323846f;
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

constexpr float DegToRad(float degrees) { return degrees * kDegToRad; }
constexpr float RadToDeg(float radians) { return radians * kRadToDeg; }

// Sine and cosine of a float angle, computed in double precision.
inline void SinCos(float radians, float *s, float *c) {
  const double r = radians;
  *s = float(std::sin(r));
  *c = float(std::cos(r));
}

// ---------------------------------------------------------------- vectors

// Divides v by (length + FLT_EPSILON), so a zero vector stays zero, and
// returns the length it had before.
float VectorNormalize(Vector &v);
// The same without the length.
void VectorNormalizeNoLength(Vector &v);
// out = m * (in, 1).
void VectorTransform(const Vector &in, const matrix3x4_t &m, Vector &out);
// out = R^T * (in - t) for a rigid m with rotation R and translation t.
void VectorInverseTransform(const Vector &in, const matrix3x4_t &m, Vector &out);
// out = R * in, ignoring the translation.
void VectorRotate(const Vector &in, const matrix3x4_t &m, Vector &out);
// out = R^T * in.
void VectorInverseRotate(const Vector &in, const matrix3x4_t &m, Vector &out);
// Right and up axes for a forward direction; straight up or down uses the
// fixed right axis (0, -1, 0).
void VectorBasisFromForward(const Vector &forward, Vector &right, Vector &up);
// Rotation about z by degrees; in and out may be the same.
void RotateVectorYaw(const Vector &in, float degrees, Vector &out);

// Bits 0, 1 and 2 set for a negative x, y and z component.
inline int PlaneSignBits(const Vector &normal) {
  return (normal.x < 0.0f ? 1 : 0) | (normal.y < 0.0f ? 2 : 0) | (normal.z < 0.0f ? 4 : 0);
}

// ----------------------------------------------------------------- angles

// Forward alone.
void AnglesToVectors(const QAngle &angles, Vector *forward);
// Forward, right and up; each output may be null.
void AnglesToVectors(const QAngle &angles, Vector *forward, Vector *right, Vector *up);
// The rows of AnglesToMatrix (the transposed axes); each output may be null.
void AnglesToVectorsTranspose(const QAngle &angles, Vector *a, Vector *b, Vector *c);
// Pitch and yaw of a direction in [0, 360); roll is 0.
void VectorToAngles(const Vector &forward, QAngle &angles);
// Pitch, yaw and roll of a forward direction, the roll taken from an up
// hint.
void VectorAnglesWithUp(const Vector &forward, const Vector &up, QAngle &angles);
// Into [-180, 180].
float AngleNormalize(float degrees);
// Into [0, 360).
float AngleNormalizePositive(float degrees);
// Moves value towards target by at most |speed| degrees, both angles first
// quantised to 1/65536 of a turn.
float StepAngleTowards(float target, float value, float speed);
// a - b as the shorter way round, in [-180, 180].
float AngleDifference(float a, float b);
// a - b wrapped once into [-180, 180].
float AngleDelta(float a, float b);

// ----------------------------------------------------- matrix3x4_t transforms

void MatrixSetIdentity(matrix3x4_t &m);
void MatrixCopy(const matrix3x4_t &in, matrix3x4_t &out);
// Column 0-3 (forward, left, up, origin).
void MatrixGetColumn(const matrix3x4_t &m, int column, Vector &out);
void MatrixSetColumn(const Vector &in, int column, matrix3x4_t &m);
// Every one of the 12 entries within tolerance.
bool MatrixNearlyEqual(const matrix3x4_t &a, const matrix3x4_t &b, float tolerance);
// forward = column 0, right = -column 1, up = column 2.
void MatrixToVectors(const matrix3x4_t &m, Vector &forward, Vector &right, Vector &up);
// Columns forward, left and up from a forward direction (see
// VectorBasisFromForward); translation 0.
void ForwardToMatrix(const Vector &forward, matrix3x4_t &m);

// Rotation from angles: columns forward, left, up; translation 0.
void AnglesToMatrix(const QAngle &angles, matrix3x4_t &m);
void AnglesAndOriginToMatrix(const QAngle &angles, const Vector &origin, matrix3x4_t &m);
// The transposed rotation (rows forward, left, up); translation 0.
void AnglesToInverseMatrix(const QAngle &angles, matrix3x4_t &m);
// The inverse of AnglesAndOriginToMatrix.
void AnglesAndOriginToInverseMatrix(const QAngle &angles, const Vector &origin, matrix3x4_t &m);
void RadianAnglesToMatrix(const RadianAngles &angles, const Vector &origin, matrix3x4_t &m);
// Angles of a rotation matrix (degrees); straight up or down reports roll 0.
void MatrixToAngles(const matrix3x4_t &m, QAngle &angles);
// The rotation of AnglesToMatrix applied to a vector.
void RotateVectorByAngles(const Vector &in, const QAngle &angles, Vector &out);
// MatrixToAngles(m * AnglesToMatrix(angles)).
void TransformAngles(const QAngle &angles, const matrix3x4_t &m, QAngle &out);
// The rotation taking from to to, as angles.
void AnglesDelta(const QAngle &from, const QAngle &to, QAngle &out);

// Rotation about a unit axis by degrees; translation 0.
void MatrixBuildRotationAboutAxis(const Vector &axis, float degrees, matrix3x4_t &out);
// Transforms the plane n.p = dist by m. The distance is scaled by |R n|^2,
// which is 1 for a rigid m.
void MatrixTransformPlane(const matrix3x4_t &m, const Vector &normal, float dist, Vector &outNormal,
                          float &outDist);
// out = a * b as 4x4 transforms; out may be a or b.
void ConcatenateTransforms(const matrix3x4_t &a, const matrix3x4_t &b, matrix3x4_t &out);
// Inverse of a rigid transform; in and out may be the same.
void MatrixInvertRigid(const matrix3x4_t &in, matrix3x4_t &out);

// ---------------------------------------------------------------- integers

// Index of the highest set bit; 0 for 0 and 1.
constexpr int FloorLog2(uint32 n) {
  int log = 0;
  while (n >>= 1)
    ++log;
  return log;
}

// The smallest power of two >= n, 1 for n <= 1. Above 2^31 no such 32-bit
// value exists and the result is 0.
constexpr uint32 SmallestPowerOfTwoGreaterOrEqual(uint32 n) {
  if (n > 0x80000000u)
    return 0;
  uint32 p = 1;
  while (p < n)
    p <<= 1;
  return p;
}

// --------------------------------------------------------------- colour

// x to the power 1/2.2.
inline float LinearToGamma22(float x) { return std::pow(x, 0.45454543828964233f); }
