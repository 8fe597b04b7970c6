// Finding players, their connection figures and key-value commands to them.
#include "util/util.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "player/player.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "eiface.h"
#include "globalvars.h"
#include "inetchannelinfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
int s_nCommandClientIndex = 0;

CBaseEntity *EntityOfEdict(const edict_t &edict) {
  if (edict.IsFree() || !edict.m_pUnk)
    return nullptr;
  return edict.m_pUnk->GetBaseEntity();
}
} // namespace

CBasePlayer *UTIL_PlayerByIndex(int playerIndex) {
  if (!gpGlobals || playerIndex <= 0 || playerIndex > gpGlobals->maxClients || !gpGlobals->pEdicts ||
      playerIndex >= gpGlobals->maxEntities)
    return nullptr;
  return ToBasePlayer(EntityOfEdict(gpGlobals->pEdicts[playerIndex]));
}

CBaseEntity *UTIL_EntityByIndex(int entityIndex) {
  // Callers pass valid indexes; one beyond the edict array is refused all
  // the same rather than read out of bounds.
  if (!gpGlobals || entityIndex <= 0 || !gpGlobals->pEdicts || entityIndex >= gpGlobals->maxEntities)
    return nullptr;
  return EntityOfEdict(gpGlobals->pEdicts[entityIndex]);
}

CBasePlayer *UTIL_PlayerByName(const char *pName) {
  if (!pName || !pName[0] || !gpGlobals)
    return nullptr;
  for (int i = 1; i <= gpGlobals->maxClients; ++i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(i);
    if (pPlayer && !pPlayer->IsDisconnected() && Q_stricmp(pPlayer->GetPlayerName(), pName) == 0)
      return pPlayer;
  }
  return nullptr;
}

CBasePlayer *UTIL_PlayerByUserId(int userID) {
  if (!gpGlobals)
    return nullptr;
  for (int i = 1; i <= gpGlobals->maxClients; ++i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(i);
    if (pPlayer && !pPlayer->IsDisconnected() && engine->GetPlayerUserId(pPlayer->edict()) == userID)
      return pPlayer;
  }
  return nullptr;
}

CBasePlayer *UTIL_GetLocalPlayer() {
  if (!gpGlobals || gpGlobals->maxClients != 1)
    return nullptr;
  return UTIL_PlayerByIndex(1);
}

CBasePlayer *UTIL_GetListenServerHost() {
  if (engine->IsDedicatedServer()) {
    Warning("UTIL_GetListenServerHost() called from a dedicated server or single-player game.\n");
    return nullptr;
  }
  return UTIL_PlayerByIndex(1);
}

int UTIL_GetCommandClientIndex() { return s_nCommandClientIndex; }
CBasePlayer *UTIL_GetCommandClient() { return UTIL_PlayerByIndex(s_nCommandClientIndex); }
void UTIL_SetCommandClientIndex(int clientIndex) { s_nCommandClientIndex = clientIndex; }

bool UTIL_IsCommandIssuedByServerAdmin() {
  const int issuer = UTIL_GetCommandClientIndex();
  if (engine->IsDedicatedServer() && issuer > 0)
    return false;
  return issuer < 2;
}

void UTIL_GetPlayerConnectionInfo(int playerIndex, int &ping, int &packetloss) {
  ping = 0;
  packetloss = 0;
  CBasePlayer *pPlayer = UTIL_PlayerByIndex(playerIndex);
  if (pPlayer && pPlayer->IsSplitScreenPlayer() && pPlayer->GetSplitScreenPlayerOwner()) {
    pPlayer = pPlayer->GetSplitScreenPlayerOwner();
    playerIndex = pPlayer->entindex();
  }
  INetChannelInfo *pNetInfo = engine->GetPlayerNetInfo(playerIndex);
  if (!pNetInfo || !pPlayer || pPlayer->IsFakeClient())
    return;

  const float latency = pNetInfo->GetAvgLatency(0);
  const char *pCmdRate = engine->GetClientConVarValue(playerIndex, "cl_cmdrate");
  int cmdRate = pCmdRate ? atoi(pCmdRate) : 0;
  if (cmdRate <= 0)
    cmdRate = 1;
  const float tick = gpGlobals->interval_per_tick;
  // The outgoing latency less the time a command waits to be sent and the
  // server's own tick.
  const float pingSeconds = latency - (0.5f / float(cmdRate) + tick) - 0.5f * tick;
  ping = std::clamp(int(pingSeconds * 1000.0f), 5, 1000);
  packetloss = std::clamp(int(pNetInfo->GetAvgLoss(1) * 100.0f), 0, 100);
}

void UTIL_SendKeyValuesCommand(KeyValues *pCommand, CBasePlayer *pPlayer) {
  if (!pCommand)
    return;
  if (pPlayer) {
    engine->ClientCommandKeyValues(pPlayer->edict(), pCommand->MakeCopy());
  } else {
    for (int i = 1; gpGlobals && i <= gpGlobals->maxClients; ++i)
      if (CBasePlayer *pEach = UTIL_PlayerByIndex(i))
        engine->ClientCommandKeyValues(pEach->edict(), pCommand->MakeCopy());
  }
  pCommand->deleteThis();
}

void UTIL_RecordAchievementEvent(const char *pName, CBasePlayer *pPlayer) {
  if (!pName)
    return;
  const bool bStat = strpbrk(pName, "@[(") != nullptr;
  auto *pCommand = new KeyValues(bStat ? "write_stats" : "write_awards");
  pCommand->SetInt(pName, 1);
  UTIL_SendKeyValuesCommand(pCommand, pPlayer);
}
