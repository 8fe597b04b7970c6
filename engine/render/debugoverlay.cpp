// The debug overlay with nothing drawn yet: no overlay is ever queued, so
// none has an end time to receive.
#include "debugoverlay.h"

void CDebugOverlay::PurgeServerOverlays() {}
