// The game server object sv: its own part of the base server's life (init,
// clear, shutdown), the player slots and the class ids.
#include "server.h"
#include "sv_plugin.h"

#include "sv_client.h"
#include "sv_cvars.h"
#include "sv_edict.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "framesnapshot.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_neighbours.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "mathlib/mathlib.h"
#include "networkstringtabledefs.h"
#include "networktables/gameeventmanager.h"
#include "server_class.h"

#include <algorithm>

namespace {
// More server classes than this end the process: class ids travel in at
// most 9 bits.
constexpr int kMaxServerClasses = 512;
} // namespace

CGameServer sv;
CGlobalVars g_ServerGlobals;

CGameServer::CGameServer() { m_FullSendTables.SetDebugName("m_FullSendTables"); }

CGameServer::~CGameServer() {
  m_pStringTables = nullptr; // the engine's container, not ours
  SetupPureWhitelist(nullptr);
  m_PendingTempEntities.PurgeAndDeleteElements();
}

void CGameServer::SetMaxClients(int number) {
  m_nMaxClients = std::clamp(number, m_nMinClientsLimit, m_nMaxClientsLimit);
  if (tv_enable.GetBool())
    ConMsg("maxplayers set to %i (extra slot was added for QuarnTV)\n", m_nMaxClients);
  else
    ConMsg("maxplayers set to %i\n", m_nMaxClients);
  deathmatch.SetValue(m_nMaxClients > 1 ? 1 : 0);
}

void CGameServer::Init(bool isDedicated) {
  CBaseServer::Init(isDedicated);
  m_FullSendTables.SetDebugName("m_FullSendTables");
  m_bDLLInitialized = false;
  if (isDedicated)
    CheckHibernation();
}

void CGameServer::Clear() {
  m_pModelPrecacheTable = m_pSoundPrecacheTable = m_pGenericPrecacheTable = m_pDecalPrecacheTable = nullptr;
  m_pDownloadableFileTable = m_pServerQueryInfoTable = nullptr;
  m_bIsLevelMainMenuBackground = false;
  m_bRestorePending = false;
  host_state.SetWorldModel(nullptr);
  m_szStartspot[0] = 0;
  SV_FreeEdicts();
  g_ServerGlobals.maxEntities = 0;
  g_ServerGlobals.pEdicts = nullptr;
  if (serverGameDLL) {
    for (ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext)
      pClass->m_InstanceBaselineIndex = INVALID_STRING_INDEX;
  }
  m_PendingTempEntities.PurgeAndDeleteElements();
  // The server's string-table container is the engine's, attached at each
  // spawn: the base server must not free it.
  m_pStringTables = nullptr;
  CBaseServer::Clear();
}

void CGameServer::Shutdown() {
  m_bIsLevelMainMenuBackground = false;
  CBaseServer::Shutdown();
  framesnapshotmanager.LevelChanged();
  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent("server_shutdown")) {
    pEvent->SetString("reason", "quit");
    g_GameEventManager.FireEvent(pEvent);
  }
  SV_LogClose();
}

void CGameServer::DropClientEntity(CBaseClient *pClient) {
  edict_t *pEdict = static_cast<CGameClient *>(pClient)->GetEdict();
  if (!pEdict || !pClient->IsSpawned() || !IsActive())
    return;
  g_pServerPluginHandler->ClientDisconnect(pEdict);
  if (serverGameEnts)
    serverGameEnts->FreeContainingEntity(pEdict);
}

CBaseClient *CGameServer::CreateNewClient(int slot) {
  auto *pClient = new CGameClient(slot, this);
  const int nTrace = CommandLine()->ParmValue("-netspike", 0);
  if (nTrace > 0)
    pClient->SetNetspikeThreshold(nTrace);
  return pClient;
}

bool CGameServer::IsPausable() const {
  if (IsSinglePlayer())
    return true;
  if (developer.GetBool() && HasSingleHumanClient()) {
    if (!IsDedicated() && sv_pausable_dev.GetBool())
      return true;
    if (IsDedicated() && sv_pausable_dev_ds.GetBool())
      return true;
  }
  return sv_pausable.GetBool();
}

void CGameServer::InitMaxClients() {
  int nMin = 1;
  int nMax = ABSOLUTE_PLAYER_LIMIT;
  int nDefault = 1;
  if (serverGameClients)
    serverGameClients->GetPlayerLimits(nMin, nMax, nDefault);
  if (nMin < 1)
    Sys_Error("GetPlayerLimits:  min maxplayers must be >= 1 (%i)", nMin);
  if (nDefault < 1)
    Sys_Error("GetPlayerLimits:  default maxplayers must be >= 1 (%i)", nDefault);
  if (nMin > nMax || nDefault > nMax)
    Sys_Error("GetPlayerLimits:  min maxplayers %i > max %i", nMin, nMax);
  if (nMax > ABSOLUTE_PLAYER_LIMIT)
    Sys_Error("GetPlayerLimits:  max players limited to %i", ABSOLUTE_PLAYER_LIMIT);

  m_nMinClientsLimit = nMin;
  m_nMaxClientsLimit = nMax;
  int nWanted = CommandLine()->ParmValue("-maxplayers", -1);
  if (tv_enable.GetBool()) {
    ++nWanted;
    ++m_nMaxClientsLimit;
  }
  int nSlots;
  if (nWanted >= 1) {
    nSlots = std::min(nWanted, nMax);
    m_nMaxClientsLimit = std::max(m_nMinClientsLimit, nSlots);
  } else {
    nSlots = nDefault;
  }
  nSlots = std::clamp(nSlots, m_nMinClientsLimit, m_nMaxClientsLimit);
  SetMaxClients(nSlots);
}

void CGameServer::AssignClassIds() {
  int nClasses = 0;
  if (serverGameDLL) {
    for (ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext)
      ++nClasses;
  }
  if (nClasses > kMaxServerClasses)
    Sys_Error("CGameServer::AssignClassIds: too many server classes (%i, MAX = %i).\n", nClasses,
              kMaxServerClasses);
  m_nServerClasses = nClasses;
  m_nServerClassBits = nClasses > 0 ? FloorLog2(unsigned(nClasses)) + 1 : 0;
  const bool bSpike = CommandLine()->FindParm("-netspike") != 0;
  int nId = 0;
  if (serverGameDLL) {
    for (ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext) {
      pClass->m_ClassID = nId;
      if (bSpike)
        ConMsg("%d == '%s'\n", nId, pClass->GetName());
      ++nId;
    }
  }
}

void SV_Init(bool bDedicated) { sv.Init(bDedicated); }

void SV_Shutdown() { sv.Shutdown(); }

float SV_GetTime() { return sv.GetTime(); }

int SV_GetUDPPort() { return sv.GetUDPPort(); }

void SV_SetBackgroundLevel(bool bBackground) { sv.m_bIsLevelMainMenuBackground = bBackground; }

// The players stay connected over a level change and sign on again on the
// new map; bots go.
void SV_InactivateClientsForChangelevel() { sv.InactivateAllClients(); }

void SV_ExecGameTypeCfg(const char *pMapName) { sv.ExecGameTypeCfg(pMapName); }

void SV_FireServerShutdownEvent(const char *pEventName, const char *pReason) {
  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent(pEventName)) {
    pEvent->SetString("reason", pReason);
    g_GameEventManager.FireEvent(pEvent);
  }
}
