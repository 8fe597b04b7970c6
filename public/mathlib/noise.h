// Gradient noise for procedural variation (effects, the expression
// calculator's "noise"). Pure and safe from any thread.
#pragma once

#include "mathlib/vector.h"

// Perlin's improved noise at a point: the reference permutation, the quintic
// fade curve and twelve edge gradients. Roughly -1 to 1, 0 at every integer
// point, continuous, and the same point always gives the same value. A
// non-finite coordinate gives NaN.
float ImprovedPerlinNoise(const Vector &point);
