// The game server's tick (see sv_frame.h).
#include "sv_frame.h"

#include "server.h"
#include "sv_plugin.h"
#include "sv_cvars.h"

#include "basis1/convar.h"
#include "client/client.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/sys.h"
#include "icvar.h"
#include "iservergamedll.h"
#include "net/net.h"
#include "networktables/networkstringtablecontainer.h"
#include "debugoverlay/debugoverlay.h"
#include "render/r_devicestate.h"
#include "ui/enginemgui.h"
#include "vengineserver_neighbours.h"

#include <memory>

namespace {

// The send of a single-player game in threaded-server mode waits for the
// client's frame.
struct DeferredSend {
  bool bSimulating;
};
std::unique_ptr<DeferredSend> s_pDeferredSend;

bool s_bForceSend = false;

void SetStringTablesTick(int tick) {
  if (networkStringTableContainerServer)
    networkStringTableContainerServer->SetTick(tick);
}

void LockStringTables(bool bLock) {
  if (networkStringTableContainerServer)
    networkStringTableContainerServer->Lock(bLock);
}

// The server library's variable: looked up each tick, as the library may
// register it after the engine started.
bool NoClipDuringPause() {
  const ConVar *pVar = g_pCVar ? g_pCVar->FindVar("sv_noclipduringpause") : nullptr;
  return pVar && pVar->GetInt() != 0;
}

bool LocalClientFullySignedOn() { return GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL; }

} // namespace

void SV_ForceSendDuringPause() { s_bForceSend = true; }

bool SV_ShouldSimulate() {
  if (sv.IsPaused())
    return false;
  if (sv.GetMaxClients() > 1)
    return true;
  if (RenderDeviceReleased())
    return false;
  if (!LocalClientFullySignedOn())
    return true;
  if (EngineMGui()->IsConsoleVisible())
    return false;
  if (EngineMGui_ShouldPause())
    return false;
  return true;
}

void SV_RunServerThink(bool bSimulating) {
  if (sv.IsDedicated()) {
    sv.CheckReservationTimeout();
    if (sv.IsHibernating()) {
      // An empty dedicated server waits for packets instead of spinning.
      NET_Sleep(sv_hibernate_ms.GetInt());
      return;
    }
  }
  g_ServerGlobals.tickcount = sv.GetTick();
  g_ServerGlobals.curtime = sv.GetTime();
  g_ServerGlobals.frametime = bSimulating ? sv.GetTickInterval() : 0.0f;
  const bool bLibrarySimulating = bSimulating && (sv.GetMaxClients() > 1 || LocalClientFullySignedOn());
  CDebugOverlay::PurgeServerOverlays();
  g_pServerPluginHandler->GameFrame(bLibrarySimulating);
}

void SV_SendClientMessagesStep(bool bSimulating) {
  if (serverGameDLL)
    serverGameDLL->PreClientUpdate(bSimulating);
  const bool bForce = s_bForceSend;
  s_bForceSend = false;
  sv.SendClientMessages(bSimulating || bForce);
  SetStringTablesTick(sv.GetTick() + 1);
}

void SV_RunDeferredSend() {
  if (!s_pDeferredSend)
    return;
  const std::unique_ptr<DeferredSend> pSend = std::move(s_pDeferredSend);
  SV_SendClientMessagesStep(pSend->bSimulating);
}

void SV_Frame(bool bFinalTick) {
  if (bFinalTick && serverGameDLL)
    serverGameDLL->Think(true);
  if (sv.GetState() < ss_active || !Host_SingleStepAllowsTick()) {
    NET_ProcessSocket(sv.m_Socket, &sv);
    return;
  }
  g_ServerGlobals.frametime = sv.GetTickInterval();
  const bool bSimulating = SV_ShouldSimulate();
  const bool bPauseNoClip = NoClipDuringPause();

  LockStringTables(false);
  sv.RunFrame();
  if (sv.GetClientCount() > 0) {
    if (serverGameDLL && !serverGameDLL->IsRestoring() && (bSimulating || bPauseNoClip)) {
      ++sv.m_nTickCount;
      SetStringTablesTick(sv.GetTick());
    }
    SV_RunServerThink(bSimulating);
  } else if (sv.IsMultiplayer()) {
    SV_RunServerThink(false);
  }

  if (bFinalTick) {
    if (threadedServerMode && sv.GetMaxClients() == 1)
      s_pDeferredSend = std::make_unique<DeferredSend>(DeferredSend{bSimulating});
    else
      SV_SendClientMessagesStep(bSimulating);
  }
  LockStringTables(true);
}
