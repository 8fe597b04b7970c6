// What the engine's start-up calls in systems that are being built beside
// it: the host's start and stop, the start-up step log and the server's random
// seed. Declared with their final names; boot_standin.cpp answers for them
// until the real ones land, and this header then gives way to theirs.
#pragma once

// --- Host ---------------------------------------------------------------------

// Sets host_initialized when every essential service started.
void Host_Init(bool bDedicated);
void Host_Shutdown();
void Host_ReadPreStartupConfiguration();

// --- Start-up step log and random numbers ----------------------------------------

void TraceInit(const char *pInitName, const char *pShutdownName, int nListener);
void TraceShutdown(const char *pShutdownName, int nListener);
// Seeds the engine's random numbers from the time, or with a fixed value.
void SV_SeedRandom(bool bInvariant);
