// The debug overlay as the client and server frames reach it. Overlays are
// not drawn yet, so none is kept (debugoverlay.cpp).
#pragma once

namespace CDebugOverlay {
// Overlays queued to last until the next server frame or entity packet end
// one tick from now.
void PurgeServerOverlays();
} // namespace CDebugOverlay
