// Stands in for the paint system: received paint is dropped.
#include "render/paint.h"

void R_ApplyPaintmapData(const uint32_t *, int) {}
