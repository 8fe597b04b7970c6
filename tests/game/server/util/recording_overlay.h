// An IVDebugOverlay that records what server code queues: each call's
// kind, points, colour, no-depth-test flag, duration and text.
#pragma once

#include "ivdebugoverlay.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

struct QueuedOverlay {
  std::string kind;
  std::vector<Vector> points;
  int r = 0, g = 0, b = 0, a = 0;
  bool noDepthTest = false;
  float duration = 0.0f;
  std::string text;
  int line = 0;
};

class RecordingOverlay final : public IVDebugOverlay {
public:
  void AddEntityTextOverlay(int, int, float, int, int, int, int, const char *, ...) override {
    Record("entitytext", {});
  }
  void AddBoxOverlay(const Vector &origin, const Vector &mins, const Vector &maxs, const QAngle &angles, int r,
                     int g, int b, int a, float duration) override {
    QueuedOverlay &o = Record("box", {origin, mins, maxs, Vector(angles.x, angles.y, angles.z)});
    Colour(o, r, g, b, a);
    o.duration = duration;
  }
  void AddSphereOverlay(const Vector &, float, int, int, int, int, int, int, float) override {
    Record("sphere", {});
  }
  void AddTriangleOverlay(const Vector &p1, const Vector &p2, const Vector &p3, int r, int g, int b, int a,
                          bool noDepthTest, float duration) override {
    QueuedOverlay &o = Record("triangle", {p1, p2, p3});
    Colour(o, r, g, b, a);
    o.noDepthTest = noDepthTest;
    o.duration = duration;
  }
  void AddLineOverlay(const Vector &origin, const Vector &dest, int r, int g, int b, bool noDepthTest,
                      float duration) override {
    QueuedOverlay &o = Record("line", {origin, dest});
    Colour(o, r, g, b, 255);
    o.noDepthTest = noDepthTest;
    o.duration = duration;
  }
  void AddTextOverlay(const Vector &origin, int line, float duration, const char *format, ...) override {
    QueuedOverlay &o = Record("text", {origin});
    o.line = line;
    o.duration = duration;
    va_list args;
    va_start(args, format);
    o.text = Format(format, args);
    va_end(args);
  }
  void AddTextOverlay(const Vector &origin, float duration, const char *format, ...) override {
    QueuedOverlay &o = Record("text", {origin});
    o.duration = duration;
    va_list args;
    va_start(args, format);
    o.text = Format(format, args);
    va_end(args);
  }
  void AddScreenTextOverlay(float x, float y, float duration, int r, int g, int b, int a,
                            const char *text) override {
    QueuedOverlay &o = Record("screentext", {Vector(x, y, 0)});
    Colour(o, r, g, b, a);
    o.duration = duration;
    o.text = text;
  }
  void AddSweptBoxOverlay(const Vector &start, const Vector &end, const Vector &, const Vector &, const QAngle &,
                          int, int, int, int, float) override {
    Record("sweptbox", {start, end});
  }
  void AddGridOverlay(const Vector &origin) override { Record("grid", {origin}); }
  void AddCoordFrameOverlay(const matrix3x4_t &, float, int[3][3]) override { Record("coordframe", {}); }
  int ScreenPosition(float, float, Vector &) override { return 1; }
  int ScreenPosition(const Vector &, Vector &) override { return 1; }
  DebugOverlayText_t *GetFirst() override { return nullptr; }
  DebugOverlayText_t *GetNext(DebugOverlayText_t *) override { return nullptr; }
  void ClearDeadOverlays() override {}
  void ClearAllOverlays() override { m_Queued.clear(); }
  void AddTextOverlayRGB(const Vector &origin, int line, float duration, int r, int g, int b, int a,
                         const char *format, ...) override {
    QueuedOverlay &o = Record("textrgb", {origin});
    Colour(o, r, g, b, a);
    o.line = line;
    o.duration = duration;
    va_list args;
    va_start(args, format);
    o.text = Format(format, args);
    va_end(args);
  }
  void AddTextOverlayRGB(const Vector &origin, int line, float duration, float, float, float, float,
                         const char *, ...) override {
    QueuedOverlay &o = Record("textrgbf", {origin});
    o.line = line;
    o.duration = duration;
  }
  void AddLineOverlayAlpha(const Vector &origin, const Vector &dest, int, int, int, int, bool, float) override {
    Record("linealpha", {origin, dest});
  }
  void AddBoxOverlay2(const Vector &origin, const Vector &, const Vector &, const QAngle &, const Color &,
                      const Color &, float) override {
    Record("box2", {origin});
  }
  void PurgeTextOverlays() override { Record("purgetexts", {}); }

  int Count(const std::string &kind) const {
    int n = 0;
    for (const QueuedOverlay &o : m_Queued)
      n += o.kind == kind;
    return n;
  }

  std::vector<QueuedOverlay> m_Queued;

private:
  static std::string Format(const char *format, va_list args) {
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, args);
    return buffer;
  }
  QueuedOverlay &Record(const char *kind, std::vector<Vector> points) {
    m_Queued.push_back(QueuedOverlay{});
    m_Queued.back().kind = kind;
    m_Queued.back().points = std::move(points);
    return m_Queued.back();
  }
  static void Colour(QueuedOverlay &o, int r, int g, int b, int a) {
    o.r = r, o.g = g, o.b = b, o.a = a;
  }
};
