// Debugging drawings from server code, through the engine's debug overlay.
// Every function does nothing when the library did not get the overlay.
// Lines and the shapes made of lines are drawn only while a listen-server
// host exists (a dedicated server has nobody to show them to); triangles
// and texts are also skipped where the host cannot see them. Main thread.
#pragma once

#include "mathlib/qangle.h"
#include "mathlib/vector.h"

class CBaseEntity;

namespace NDebugOverlay {
void Box(const Vector &origin, const Vector &mins, const Vector &maxs, int r, int g, int b, int a,
         float flDuration);
void BoxDirection(const Vector &origin, const Vector &mins, const Vector &maxs, const Vector &forward, int r,
                  int g, int b, int a, float flDuration);
void BoxAngles(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r, int g,
               int b, int a, float flDuration);
void EntityBounds(const CBaseEntity *pEntity, int r, int g, int b, int a, float flDuration);
void SweptBoxOutline(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                     const QAngle &angles, int r, int g, int b, int a, float flDuration);
void Line(const Vector &origin, const Vector &target, int r, int g, int b, bool noDepthTest, float flDuration);
void Triangle(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a, bool noDepthTest,
              float flDuration);
void Cross3D(const Vector &position, float size, int r, int g, int b, bool noDepthTest, float flDuration);
void Cross3D(const Vector &position, const Vector &mins, const Vector &maxs, int r, int g, int b,
             bool noDepthTest, float flDuration);
void OrientedCross3D(const Vector &position, const QAngle &angles, float size, int r, int g, int b,
                     bool noDepthTest, float flDuration);
void Axis(const Vector &position, const QAngle &angles, float size, bool noDepthTest, float flDuration);
void HorzArrow(const Vector &startPos, const Vector &endPos, float width, int r, int g, int b, int a,
               bool noDepthTest, float flDuration);
void VertArrow(const Vector &startPos, const Vector &endPos, float width, int r, int g, int b, int a,
               bool noDepthTest, float flDuration);
void YawArrow(const Vector &startPos, float yaw, float length, float width, int r, int g, int b, int a,
              bool noDepthTest, float flDuration);
// With bViewCheck the text must be in the host's line of sight.
void Text(const Vector &origin, const char *text, bool bViewCheck, float flDuration);
void TextAtLine(const Vector &origin, int line, const char *text, float flDuration, int r, int g, int b, int a);
void ScreenTextAt(float x, float y, const char *text, int r, int g, int b, int a, float flDuration);
void GridAt(const Vector &position);
void PurgeTexts();
} // namespace NDebugOverlay

// A line with both ends raised 0.1 units (the traces' visualisation); drawn
// whenever the overlay exists.
void DebugDrawLineRaised(const Vector &vecStart, const Vector &vecEnd, int r, int g, int b, bool noDepthTest,
                         float duration);
