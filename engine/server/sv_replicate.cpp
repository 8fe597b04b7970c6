// Replicated variables and string commands (see sv_replicate.h).
#include "sv_replicate.h"

#include "baseclient.h"
#include "server.h"

#include "basis1/convar.h"
#include "host/host_convarmsg.h"
#include "net/netmessages_net.h"

namespace {

bool Broadcasting() { return (sv.IsActive() || sv.IsPaused()) && sv.IsMultiplayer(); }

} // namespace

void SV_ReplicateConVarChange(ConVar *pVar, const char *pNewValue) {
  if (!Broadcasting())
    return;
  NET_SetConVar msg(pVar->GetName(), Host_TrimNumberText(pNewValue));
  sv.BroadcastMessage(msg);
}

void SV_SendStringCommand(const char *pCommand, int nClientIndex) {
  if (!Broadcasting())
    return;
  NET_StringCmd msg(pCommand);
  if (nClientIndex < 0) {
    sv.BroadcastMessage(msg);
    return;
  }
  // The slot after the index, as the server library numbers players.
  if (nClientIndex + 1 < sv.GetClientCount())
    sv.GetClient(nClientIndex + 1)->SendNetMsg(msg);
}
