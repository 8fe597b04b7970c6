// The engine's random numbers: seeding the process-wide generator of
// mstdlib, and the uniform stream the game libraries share with the engine
// ("VEngineRandom001"), which draws from that one generator and cannot be
// reseeded through the interface. Any thread.
#pragma once

// Seeds the engine's random numbers from the time, or with a fixed value.
void SV_SeedRandom(bool bInvariant);
// An integer in 0..32767 from the shared generator.
int SV_RandomInt();
