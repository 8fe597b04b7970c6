// Stands in for the game server's own part: it never hibernates and keeps
// the class baselines it was given.
#include "server/server.h"

CGameServer sv;

void CGameServer::UpdateHibernationState() {}

void SV_EnsureInstanceBaseline(ServerClass *, int, const void *, int) {}
