// Reading the client socket each client tick.
#include "client/cl_frame.h"

#include "client/client.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_systems.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"

ConVar cl_ignorepackets("cl_ignorepackets", "0", FCVAR_CHEAT, "Force client to ignore packets (for debugging).");

void CL_ReadPackets(bool bFinalTick) {
  CClientState &client = GetBaseLocalClient();
  const bool bPlayback = HostSystems().DemoIsPlayingBack();
  // Demo playback feeds the channel itself once the demo player exists.
  if (!bPlayback && !cl_ignorepackets.GetInt())
    NET_ProcessSocket(NS_CLIENT, &client);

  if (!bFinalTick || bPlayback || client.m_nSignonState <= SIGNONSTATE_CHALLENGE || !client.m_NetChannel)
    return;
  const char *pReason = nullptr;
  if (client.m_NetChannel->IsTimedOut()) {
    ConMsg("\nServer connection timed out.\n");
    pReason = "Connection to server timed out.";
  } else if (client.m_NetChannel->IsRemoteDisconnected()) {
    ConMsg("\nServer shutting down\n");
    pReason = "Server shutting down";
  }
  if (!pReason)
    return;
  COM_ExplainDisconnection(false, "%s", pReason);
  Host_Disconnect(true);
}

void CL_Disconnect(bool bShowMainMenu) { GetBaseLocalClient().Disconnect(bShowMainMenu); }
