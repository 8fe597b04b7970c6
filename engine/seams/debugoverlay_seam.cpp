// Stands in for the debug overlay: no overlay is ever queued, so there is none to expire.
#include "render/debugoverlay.h"

void CDebugOverlay::PurgeServerOverlays() {}
void CDebugOverlay::AddBoxOverlay(const float *, const float *, const float *, const float *, int, int, int, int,
                                  float) {}
