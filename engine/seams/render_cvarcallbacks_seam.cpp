// Stands in for the world and studio renderers: no caches to free, no studio configuration to update.
#include "render/render_cvarcallbacks.h"

void R_FreeLeafVisCache() {}

void R_FreeClipBrushCache() {}

void R_UpdateStudioRenderConfig() {}
