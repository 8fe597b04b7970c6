// The base server's questions to the server library that its loaded
// interfaces answer today.
#include "sv_gamedll.h"

#include "host/sys.h"
#include "iservergamedll.h"

void SV_GameDLLGetPlayerLimits(int &nMin, int &nMax, int &nDefault) {
  if (serverGameClients)
    serverGameClients->GetPlayerLimits(nMin, nMax, nDefault);
}
