// The debug overlay store (see debugoverlay.h) and the interface object
// that serves it to the game libraries and the physics module.
#include "debugoverlay/debugoverlay.h"

#include "client/client.h"
#include "host/host.h"
#include "server/server.h"

#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "basis1/debugrender.h"
#include "basis1/interface.h"
#include "edict.h"
#include "icollideable.h"
#include "iserverunknown.h"
#include "mathlib/mathlib.h"
#include "mathlib/matrix3x4.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

extern ConVar enable_debug_overlays;

namespace {

enum OverlayKind_t {
  OVERLAY_BOX = 0,
  OVERLAY_SPHERE,
  OVERLAY_LINE,
  OVERLAY_TRIANGLE,
  OVERLAY_SWEPT_BOX,
  OVERLAY_BOX2,
};

struct OverlayShape_t {
  int kind = OVERLAY_BOX;
  int creationTick = -1;
  int serverCount = -1;
  float endTime = 0.0f;
  OverlayShape_t *next = nullptr;
  // The fields each kind uses: box and two-colour box origin, mins, maxs,
  // angles; sphere origin, radius, segments; line origin and dest;
  // triangle p[0..2]; swept box origin (start), dest (end), mins, maxs,
  // angles.
  Vector origin, dest, mins, maxs;
  Vector p[3];
  QAngle angles;
  float radius = 0.0f;
  int thetaSegments = 0, phiSegments = 0;
  int r = 0, g = 0, b = 0, a = 0;
  bool noDepthTest = false;
  bool wireframe = false;
  Color faceColor{0, 0, 0, 0}, edgeColor{0, 0, 0, 0};
};

CThreadFastMutex s_Lock;
DebugOverlayText_t *s_pTexts = nullptr;
OverlayShape_t *s_pShapes = nullptr;
bool s_bDrawGrid = false;
Vector s_GridOrigin;
int s_nDrawnServerCount = 0;

CClientState &Client() { return GetBaseLocalClient(); }

int CurrentTick() { return sv.IsActive() ? sv.GetTick() : Client().m_nClientTick; }

// The lifetime of a record, for both record families.
void SetLifetime(float duration, int &serverCount, float &endTime, int &creationTick) {
  serverCount = Client().m_nServerCount;
  if (duration <= 0.0f) {
    endTime = 0.0f;
    creationTick = CurrentTick();
  } else if (duration == OVERLAY_UNTIL_NEXT_SERVER) {
    endTime = OVERLAY_UNTIL_NEXT_SERVER;
  } else {
    endTime = Client().GetTime() + duration;
  }
}

bool IsDead(int serverCount, float endTime, int creationTick) {
  if (serverCount != Client().m_nServerCount)
    return true;
  if (creationTick != -1)
    return CurrentTick() > creationTick;
  if (endTime == OVERLAY_UNTIL_NEXT_SERVER)
    return false;
  return Client().GetTime() >= endTime;
}
bool IsDead(const OverlayShape_t &s) { return IsDead(s.serverCount, s.endTime, s.creationTick); }
bool IsDead(const DebugOverlayText_t &t) { return IsDead(t.m_nServerCount, t.m_flEndTime, t.m_nCreationTick); }

// Adds are dropped while the client is paused.
bool Accepting() { return !Client().IsPaused(); }

OverlayShape_t *NewShape(int kind, float duration) {
  auto *pShape = new OverlayShape_t;
  pShape->kind = kind;
  SetLifetime(duration, pShape->serverCount, pShape->endTime, pShape->creationTick);
  return pShape;
}

void LinkShape(OverlayShape_t *pShape) {
  pShape->next = s_pShapes;
  s_pShapes = pShape;
}

int ClampColour(float value) { return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

void QueueText(const Vector &origin, bool bUseOrigin, float x, float y, int lineOffset, float duration, int r,
               int g, int b, int a, const char *text) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  auto *pText = new DebugOverlayText_t;
  pText->origin = origin;
  pText->bUseOrigin = bUseOrigin;
  pText->flXPos = x;
  pText->flYPos = y;
  pText->lineOffset = lineOffset;
  snprintf(pText->text, sizeof(pText->text), "%s", text ? text : "");
  SetLifetime(duration, pText->m_nServerCount, pText->m_flEndTime, pText->m_nCreationTick);
  pText->r = r;
  pText->g = g;
  pText->b = b;
  pText->a = a;
  pText->nextText = s_pTexts;
  s_pTexts = pText;
}

// The world-space centre of an entity's bounds, (0,0,0) without one.
Vector EntityCentre(int entIndex) {
  if (!sv.IsActive() || !sv.edicts || entIndex < 0 || entIndex >= sv.num_edicts)
    return Vector(0, 0, 0);
  edict_t &edict = sv.edicts[entIndex];
  if (edict.IsFree() || !edict.m_pUnk || !edict.m_pUnk->GetCollideable())
    return Vector(0, 0, 0);
  Vector mins, maxs;
  edict.m_pUnk->GetCollideable()->WorldSpaceSurroundingBounds(&mins, &maxs);
  return (mins + maxs) * 0.5f;
}

void DrawShape(const OverlayShape_t &s) {
  const Color colour(s.r, s.g, s.b, s.a);
  switch (s.kind) {
  case OVERLAY_BOX:
    if (s.a > 0)
      RenderBox(s.origin, s.angles, s.mins, s.maxs, colour, false, false);
    RenderWireframeBox(s.origin, s.angles, s.mins, s.maxs, Color(s.r, s.g, s.b, 255), true);
    break;
  case OVERLAY_SPHERE:
    // The solid form's material comes with the material system.
    if (s.wireframe)
      RenderWireframeSphere(s.origin, s.radius, s.thetaSegments, s.phiSegments, colour, true);
    break;
  case OVERLAY_LINE:
    RenderLine(s.origin, s.dest, colour, !s.noDepthTest);
    break;
  case OVERLAY_TRIANGLE:
    RenderTriangle(s.p[0], s.p[1], s.p[2], colour, !s.noDepthTest);
    break;
  case OVERLAY_SWEPT_BOX:
    RenderWireframeSweptBox(s.origin, s.dest, s.angles, s.mins, s.maxs, colour, true);
    break;
  case OVERLAY_BOX2:
    if (s.faceColor.a() != 0)
      RenderBox(s.origin, s.angles, s.mins, s.maxs, s.faceColor, false, false);
    if (s.edgeColor.a() != 0)
      RenderWireframeBox(s.origin, s.angles, s.mins, s.maxs, s.edgeColor, false);
    break;
  default:
    break;
  }
}

void DrawAllShapes() {
  if (!enable_debug_overlays.GetBool())
    return;
  OverlayShape_t **ppLink = &s_pShapes;
  while (OverlayShape_t *pShape = *ppLink) {
    if (IsDead(*pShape)) {
      *ppLink = pShape->next;
      delete pShape;
      continue;
    }
    DrawShape(*pShape);
    ppLink = &pShape->next;
  }
}

void DrawGrid() {
  constexpr int kSpacing = 100;
  constexpr int kCells = 16;
  constexpr int kLayers = 3;
  const float startX = static_cast<float>((static_cast<int>(s_GridOrigin.x) / kSpacing - kCells / 2) * kSpacing);
  const float startY = static_cast<float>((static_cast<int>(s_GridOrigin.y) / kSpacing - kCells / 2) * kSpacing);
  float z = s_GridOrigin.z;
  float r = 20.0f, g = 180.0f, b = 190.0f;
  const float extent = static_cast<float>(kCells * kSpacing);
  for (int layer = 0; layer < kLayers; ++layer) {
    const Color colour(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), 255);
    for (int row = 0; row <= kCells; ++row) {
      const float y = startY + static_cast<float>(row * kSpacing);
      RenderLine(Vector(startX, y, z), Vector(startX + extent, y, z), colour, true);
      for (int col = 0; col <= kCells; ++col) {
        const float x = startX + static_cast<float>(col * kSpacing);
        RenderLine(Vector(x, y, z), Vector(x, y, z - kSpacing), colour, true);
      }
    }
    for (int col = 0; col <= kCells; ++col) {
      const float x = startX + static_cast<float>(col * kSpacing);
      RenderLine(Vector(x, startY, z), Vector(x, startY + extent, z), colour, true);
    }
    z -= kSpacing;
    r *= 0.7f;
    g *= 0.7f;
    b *= 0.7f;
  }
}

} // namespace

namespace CDebugOverlay {

void AddEntityTextOverlay(int entIndex, int lineOffset, float duration, int r, int g, int b, int a,
                          const char *text) {
  AUTO_LOCK(s_Lock);
  QueueText(EntityCentre(entIndex), true, 0.0f, 0.0f, lineOffset, duration, r, g, b, a, text);
}

void AddTextOverlay(const Vector &origin, float duration, const char *text) {
  QueueText(origin, true, 0.0f, 0.0f, 0, duration, 255, 255, 255, 255, text);
}

void AddTextOverlay(const Vector &origin, int lineOffset, float duration, const char *text) {
  QueueText(origin, true, 0.0f, 0.0f, lineOffset, duration, 255, 255, 255, 255, text);
}

void AddTextOverlay(const Vector &origin, int lineOffset, float duration, float alpha, const char *text) {
  QueueText(origin, true, 0.0f, 0.0f, lineOffset, duration, 255, 255, 255, ClampColour(alpha), text);
}

void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, float r, float g, float b, float a,
                       const char *text) {
  QueueText(origin, true, 0.0f, 0.0f, lineOffset, duration, ClampColour(r), ClampColour(g), ClampColour(b),
            ClampColour(a), text);
}

void AddScreenTextOverlay(float flXPos, float flYPos, float duration, int r, int g, int b, int a,
                          const char *text) {
  AddScreenTextOverlay(flXPos, flYPos, 0, duration, r, g, b, a, text);
}

void AddScreenTextOverlay(float flXPos, float flYPos, int lineOffset, float duration, int r, int g, int b, int a,
                          const char *text) {
  QueueText(Vector(0, 0, 0), false, flXPos, flYPos, lineOffset, duration, r, g, b, a, text);
}

void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r,
                   int g, int b, int a, float duration) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_BOX, duration);
  pShape->origin = origin;
  pShape->mins = mins;
  pShape->maxs = maxs;
  pShape->angles = angles;
  pShape->r = r, pShape->g = g, pShape->b = b, pShape->a = a;
  LinkShape(pShape);
}

void AddBoxOverlay2(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                    const Color &faceColor, const Color &edgeColor, float duration) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_BOX2, duration);
  pShape->origin = origin;
  pShape->mins = mins;
  pShape->maxs = maxs;
  pShape->angles = angles;
  pShape->faceColor = faceColor;
  pShape->edgeColor = edgeColor;
  LinkShape(pShape);
}

void AddSphereOverlay(const Vector &origin, float radius, int thetaSegments, int phiSegments, int r, int g, int b,
                      int a, float duration, bool bWireframe) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_SPHERE, duration);
  pShape->origin = origin;
  pShape->radius = radius;
  pShape->thetaSegments = thetaSegments;
  pShape->phiSegments = phiSegments;
  pShape->r = r, pShape->g = g, pShape->b = b, pShape->a = a;
  pShape->wireframe = bWireframe;
  LinkShape(pShape);
}

void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                        const QAngle &angles, int r, int g, int b, int a, float duration) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_SWEPT_BOX, duration);
  pShape->origin = start;
  pShape->dest = end;
  pShape->mins = mins;
  pShape->maxs = maxs;
  pShape->angles = angles;
  pShape->r = r, pShape->g = g, pShape->b = b, pShape->a = a;
  LinkShape(pShape);
}

void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, int a, bool noDepthTest,
                    float duration) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_LINE, duration);
  pShape->origin = origin;
  pShape->dest = dest;
  pShape->r = r, pShape->g = g, pShape->b = b, pShape->a = a;
  pShape->noDepthTest = noDepthTest;
  LinkShape(pShape);
}

void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                        bool noDepthTest, float duration) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  OverlayShape_t *pShape = NewShape(OVERLAY_TRIANGLE, duration);
  pShape->p[0] = p1;
  pShape->p[1] = p2;
  pShape->p[2] = p3;
  pShape->r = r, pShape->g = g, pShape->b = b, pShape->a = a;
  pShape->noDepthTest = noDepthTest;
  LinkShape(pShape);
}

void AddGridOverlay(const Vector &origin) {
  AUTO_LOCK(s_Lock);
  if (!Accepting())
    return;
  s_bDrawGrid = true;
  s_GridOrigin = origin;
}

void AddCoordFrameOverlay(const matrix3x4_t &frame, float scale, int colorTable[3][3]) {
  static int s_DefaultColours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  int(*pColours)[3] = colorTable ? colorTable : s_DefaultColours;
  AUTO_LOCK(s_Lock);
  Vector origin, axis;
  MatrixGetColumn(frame, 3, origin);
  for (int i = 0; i < 3; ++i) {
    MatrixGetColumn(frame, i, axis);
    AddLineOverlay(origin, origin + axis * scale, pColours[i][0], pColours[i][1], pColours[i][2], 255, true,
                   OVERLAY_UNTIL_NEXT_SERVER);
  }
}

int ScreenPosition(float flXPos, float flYPos, Vector &screen) {
  AUTO_LOCK(s_Lock);
  if (flXPos > 1.0f || flYPos > 1.0f || flXPos < 0.0f || flYPos < 0.0f)
    return 1;
  int width = 0, height = 0;
  GetDebugRenderViewport(width, height);
  screen.x = flXPos * static_cast<float>(width);
  screen.y = flYPos * static_cast<float>(height);
  return 0;
}

// The renderer's clip transform is not built: every point counts as one
// that cannot be shown.
int ScreenPosition(const Vector &, Vector &) {
  AUTO_LOCK(s_Lock);
  return 1;
}

void ClearDeadOverlays() {
  AUTO_LOCK(s_Lock);
  DebugOverlayText_t **ppLink = &s_pTexts;
  while (DebugOverlayText_t *pText = *ppLink) {
    if (IsDead(*pText)) {
      *ppLink = pText->nextText;
      delete pText;
    } else {
      ppLink = &pText->nextText;
    }
  }
}

void ClearAllOverlays() {
  AUTO_LOCK(s_Lock);
  while (OverlayShape_t *pShape = s_pShapes) {
    s_pShapes = pShape->next;
    delete pShape;
  }
  while (DebugOverlayText_t *pText = s_pTexts) {
    s_pTexts = pText->nextText;
    delete pText;
  }
  s_bDrawGrid = false;
}

void PurgeTextOverlays() {
  AUTO_LOCK(s_Lock);
  for (DebugOverlayText_t *pText = s_pTexts; pText; pText = pText->nextText) {
    if (pText->m_flEndTime == 0.0f && pText->m_nCreationTick != -1)
      pText->m_nCreationTick = 0;
  }
}

void PurgeServerOverlays() {
  AUTO_LOCK(s_Lock);
  const float oneTickFromNow = Client().GetTime() + host_state.interval_per_tick;
  for (OverlayShape_t *pShape = s_pShapes; pShape; pShape = pShape->next) {
    if (pShape->endTime == OVERLAY_UNTIL_NEXT_SERVER)
      pShape->endTime = oneTickFromNow;
  }
  for (DebugOverlayText_t *pText = s_pTexts; pText; pText = pText->nextText) {
    if (pText->m_flEndTime == OVERLAY_UNTIL_NEXT_SERVER)
      pText->m_flEndTime = oneTickFromNow;
  }
}

void Draw3DOverlays() {
  AUTO_LOCK(s_Lock);
  if (Client().m_nServerCount != s_nDrawnServerCount) {
    ClearAllOverlays();
    s_nDrawnServerCount = Client().m_nServerCount;
  }
  DrawAllShapes();
  if (s_bDrawGrid) {
    DrawGrid();
    s_bDrawGrid = false;
  }
}

DebugOverlayText_t *GetFirstText() { return s_pTexts; }

int CountShapes() {
  AUTO_LOCK(s_Lock);
  int count = 0;
  for (OverlayShape_t *pShape = s_pShapes; pShape; pShape = pShape->next)
    ++count;
  return count;
}

} // namespace CDebugOverlay

// --- The interface object: formats texts in a buffer of its own, then
// queues through the store.
namespace {

constexpr int kFormatBuffer = 1024;

#define FORMAT_TEXT(buffer, format)                                                                              \
  char buffer[kFormatBuffer];                                                                                    \
  do {                                                                                                           \
    va_list args;                                                                                                \
    va_start(args, format);                                                                                      \
    vsnprintf(buffer, sizeof(buffer), format ? format : "", args);                                               \
    va_end(args);                                                                                                \
  } while (0)

class CIVDebugOverlay final : public IVDebugOverlay, public IMPhysicsDebugOverlay {
public:
  void AddEntityTextOverlay(int entIndex, int lineOffset, float duration, int r, int g, int b, int a,
                            const char *format, ...) override {
    FORMAT_TEXT(text, format);
    CDebugOverlay::AddEntityTextOverlay(entIndex, lineOffset, duration, r, g, b, a, text);
  }
  void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r,
                     int g, int b, int a, float duration) override {
    CDebugOverlay::AddBoxOverlay(origin, mins, maxs, angles, r, g, b, a, duration);
  }
  void AddSphereOverlay(const Vector &origin, float radius, int thetaSegments, int phiSegments, int r, int g,
                        int b, int a, float duration) override {
    CDebugOverlay::AddSphereOverlay(origin, radius, thetaSegments, phiSegments, r, g, b, a, duration, true);
  }
  void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                          bool noDepthTest, float duration) override {
    CDebugOverlay::AddTriangleOverlay(p1, p2, p3, r, g, b, a, noDepthTest, duration);
  }
  void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, bool noDepthTest,
                      float duration) override {
    CDebugOverlay::AddLineOverlay(origin, dest, r, g, b, 255, noDepthTest, duration);
  }
  void AddTextOverlay(const Vector &origin, int lineOffset, float duration, const char *format, ...) override {
    FORMAT_TEXT(text, format);
    CDebugOverlay::AddTextOverlay(origin, lineOffset, duration, text);
  }
  void AddTextOverlay(const Vector &origin, float duration, const char *format, ...) override {
    FORMAT_TEXT(text, format);
    CDebugOverlay::AddTextOverlay(origin, duration, text);
  }
  void AddScreenTextOverlay(float flXPos, float flYPos, float duration, int r, int g, int b, int a,
                            const char *text) override {
    CDebugOverlay::AddScreenTextOverlay(flXPos, flYPos, duration, r, g, b, a, text);
  }
  void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs,
                          const QAngle &angles, int r, int g, int b, int a, float duration) override {
    CDebugOverlay::AddSweptBoxOverlay(start, end, mins, maxs, angles, r, g, b, a, duration);
  }
  void AddGridOverlay(const Vector &origin) override { CDebugOverlay::AddGridOverlay(origin); }
  void AddCoordFrameOverlay(const matrix3x4_t &frame, float scale, int colorTable[3][3]) override {
    CDebugOverlay::AddCoordFrameOverlay(frame, scale, colorTable);
  }
  int ScreenPosition(float flXPos, float flYPos, Vector &screen) override {
    return CDebugOverlay::ScreenPosition(flXPos, flYPos, screen);
  }
  int ScreenPosition(const Vector &point, Vector &screen) override {
    return CDebugOverlay::ScreenPosition(point, screen);
  }
  DebugOverlayText_t *GetFirst() override { return CDebugOverlay::GetFirstText(); }
  DebugOverlayText_t *GetNext(DebugOverlayText_t *current) override { return current ? current->nextText : nullptr; }
  void ClearDeadOverlays() override { CDebugOverlay::ClearDeadOverlays(); }
  void ClearAllOverlays() override { CDebugOverlay::ClearAllOverlays(); }
  void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, int r, int g, int b, int a,
                         const char *format, ...) override {
    FORMAT_TEXT(text, format);
    constexpr float kScale = 0.003921569f; // 1/255
    CDebugOverlay::AddTextOverlayRGB(origin, lineOffset, duration, r * kScale, g * kScale, b * kScale, a * kScale,
                                     text);
  }
  void AddTextOverlayRGB(const Vector &origin, int lineOffset, float duration, float r, float g, float b, float a,
                         const char *format, ...) override {
    FORMAT_TEXT(text, format);
    CDebugOverlay::AddTextOverlayRGB(origin, lineOffset, duration, r, g, b, a, text);
  }
  void AddLineOverlayAlpha(const Vector &origin, const Vector &dest, int r, int g, int b, int a, bool noDepthTest,
                           float duration) override {
    CDebugOverlay::AddLineOverlay(origin, dest, r, g, b, a, noDepthTest, duration);
  }
  void AddBoxOverlay2(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles,
                      const Color &faceColor, const Color &edgeColor, float duration) override {
    CDebugOverlay::AddBoxOverlay2(origin, mins, maxs, angles, faceColor, edgeColor, duration);
  }
  void PurgeTextOverlays() override { CDebugOverlay::PurgeTextOverlays(); }
};

CIVDebugOverlay s_DebugOverlay;

void *CreateDebugOverlay() { return static_cast<IVDebugOverlay *>(&s_DebugOverlay); }
void *CreatePhysicsDebugOverlay() { return static_cast<IMPhysicsDebugOverlay *>(&s_DebugOverlay); }

InterfaceReg s_DebugOverlayReg(CreateDebugOverlay, VDEBUG_OVERLAY_INTERFACE_VERSION);
InterfaceReg s_PhysicsDebugOverlayReg(CreatePhysicsDebugOverlay, VMPHYSICS_DEBUG_OVERLAY_INTERFACE_VERSION);

} // namespace
