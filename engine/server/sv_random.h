// Seeds the engine's random numbers from the time, or with a fixed value.
#pragma once

void SV_SeedRandom(bool bInvariant);
