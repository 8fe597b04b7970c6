// Angles to directions and back, and angle arithmetic in degrees.
#include "mathlib/mathlib.h"

#include <cstdint>

namespace {

// Sines and cosines of pitch, yaw and roll.
struct AngleTrig {
  float sp, cp, sy, cy, sr, cr;
  explicit AngleTrig(const QAngle &a) {
    SinCos(DegToRad(a.x), &sp, &cp);
    SinCos(DegToRad(a.y), &sy, &cy);
    SinCos(DegToRad(a.z), &sr, &cr);
  }
};

} // namespace

void AnglesToVectors(const QAngle &angles, Vector *forward) {
  Assert(forward);
  float sp, cp, sy, cy;
  SinCos(DegToRad(angles.x), &sp, &cp);
  SinCos(DegToRad(angles.y), &sy, &cy);
  forward->Init(cp * cy, cp * sy, -sp);
}

void AnglesToVectors(const QAngle &angles, Vector *forward, Vector *right, Vector *up) {
  const AngleTrig t(angles);
  if (forward)
    forward->Init(t.cp * t.cy, t.cp * t.sy, -t.sp);
  if (right)
    right->Init(-t.sr * t.sp * t.cy + t.cr * t.sy, -t.sr * t.sp * t.sy - t.cr * t.cy, -t.sr * t.cp);
  if (up)
    up->Init(t.cr * t.sp * t.cy + t.sr * t.sy, t.cr * t.sp * t.sy - t.sr * t.cy, t.cr * t.cp);
}

void AnglesToVectorsTranspose(const QAngle &angles, Vector *a, Vector *b, Vector *c) {
  const AngleTrig t(angles);
  if (a)
    a->Init(t.cp * t.cy, t.sr * t.sp * t.cy - t.cr * t.sy, t.cr * t.sp * t.cy + t.sr * t.sy);
  if (b)
    b->Init(t.cp * t.sy, t.sr * t.sp * t.sy + t.cr * t.cy, t.cr * t.sp * t.sy - t.sr * t.cy);
  if (c)
    c->Init(-t.sp, t.sr * t.cp, t.cr * t.cp);
}

void VectorToAngles(const Vector &forward, QAngle &angles) {
  float yaw, pitch;
  if (forward.y == 0.0f && forward.x == 0.0f) {
    yaw = 0.0f;
    pitch = forward.z > 0.0f ? 270.0f : 90.0f;
  } else {
    const double toDegrees = 180.0 * (1.0 / M_PI);
    yaw = float(std::atan2(double(forward.y), double(forward.x)) * toDegrees);
    if (yaw < 0.0f)
      yaw += 360.0f;
    const float h = forward.Length2D();
    pitch = float(std::atan2(-double(forward.z), double(h)) * toDegrees);
    if (pitch < 0.0f)
      pitch += 360.0f;
  }
  angles.Init(pitch, yaw, 0.0f);
}

void VectorAnglesWithUp(const Vector &forward, const Vector &up, QAngle &angles) {
  Vector left = up.Cross(forward);
  left *= 1.0f / std::sqrt(left.LengthSqr() + FLT_EPSILON);

  const float h = forward.Length2D();
  if (h > 0.001f) {
    const Vector realUp = forward.Cross(left);
    angles.y = RadToDeg(std::atan2(forward.y, forward.x));
    angles.x = RadToDeg(std::atan2(-forward.z, h));
    angles.z = RadToDeg(std::atan2(left.z, realUp.z));
  } else {
    angles.y = RadToDeg(std::atan2(-left.x, left.y));
    angles.x = RadToDeg(std::atan2(-forward.z, h));
    angles.z = 0.0f;
  }
}

float AngleNormalize(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f)
    a -= 360.0f;
  if (a < -180.0f)
    a += 360.0f;
  return a;
}

float AngleNormalizePositive(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f)
    a += 360.0f;
  return a;
}

namespace {

// The angle truncated to 1/65536 of a turn, in [0, 360). The step count
// goes through a 64-bit integer so that angles beyond a 32-bit count still
// convert with a defined result; beyond even that range the angle is first
// reduced by whole turns.
float AngleQuantize16(float degrees) {
  if (!std::isfinite(degrees))
    return degrees;
  if (std::fabs(degrees) > 1e16f)
    degrees = std::fmod(degrees, 360.0f);
  const int64_t steps = int64_t(degrees * 182.04445f);
  return float(steps & 0xFFFF) * 0.005493164f;
}

} // namespace

float StepAngleTowards(float target, float value, float speed) {
  target = AngleQuantize16(target);
  value = AngleQuantize16(value);
  float delta = target - value;
  if (delta > 180.0f)
    delta -= 360.0f;
  else if (delta < -180.0f)
    delta += 360.0f;
  const float step = std::fabs(speed);
  if (delta > step)
    return value + step;
  if (delta < -step)
    return value - step;
  return target;
}

float AngleDifference(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (a > b) {
    if (d >= 180.0f)
      d -= 360.0f;
  } else if (d <= -180.0f) {
    d += 360.0f;
  }
  return d;
}

float AngleDelta(float a, float b) {
  float d = a - b;
  if (d < -180.0f)
    d += 360.0f;
  else if (d > 180.0f)
    d -= 360.0f;
  return d;
}
