// The engine's store of debugging drawings: lines, boxes, spheres,
// triangles, swept boxes, two-colour boxes, a floor grid, coordinate frames
// and texts, each queued with a lifetime. The engine's subsystems call the
// functions here; the game libraries and the physics module reach the same
// store through "VDebugOverlay004" and "MPhysicsDebugOverlay001"
// (ivdebugoverlay.h). One recursive lock guards the store; adds come from
// any thread. Shapes are drawn (and expire) in Draw3DOverlays, once per
// rendered view; texts are painted by the client library, which then calls
// ClearDeadOverlays.
#pragma once

#include "ivdebugoverlay.h"

struct matrix3x4_t;

namespace CDebugOverlay {
void AddEntityTextOverlay(int entIndex, int lineOffset, float duration, int r, int g, int b, int a,
                          const char *text);
void AddTextOverlay(const Vector &origin, float duration, const char *text);
void AddTextOverlay(const Vector &origin, int lineOffset, float duration, const char *text);
// alpha 0..1.
void AddTextOverlay(const Vector &origin, int lineOffset, float duration, float alpha, const char *text);
// Colours 0..1.
void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, float r, float g, float b, float a,
                       const char *text);
void AddScreenTextOverlay(float flXPos, float flYPos, float duration, int r, int g, int b, int a,
                          const char *text);
void AddScreenTextOverlay(float flXPos, float flYPos, int lineOffset, float duration, int r, int g, int b, int a,
                          const char *text);
void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r,
                   int g, int b, int a, float duration);
void AddBoxOverlay2(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                    const Color &faceColor, const Color &edgeColor, float duration);
void AddSphereOverlay(const Vector &origin, float radius, int thetaSegments, int phiSegments, int r, int g, int b,
                      int a, float duration, bool bWireframe);
void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                        const QAngle &angles, int r, int g, int b, int a, float duration);
void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, int a, bool noDepthTest,
                    float duration);
void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                        bool noDepthTest, float duration);
// The grid shows in the next draw only.
void AddGridOverlay(const Vector &origin);
void AddCoordFrameOverlay(const matrix3x4_t &frame, float scale, int colorTable[3][3]);
int ScreenPosition(float flXPos, float flYPos, Vector &screen);
int ScreenPosition(const Vector &point, Vector &screen);
void ClearDeadOverlays();
void ClearAllOverlays();
void PurgeTextOverlays();
// Records queued until the next server end one tick from now: called in
// every server frame and after every packet from the server.
void PurgeServerOverlays();
void Draw3DOverlays();

// Newest first; no lock (main thread's paint).
DebugOverlayText_t *GetFirstText();
// Testing: the shape records queued, of every kind.
int CountShapes();
} // namespace CDebugOverlay
