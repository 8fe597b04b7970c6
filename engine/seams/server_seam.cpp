// Stands in for the game server's own part: it never hibernates.
#include "server/server.h"

CGameServer sv;

void CGameServer::UpdateHibernationState() {}
