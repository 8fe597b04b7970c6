// Quaternion: a rotation as four floats (x, y, z, w), w the scalar part,
// and the operations that build, combine and blend rotations (bone
// animation, camera paths, interpolated angles). q and -q describe the same
// rotation; the blends first align q to p's hemisphere so they take the
// short way. Conversions follow the angle and axis conventions of
// mathlib.h: a quaternion from a QAngle gives the orientation of
// AnglesToMatrix. The type is a plain value; default construction leaves
// it unset. Every function is pure; outputs may alias inputs.
#pragma once

#include "mathlib/float_components.h"
#include "mathlib/mathlib.h"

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

// ----------------------------------------------------------- conversions

void AnglesToQuaternion(const QAngle &angles, Quaternion &out);
void RadianAnglesToQuaternion(const RadianAngles &angles, Quaternion &out);
// Angles in -180..180 from the rotation matrix; straight up or down
// reports roll 0.
void QuaternionToAngles(const Quaternion &q, QAngle &angles);
void QuaternionToRadianAngles(const Quaternion &q, RadianAngles &angles);
// Rotation about a unit axis by degrees.
void AxisAngleToQuaternion(const Vector &axis, float degrees, Quaternion &out);
// From an orthonormal basis, through its angles.
void BasisToQuaternion(const Vector &forward, const Vector &right, const Vector &up, Quaternion &out);
void QuaternionToMatrix(const Quaternion &q, matrix3x4_t &out);
void QuaternionToMatrix(const Quaternion &q, const Vector &origin, matrix3x4_t &out);
// The rotation of a matrix (normalised) and its origin.
void MatrixToQuaternion(const matrix3x4_t &m, Quaternion &q, Vector &origin);
void MatrixToQuaternion(const matrix3x4_t &m, Quaternion &q);
// MatrixToAngles, then AnglesToQuaternion.
void MatrixToQuaternionViaAngles(const matrix3x4_t &m, Quaternion &q);

// ------------------------------------------------------------ arithmetic

float QuaternionDot(const Quaternion &p, const Quaternion &q);
// Divides by the length unless it is 0; returns the length.
float QuaternionNormalize(Quaternion &q);
void QuaternionConjugate(const Quaternion &q, Quaternion &out);
// q, or -q when that is nearer to p.
void QuaternionAlign(const Quaternion &p, const Quaternion &q, Quaternion &out);
// The Hamilton product p q, with q first aligned to p.
void QuaternionMultiply(const Quaternion &p, const Quaternion &q, Quaternion &out);
// The same rotation axis with the angle multiplied by scale.
void QuaternionScaleAngle(const Quaternion &q, float scale, Quaternion &out);
// The angle in degrees of the rotation from q to p.
float QuaternionAngleBetween(const Quaternion &p, const Quaternion &q);
// q v q^-1 for a unit q.
void VectorRotateByQuaternion(const Vector &v, const Quaternion &q, Vector &out);
// The rotation from one orientation to another as a unit axis and an angle
// in degrees within -180..180.
void AnglesDeltaAxisAngle(const QAngle &from, const QAngle &to, Vector &axis, float &degrees);

// -------------------------------------------------------------- blending

// Spherical interpolation from p (t = 0) to q (t = 1) the short way round.
void QuaternionSlerp(const Quaternion &p, const Quaternion &q, float t, Quaternion &out);
// The same without choosing the nearer of q and -q.
void QuaternionSlerpNoAlign(const Quaternion &p, const Quaternion &q, float t, Quaternion &out);
// Normalised linear blend the short way round.
void QuaternionBlend(const Quaternion &p, const Quaternion &q, float t, Quaternion &out);
void QuaternionBlendNoAlign(const Quaternion &p, const Quaternion &q, float t, Quaternion &out);
// Blend of q towards the identity rotation (t = 1).
void QuaternionBlendToIdentity(const Quaternion &q, float t, Quaternion &out);
// Hermite curve from q1 (t = 0) to q2 (t = 1), q0 giving the incoming
// tangent.
void QuaternionHermiteSpline(const Quaternion &q0, const Quaternion &q1, const Quaternion &q2, float t,
                             Quaternion &out);
