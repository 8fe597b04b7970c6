// Stands in for the game server's spawn helpers: no client mirror tables are linked.
#include "server/server.h"

void SV_InstallClientStringTableMirrors() {}
