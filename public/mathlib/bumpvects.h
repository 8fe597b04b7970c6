// The bump-mapped lightmap basis: three orthonormal tangent-space
// directions, each tilted 54.7 degrees from the surface normal and 120
// degrees apart around it, along which bumped lightmaps store light.
#pragma once

#include "mathlib/vector.h"

// (√(2/3), 0, 1/√3), (−1/√6, 1/√2, 1/√3), (−1/√6, −1/√2, 1/√3).
extern const Vector g_localBumpBasis[3];

// The basis in world space for a surface with texture axes s and t, its
// flat normal and the smoothed normal at the point: s and t are made
// orthonormal around the smoothed normal, with t flipped when the texture
// mapping is mirrored (flat normal · (s × t) < 0).
void GetBumpNormals(const Vector &sVect, const Vector &tVect, const Vector &flatNormal,
                    const Vector &smoothedNormal, Vector bumpNormals[3]);
