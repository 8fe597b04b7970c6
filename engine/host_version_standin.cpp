// The product texts for builds without the engine module (the core alone, as
// in tests): weak, so the engine module's own definitions win when linked.
#include "host_version.h"

__attribute__((weak)) const char *GetProductVersionString() { return "1.0.1.0"; }
__attribute__((weak)) const char *GetProductMakerString() { return "morvane"; }
