// The main view's active origin and forward direction, as the host reads
// them to store and restore view locations. A seam until the view exists:
// the view sets them each frame; both start at zero.
#pragma once

#include "mathlib/vector.h"

const Vector &MainViewOrigin();
const Vector &MainViewForward();
void SetMainView(const Vector &origin, const Vector &forward);
