// Reading the client socket each client tick, after the base client's
// clock moved on by the tick.
#include "client/cl_frame.h"
#include "client/demo.h"

#include "client/cl_dll.h"
#include "client/cl_events.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/host_systems.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "globalvars.h"
#include "ui/enginemgui.h"

ConVar cl_ignorepackets("cl_ignorepackets", "0", FCVAR_CHEAT,
                        "Force client to ignore packets (for debugging).");
ConVar net_earliertempents("net_earliertempents", "1", FCVAR_CHEAT);

void CL_AdvanceClientTick() {
  CClientState &client = GetBaseLocalClient();
  client.m_nPrevClientTick = client.m_nClientTick;
  if (!client.IsPaused()) {
    ++client.m_nClientTick;
    if (!client.m_ClockDriftMgr.IsCorrectionEnabled())
      client.m_nServerTick = client.m_nClientTick;
  }
  // The client library reads the clock from its global variables.
  g_ClientGlobals.tickcount = client.m_nClientTick;
  g_ClientGlobals.curtime = client.GetTime();
  g_ClientGlobals.frametime = client.GetFrameTime();
}

void CL_ReadPackets(bool bFinalTick) {
  CSplitScreen &splitScreen = SplitScreen();
  splitScreen.SetActiveSplitScreenPlayerSlot(0);
  splitScreen.SetLocalPlayerIsResolvable(__FILE__, __LINE__, false);
  if (!Host_SingleStepAllowsTick())
    return;
  splitScreen.SetLocalPlayerIsResolvable(__FILE__, __LINE__, true);

  CClientState &client = GetBaseLocalClient();
  if (client.m_nSignonState == SIGNONSTATE_FULL && SCR_IsLoadingPlaqueUp())
    EngineMGui()->UpdateProgressBar(PROGRESS_DEFAULT);
  CL_AdvanceClientTick();

  const bool bPlayback = HostSystems().DemoIsPlayingBack();
  if (bPlayback) {
    if (client.m_NetChannel)
      client.m_NetChannel->ProcessPlayback();
  } else if (!cl_ignorepackets.GetInt()) {
    NET_ProcessSocket(NS_CLIENT, &client);
    if (net_earliertempents.GetBool())
      CL_FireQueuedEvents();
  }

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
