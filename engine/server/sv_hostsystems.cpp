// What the host asks of the server library and the local game server.
#include "host/host_neighbours.h"
#include "host/host_systems.h"
#include "host/sys.h"
#include "server/server.h"
#include "server/sv_edict.h"

#include "edict.h"
#include "iservergamedll.h"

namespace {

template <typename Test> bool AnyClient(Test test) {
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    if (pClient && test(*pClient))
      return true;
  }
  return false;
}

} // namespace

bool CHostSystems::ServerLibraryLoaded() { return SV_IsGameDLLLoaded(); }
int CHostSystems::LocalServerMaxClients() { return sv.IsActive() ? sv.GetMaxClients() : 0; }
int CHostSystems::ServerTickCount() { return sv.GetTick(); }
float CHostSystems::ServerTimeScale() { return sv.GetTimescale(); }
int CHostSystems::ServerMaxClients() { return sv.GetMaxClients(); }

int CHostSystems::ServerActiveEdictCount() {
  int count = 0;
  for (int i = 0; i < sv.num_edicts; ++i)
    count += EDICT_NUM(i)->IsFree() ? 0 : 1;
  return count;
}

bool CHostSystems::ServerAnyClientFullyActive() {
  return AnyClient([](const CBaseClient &client) { return client.IsActive(); });
}
bool CHostSystems::ServerAnyClientConnected() {
  return AnyClient([](const CBaseClient &client) { return client.IsConnected(); });
}

bool CHostSystems::ServerGameInit() { return serverGameDLL && serverGameDLL->GameInit(); }
void CHostSystems::ServerGameShutdown() {
  if (serverGameDLL)
    serverGameDLL->GameShutdown();
}
void CHostSystems::ServerPluginsLevelShutdown() { SV_PluginsLevelShutdown(); }
