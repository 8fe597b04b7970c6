// Stands in for the view: keeps the main view's origin and forward direction, both zero at first.
#include "render/mainview.h"

namespace {
Vector s_MainViewOrigin(0.0f, 0.0f, 0.0f);
Vector s_MainViewForward(0.0f, 0.0f, 0.0f);
} // namespace

const Vector &MainViewOrigin() { return s_MainViewOrigin; }
const Vector &MainViewForward() { return s_MainViewForward; }

void SetMainView(const Vector &origin, const Vector &forward) {
  s_MainViewOrigin = origin;
  s_MainViewForward = forward;
}
