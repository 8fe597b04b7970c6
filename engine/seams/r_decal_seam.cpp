// Stands in for the decal system: no decal is placed, none is kept.
#include "render/r_decal.h"

void R_DecalShoot(int, int, const model_t *, const Vector &, int) {}
void R_ClearDecalLists() {}
