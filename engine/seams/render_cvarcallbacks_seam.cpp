// The world renderer and the studio renderer are not built yet: no caches
// exist to free and no studio configuration to update.
#include "render/render_cvarcallbacks.h"

void R_FreeLeafVisCache() {}

void R_FreeClipBrushCache() {}

void R_UpdateStudioRenderConfig() {}
