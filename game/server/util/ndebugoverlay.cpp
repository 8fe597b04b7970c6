// Debugging drawings from server code (see ndebugoverlay.h).
#include "util/ndebugoverlay.h"

#include "collision/collisionproperty.h"
#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "player/player.h"
#include "seams/traces_seam.h"
#include "util/util.h"
#include "util/util_trace.h"

#include "ivdebugoverlay.h"
#include "mathlib/mathlib.h"

#include <cmath>

namespace {

// Squared distance from the host's eye past which nothing is culled-drawn.
constexpr float kMaxOverlayDistSqr = 90000000.0f;
constexpr unsigned int kTextViewMask = 0x4081;
constexpr float kTextViewTolerance = 10.0f;

// The host's eye and forward direction; false without a host.
bool HostView(Vector &eye, Vector &forward) {
  CBasePlayer *pHost = UTIL_GetListenServerHost();
  if (!pHost)
    return false;
  eye = pHost->EyePosition();
  AnglesToVectors(pHost->EyeAngles(), &forward);
  return true;
}

bool BeyondCutOff(const Vector &eye, const Vector &point) { return (point - eye).LengthSqr() > kMaxOverlayDistSqr; }
bool BehindEye(const Vector &eye, const Vector &forward, const Vector &point) {
  return DotProduct(point - eye, forward) < 0.0f;
}

void Arrow(const Vector &startPos, const Vector &endPos, const Vector &side, const Vector &direction, float width,
           int r, int g, int b, int a, bool noDepthTest, float flDuration) {
  const float radius = width * 0.5f;
  const Vector head = endPos - direction * width;
  const Vector points[7] = {startPos - side * radius, head - side * radius, head - side * width, endPos,
                            head + side * width,      head + side * radius, startPos + side * radius};
  for (int i = 0; i < 6; ++i)
    NDebugOverlay::Line(points[i], points[i + 1], r, g, b, noDepthTest, flDuration);
  if (a <= 0)
    return;
  // Shaft and head, each face in both windings so they show from either side.
  const int faces[3][3] = {{0, 1, 5}, {0, 5, 6}, {2, 3, 4}};
  for (const auto &f : faces) {
    NDebugOverlay::Triangle(points[f[0]], points[f[1]], points[f[2]], r, g, b, a, noDepthTest, flDuration);
    NDebugOverlay::Triangle(points[f[2]], points[f[1]], points[f[0]], r, g, b, a, noDepthTest, flDuration);
  }
}

} // namespace

namespace NDebugOverlay {

void BoxAngles(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r, int g,
               int b, int a, float flDuration) {
  if (debugoverlay)
    debugoverlay->AddBoxOverlay(origin, mins, maxs, angles, r, g, b, a, flDuration);
}

void Box(const Vector &origin, const Vector &mins, const Vector &maxs, int r, int g, int b, int a,
         float flDuration) {
  BoxAngles(origin, mins, maxs, QAngle(0, 0, 0), r, g, b, a, flDuration);
}

void BoxDirection(const Vector &origin, const Vector &mins, const Vector &maxs, const Vector &forward, int r,
                  int g, int b, int a, float flDuration) {
  BoxAngles(origin, mins, maxs, QAngle(0, UTIL_VecToYaw(forward), 0), r, g, b, a, flDuration);
}

void EntityBounds(const CBaseEntity *pEntity, int r, int g, int b, int a, float flDuration) {
  if (!pEntity)
    return;
  const CCollisionProperty *pCollide = const_cast<CBaseEntity *>(pEntity)->CollisionProp();
  BoxAngles(pCollide->GetCollisionOrigin(), pCollide->OBBMins(), pCollide->OBBMaxs(),
            pCollide->GetCollisionAngles(), r, g, b, a, flDuration);
}

void SweptBoxOutline(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                     const QAngle &angles, int r, int g, int b, int a, float flDuration) {
  if (debugoverlay)
    debugoverlay->AddSweptBoxOverlay(start, end, mins, maxs, angles, r, g, b, a, flDuration);
}

void Line(const Vector &origin, const Vector &target, int r, int g, int b, bool noDepthTest, float flDuration) {
  if (debugoverlay && UTIL_GetListenServerHost())
    debugoverlay->AddLineOverlay(origin, target, r, g, b, noDepthTest, flDuration);
}

void Triangle(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a, bool noDepthTest,
              float flDuration) {
  Vector eye, forward;
  if (!debugoverlay || !HostView(eye, forward))
    return;
  if (!GameRules_OverlaysSkipViewCulling()) {
    if (BeyondCutOff(eye, p1) && BeyondCutOff(eye, p2) && BeyondCutOff(eye, p3))
      return;
    if (BehindEye(eye, forward, p1) && BehindEye(eye, forward, p2) && BehindEye(eye, forward, p3))
      return;
  }
  debugoverlay->AddTriangleOverlay(p1, p2, p3, r, g, b, a, noDepthTest, flDuration);
}

void Cross3D(const Vector &position, float size, int r, int g, int b, bool noDepthTest, float flDuration) {
  for (int axis = 0; axis < 3; ++axis) {
    Vector offset(0, 0, 0);
    offset[axis] = size;
    Line(position - offset, position + offset, r, g, b, noDepthTest, flDuration);
  }
}

void Cross3D(const Vector &position, const Vector &mins, const Vector &maxs, int r, int g, int b,
             bool noDepthTest, float flDuration) {
  const Vector lo = position + mins;
  const Vector hi = position + maxs;
  Line(lo, hi, r, g, b, noDepthTest, flDuration);
  Line(Vector(hi.x, lo.y, lo.z), Vector(lo.x, hi.y, hi.z), r, g, b, noDepthTest, flDuration);
  Line(Vector(lo.x, hi.y, lo.z), Vector(hi.x, lo.y, hi.z), r, g, b, noDepthTest, flDuration);
  Line(Vector(lo.x, lo.y, hi.z), Vector(hi.x, hi.y, lo.z), r, g, b, noDepthTest, flDuration);
}

void OrientedCross3D(const Vector &position, const QAngle &angles, float size, int r, int g, int b,
                     bool noDepthTest, float flDuration) {
  Vector forward, right, up;
  AnglesToVectors(angles, &forward, &right, &up);
  for (const Vector *pAxis : {&right, &forward, &up})
    Line(position - *pAxis * size, position + *pAxis * size, r, g, b, noDepthTest, flDuration);
}

void Axis(const Vector &position, const QAngle &angles, float size, bool noDepthTest, float flDuration) {
  Vector forward, right, up;
  AnglesToVectors(angles, &forward, &right, &up);
  Line(position, position + forward * size, 255, 0, 0, noDepthTest, flDuration);
  Line(position, position - right * size, 0, 255, 0, noDepthTest, flDuration);
  Line(position, position + up * size, 0, 0, 255, noDepthTest, flDuration);
}

void HorzArrow(const Vector &startPos, const Vector &endPos, float width, int r, int g, int b, int a,
               bool noDepthTest, float flDuration) {
  Vector direction = endPos - startPos;
  VectorNormalize(direction);
  Vector side;
  CrossProduct(direction, Vector(0, 0, 1), side);
  Arrow(startPos, endPos, side, direction, width, r, g, b, a, noDepthTest, flDuration);
}

void VertArrow(const Vector &startPos, const Vector &endPos, float width, int r, int g, int b, int a,
               bool noDepthTest, float flDuration) {
  Vector direction = endPos - startPos;
  VectorNormalize(direction);
  Vector right, up;
  VectorBasisFromForward(direction, right, up);
  Arrow(startPos, endPos, up, direction, width, r, g, b, a, noDepthTest, flDuration);
}

void YawArrow(const Vector &startPos, float yaw, float length, float width, int r, int g, int b, int a,
              bool noDepthTest, float flDuration) {
  const float radians = yaw * (M_PI_F / 180.0f);
  const Vector endPos = startPos + Vector(std::cos(radians), std::sin(radians), 0.0f) * length;
  HorzArrow(startPos, endPos, width, r, g, b, a, noDepthTest, flDuration);
}

void Text(const Vector &origin, const char *text, bool bViewCheck, float flDuration) {
  Vector eye, forward;
  if (!debugoverlay || !HostView(eye, forward))
    return;
  if (!GameRules_OverlaysSkipViewCulling()) {
    if (BeyondCutOff(eye, origin) || BehindEye(eye, forward, origin))
      return;
    if (bViewCheck) {
      trace_t tr;
      UTIL_TraceLine(eye, origin, kTextViewMask, nullptr, 0, &tr);
      if ((tr.endPos - origin).Length() > kTextViewTolerance)
        return;
    }
  }
  debugoverlay->AddTextOverlay(origin, flDuration, "%s", text);
}

void TextAtLine(const Vector &origin, int line, const char *text, float flDuration, int r, int g, int b, int a) {
  if (debugoverlay)
    debugoverlay->AddTextOverlayRGB(origin, line, flDuration, r, g, b, a, "%s", text);
}

void ScreenTextAt(float x, float y, const char *text, int r, int g, int b, int a, float flDuration) {
  if (debugoverlay)
    debugoverlay->AddScreenTextOverlay(x, y, flDuration, r, g, b, a, text);
}

void GridAt(const Vector &position) {
  if (debugoverlay)
    debugoverlay->AddGridOverlay(position);
}

void PurgeTexts() {
  if (debugoverlay)
    debugoverlay->PurgeTextOverlays();
}

} // namespace NDebugOverlay

void DebugDrawLineRaised(const Vector &vecStart, const Vector &vecEnd, int r, int g, int b, bool noDepthTest,
                         float duration) {
  if (!debugoverlay)
    return;
  const Vector raise(0, 0, 0.1f);
  debugoverlay->AddLineOverlay(vecStart + raise, vecEnd + raise, r, g, b, noDepthTest, duration);
}
