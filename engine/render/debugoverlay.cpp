// The debug overlay with nothing drawn yet: no overlay is ever queued, so
// none has an end time to receive.
#include "debugoverlay.h"

void CDebugOverlay::PurgeServerOverlays() {}

// Nothing is drawn, so a box is not kept.
void CDebugOverlay::AddBoxOverlay(const float *, const float *, const float *, const float *, int, int, int, int,
                                  float) {}
