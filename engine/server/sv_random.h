// The engine's random numbers: seeding the process-wide generator of
// mstdlib, and the uniform stream the game libraries share with the engine
// ("VEngineRandom001"), which draws from that one generator and cannot be
// reseeded through the interface. Any thread.
#pragma once

// Seeds the engine's random numbers from the time, or with 0 so that a run
// repeats exactly.
void SV_SeedRandom(bool bInvariant);
// The seed for the platform clock's seconds: 0 when invariant, else negative
// (or the time itself when that is below -1000).
int SV_RandomSeedFor(bool bInvariant, double flNow);
// An integer in 0..32767 from the shared generator.
int SV_RandomInt();
