// The engine's debug overlay as the game libraries and the physics module
// reach it: short-lived debugging shapes and texts, queued with a lifetime
// and kept by the engine. Served as "VDebugOverlay004" (and, as a narrower
// view of the same object, "MPhysicsDebugOverlay001"). The operation order,
// the argument order and the text record's layout are fixed: the client
// library walks the text records directly. Durations are seconds; 0 or less
// lasts for the current tick, OVERLAY_UNTIL_NEXT_SERVER until the next
// server frame or packet.
#pragma once

#include "color.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#define VDEBUG_OVERLAY_INTERFACE_VERSION "VDebugOverlay004"
#define VMPHYSICS_DEBUG_OVERLAY_INTERFACE_VERSION "MPhysicsDebugOverlay001"

struct matrix3x4_t;

constexpr float OVERLAY_UNTIL_NEXT_SERVER = 0.01023f;
constexpr int OVERLAY_TEXT_MAX = 512;

struct DebugOverlayText_t {
  Vector origin{0, 0, 0};
  bool bUseOrigin = false;
  int lineOffset = 0;
  float flXPos = 0.0f;
  float flYPos = 0.0f;
  char text[OVERLAY_TEXT_MAX] = {};
  float m_flEndTime = 0.0f;
  int m_nCreationTick = -1;
  int m_nServerCount = -1;
  int r = 255;
  int g = 255;
  int b = 255;
  int a = 255;
  DebugOverlayText_t *nextText = nullptr;
};

class IVDebugOverlay {
public:
  virtual void AddEntityTextOverlay(int entIndex, int lineOffset, float duration, int r, int g, int b, int a,
                                    const char *format, ...) = 0;
  virtual void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                             int r, int g, int b, int a, float duration) = 0;
  virtual void AddSphereOverlay(const Vector &origin, float radius, int thetaSegments, int phiSegments, int r,
                                int g, int b, int a, float duration) = 0;
  virtual void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                                  bool noDepthTest, float duration) = 0;
  virtual void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, bool noDepthTest,
                              float duration) = 0;
  virtual void AddTextOverlay(const Vector &origin, int lineOffset, float duration, const char *format, ...) = 0;
  virtual void AddTextOverlay(const Vector &origin, float duration, const char *format, ...) = 0;
  virtual void AddScreenTextOverlay(float flXPos, float flYPos, float duration, int r, int g, int b, int a,
                                    const char *text) = 0;
  virtual void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                                  const QAngle &angles, int r, int g, int b, int a, float duration) = 0;
  virtual void AddGridOverlay(const Vector &origin) = 0;
  // colorTable: three rows of r, g, b for the x, y and z axes; null for
  // red, green and blue.
  virtual void AddCoordFrameOverlay(const matrix3x4_t &frame, float scale, int colorTable[3][3] = nullptr) = 0;
  // 1 when the position cannot be shown (off the viewport, behind the eye).
  virtual int ScreenPosition(float flXPos, float flYPos, Vector &screen) = 0;
  virtual int ScreenPosition(const Vector &point, Vector &screen) = 0;
  // Newest first; no lock: for the client library's paint on the main thread.
  virtual DebugOverlayText_t *GetFirst() = 0;
  virtual DebugOverlayText_t *GetNext(DebugOverlayText_t *current) = 0;
  virtual void ClearDeadOverlays() = 0;
  virtual void ClearAllOverlays() = 0;
  virtual void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, int r, int g, int b, int a,
                                 const char *format, ...) = 0;
  virtual void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, float r, float g, float b,
                                 float a, const char *format, ...) = 0;
  virtual void AddLineOverlayAlpha(const Vector &origin, const Vector &dest, int r, int g, int b, int a,
                                   bool noDepthTest, float duration) = 0;
  virtual void AddBoxOverlay2(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                              const Color &faceColor, const Color &edgeColor, float duration) = 0;
  virtual void PurgeTextOverlays() = 0;

protected:
  ~IVDebugOverlay() = default;
};

// The physics module's view of the same store.
class IMPhysicsDebugOverlay {
public:
  virtual void AddEntityTextOverlay(int entIndex, int lineOffset, float duration, int r, int g, int b, int a,
                                    const char *format, ...) = 0;
  virtual void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                             int r, int g, int b, int a, float duration) = 0;
  virtual void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                                  bool noDepthTest, float duration) = 0;
  virtual void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, bool noDepthTest,
                              float duration) = 0;
  virtual void AddTextOverlay(const Vector &origin, int lineOffset, float duration, const char *format, ...) = 0;
  virtual void AddTextOverlay(const Vector &origin, float duration, const char *format, ...) = 0;
  virtual void AddScreenTextOverlay(float flXPos, float flYPos, float duration, int r, int g, int b, int a,
                                    const char *text) = 0;
  virtual void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                                  const QAngle &angles, int r, int g, int b, int a, float duration) = 0;
  virtual void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, float r, float g, float b,
                                 float a, const char *format, ...) = 0;

protected:
  ~IMPhysicsDebugOverlay() = default;
};
