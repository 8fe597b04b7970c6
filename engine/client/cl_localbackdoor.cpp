// The local client's use of the local network backdoor.
#include "client/cl_localbackdoor.h"

#include "client/demo.h"

#include "client/cdll_engine_int.h"
#include "client/client.h"
#include "host/host.h"
#include "host/host_systems.h"
#include "networktables/localnetworkbackdoor.h"
#include "server/server.h"

#include "basis1/convar.h"
#include "inetchannel.h"

ConVar cl_localnetworkbackdoor("cl_localnetworkbackdoor", "1", 0,
                               "Enable network optimizations for single player games.");

void CL_SetLocalNetworkBackdoor(bool bUseBackdoor) {
  CLocalNetworkBackdoor *pWanted = bUseBackdoor ? &LocalNetworkBackdoorObject() : nullptr;
  if (pWanted == g_pLocalNetworkBackdoor)
    return;
  if (g_pLocalNetworkBackdoor) {
    g_pLocalNetworkBackdoor->Detach();
    g_pLocalNetworkBackdoor = nullptr;
    // The client's entities no longer follow the server's: start again.
    GetBaseLocalClient().RequestCompleteUpdate("cl_localnetworkbackdoor state change");
    return;
  }
  pWanted->Attach();
  g_pLocalNetworkBackdoor = pWanted;
}

void CL_UpdateLocalNetworkBackdoor() {
  const CClientState &cl = GetBaseLocalClient();
  // A demo needs the entities inside the packets it records.
  const bool bUse = cl_localnetworkbackdoor.GetBool() && cl.m_NetChannel && cl.m_NetChannel->IsLoopback() &&
                    sv.IsActive() && !HostSystems().DemoIsPlayingBack() && !demorecorder->IsRecording() &&
                    Host_IsSinglePlayerGame();
  CL_SetLocalNetworkBackdoor(bUse);
}

bool CEngineClient::IsUsingLocalNetworkBackdoor() { return g_pLocalNetworkBackdoor != nullptr; }
