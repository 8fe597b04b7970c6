// Stand-ins for the systems boot_standin.h names: headless, with no frames.
#include "boot_standin.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "mstdlib/random.h"
#include "sys.h"

void Host_Init(bool) { host_initialized = true; }
void Host_Shutdown() { host_initialized = false; }
void Host_ReadPreStartupConfiguration() {}

void TraceInit(const char *pInitName, const char *, int) { COM_TimestampedLog("%s", pInitName); }
void TraceShutdown(const char *, int) {}

void SV_SeedRandom(bool bInvariant) { RandomSeed(bInvariant ? 0 : static_cast<int>(Plat_MSTime())); }
