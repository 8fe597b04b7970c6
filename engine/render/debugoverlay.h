// The debug overlay as the client and server frames reach it. Until the
// overlay exists seams/debugoverlay_seam.cpp answers: no overlay is kept.
#pragma once

namespace CDebugOverlay {
// Overlays queued to last until the next server frame or entity packet end
// one tick from now.
void PurgeServerOverlays();
} // namespace CDebugOverlay
