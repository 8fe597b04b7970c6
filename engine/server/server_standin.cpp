// Stand-in for the game server until it exists: no server runs and there is
// no tag list to rebuild.
#include "server/server.h"

CGameServer sv;

void CGameServer::RecalculateTags() {}
