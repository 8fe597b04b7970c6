// Stands in for the server library loader: no server library loads.
#include "host/loop_external.h"

bool SV_InitGameDLL() { return false; }
bool SV_IsGameDLLLoaded() { return false; }
