// The main view's active origin and forward direction, as the host reads
// them to store and restore view locations. The view sets them each frame;
// until it exists seams/mainview_seam.cpp keeps them, both starting at zero.
#pragma once

#include "mathlib/vector.h"

const Vector &MainViewOrigin();
const Vector &MainViewForward();
void SetMainView(const Vector &origin, const Vector &forward);
