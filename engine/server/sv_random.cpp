// The engine's random numbers: seeded from the clock, or fixed when a run
// must repeat exactly (-random_invariant).
#include "sv_random.h"

#include "basis0/platform.h"
#include "mstdlib/random.h"

void SV_SeedRandom(bool bInvariant) { RandomSeed(bInvariant ? 0 : static_cast<int>(Plat_MSTime())); }
