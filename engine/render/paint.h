// The paint map as the client receives it from the server. Defined by the
// paint system; seams/paint_seam.cpp stands in until it lands.
#pragma once

#include <cstdint>

// Applies the server's paint words (in the machine's byte order).
void R_ApplyPaintmapData(const uint32_t *pWords, int nWords);
