// Stands in for the platform's universe report: no platform interface reports one, so 0.
#include "host/host_version.h"

int Host_GetPlatformUniverse() { return 0; }
