// Hibernation: an empty dedicated server drops its bots and sleeps between
// frames instead of simulating; "sv_shutdown" ends the process at the next
// entry into hibernation.
#include "server.h"

#include "sv_cvarcallbacks.h"
#include "sv_cvars.h"
#include "sv_gamedll.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "host/engine.h"
#include "host/host_state.h"
#include "iservergamedll.h"
#include "host/sys.h"

namespace {

bool s_bShutdownRequested = false;

void SvShutdown_f(const CCommand &) {
  s_bShutdownRequested = true;
  if (sv.IsHibernating()) {
    Warning("Server is hibernating. Shutting down right now\n");
    HostState_Shutdown();
  }
}

ConCommand s_sv_shutdown("sv_shutdown", SvShutdown_f, "Sets the server to shutdown when all games have completed",
                         FCVAR_CHEAT);

bool HasHumanClient() {
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    if (pClient->IsConnected() && (pClient->IsSplitScreenUser() || !pClient->IsFakeClient()))
      return true;
  }
  return false;
}

} // namespace

void CGameServer::CheckHibernation() {
  if (!IsDedicated())
    return;
  const bool bHuman = HasHumanClient();
  if (bHuman) {
    m_flTimeLastClientLeft = -1.0;
  } else if (HasReservation()) {
    const double now = Engine_Time();
    if (m_flTimeLastClientLeft == -1.0)
      m_flTimeLastClientLeft = now;
    if (now - m_flTimeLastClientLeft > sv_hibernate_postgame_delay.GetFloat() &&
        (m_flReservationExpiryTime <= 0.0 || now > m_flReservationExpiryTime)) {
      SetReservationCookie(0, "reserved(%s), clients(%s), reservationexpires(%.2f)", "yes", "no",
                           m_flReservationExpiryTime);
    }
  }
  SetHibernating(sv_hibernate_when_empty.GetBool() && !HasReservation() && !bHuman);
}

void CGameServer::SetHibernating(bool bHibernating) {
  if (m_bHibernating == bHibernating)
    return;
  m_bHibernating = bHibernating;
  Msg(bHibernating ? "Server is hibernating\n" : "Server waking up from hibernation\n");
  if (bHibernating) {
    for (int i = 0; i < GetClientCount(); ++i) {
      CBaseClient *pClient = GetClient(i);
      if (pClient->IsConnected() && pClient->IsFakeClient() && !pClient->IsSplitScreenUser())
        pClient->Disconnect("Punting bot, server is hibernating");
    }
    if (s_bShutdownRequested) {
      Warning("Server shutting down because sv_shutdown was done and a game has ended.\n");
      HostState_Shutdown();
    }
    ExecGameTypeCfg(m_szMapName);
    SetReservationCookie(0, "SetHibernating(true)");
    m_flReservationExpiryTime = 0.0;
  }
  RebuildTagStrings();
  if (serverGameDLL)
    serverGameDLL->SetServerHibernation(bHibernating);
}

void CGameServer::ExecGameTypeCfg(const char *pMapName) {
  KeyValues *pSettings = new KeyValues("::ExecGameTypeCfg");
  pSettings->SetString("map/mapname", pMapName ? pMapName : "");
  SV_GameDLLApplyGameSettings(pSettings);
  const int nSlots = pSettings->GetInt("members/numSlots", -1);
  if (nSlots >= 0)
    SetMaxClients(nSlots);
  pSettings->deleteThis();
}

void SV_HibernateWhenEmptyChanged(IConVar *, const char *, float) { sv.CheckHibernation(); }

void SV_TvEnableChanged(IConVar *pConVar, const char *, float) {
  if (ConVarRef(pConVar).GetBool())
    sv.InitMaxClients();
}
