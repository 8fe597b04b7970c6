// World and model decals as the client places and clears them. The decal
// system defines these; seams/r_decal_seam.cpp stands in until it lands.
#pragma once

#include "mathlib/vector.h"

struct model_t;

// Projects decal texture nDecalIndex at position onto the model of an
// entity (the world for entity 0); flags 1 keeps it from being replaced
// by newer decals.
void R_DecalShoot(int nDecalIndex, int nEntityIndex, const model_t *pModel, const Vector &position, int nFlags);
// Forgets every decal of the level.
void R_ClearDecalLists();
