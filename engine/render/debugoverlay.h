// The debug overlay as the client and server frames reach it. Overlays are
// not drawn yet, so none is kept (debugoverlay.cpp).
#pragma once

namespace CDebugOverlay {
// Overlays queued to last until the next server frame or entity packet end
// one tick from now.
void PurgeServerOverlays();
// A box between two corners, turned by angles (degrees), in a colour, kept
// for flDuration seconds.
void AddBoxOverlay(const float origin[3], const float mins[3], const float maxs[3], const float angles[3], int r,
                   int g, int b, int a, float flDuration);
} // namespace CDebugOverlay
