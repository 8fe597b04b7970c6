// The entity, client and tag interfaces the engine binds with the game one:
// the engine's questions about edicts and which entities each client
// receives, a client's arrival, commands, settings, view and departure, and
// the server's tags. A client's player, the game rules and the product's
// steps are asked where they exist; without them a client is let in and
// its console commands change nothing. Movement commands are read whole and
// queued on the client's player.
#include "iservergamedll.h"

#include "areaportals/areaportal.h"
#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "checktransmitinfo.h"
#include "clientcommands/clientcommand.h"
#include "eiface.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "gamerules/gamerules.h"
#include "globalvars.h"
#include "icvar.h"
#include "player/player.h"
#include "product/client.h"
#include "seams/library_systems_seam.h"
#include "seams/mdlcache_lock.h"
#include "touch/touchlink.h"
#include "usercmd/usercmd.h"
#include "util/util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The largest number of players a server may be started with.
constexpr int MAX_PLAYERS = 33;
// More commands in one movement message than a client ever sends.
constexpr int MAX_USERCMDS_PER_MESSAGE = 62;

ClientPutInServerOverrideFn s_pClientPutInServerOverride = nullptr;

// Portal states go to the engine in batches of this many.
constexpr int PORTAL_STATE_BATCH = 512;
// Split-screen guests whose eyes also look through the area portals.
constexpr int MAX_SPLITSCREEN_VIEWS = 3;

// Asks every area portal whether the client's views see through it and
// tells the engine, a full batch at a time and once more at the end. The
// client's own portal bits count a portal of version 0 as open always.
void SendAreaPortalStates(CBasePlayer *pPlayer, const Vector *pOrigins, int nOrigins, float fovScale) {
  unsigned char portalBits[MAX_AREA_PORTAL_STATE_BYTES] = {};
  int numbers[PORTAL_STATE_BATCH];
  int open[PORTAL_STATE_BATCH];
  int nBatched = 0;
  for (CFuncAreaPortalBase *pPortal : AreaPortalList()) {
    bool bIsOpenOnClient = true;
    numbers[nBatched] = pPortal->m_portalNumber;
    open[nBatched] = pPortal->UpdateVisibility(pOrigins, nOrigins, fovScale, bIsOpenOnClient) ? 1 : 0;
    if (++nBatched == PORTAL_STATE_BATCH) {
      engine->SetAreaPortalStates(numbers, open, nBatched);
      nBatched = 0;
    }
    if (pPortal->m_iPortalVersion == 0)
      bIsOpenOnClient = true;
    // A portal without a number has no bit.
    if (!bIsOpenOnClient || pPortal->m_portalNumber < 0)
      continue;
    if (pPortal->m_portalNumber >= MAX_AREA_PORTAL_STATE_BYTES * 8)
      Error("ClientSetupVisibility: portal number (%d) too large", pPortal->m_portalNumber);
    portalBits[pPortal->m_portalNumber >> 3] |= uint8(1u << (pPortal->m_portalNumber & 7));
  }
  engine->SetAreaPortalStates(numbers, open, nBatched);
  if (pPlayer)
    pPlayer->UpdateAreaBits(portalBits);
}

CBasePlayer *PlayerOfEdict(edict_t *pEdict) { return ToBasePlayer(CBaseEntity::Instance(pEdict)); }

ConVar sv_force_transmit_ents("sv_force_transmit_ents", "0", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                              "Will transmit all entities to client, regardless of PVS conditions (will "
                              "still skip based on transmit flags, however).");

// Marks an always-sent edict and its network parents for the client.
void MarkAlwaysWithParents(CCheckTransmitInfo *pInfo, int index, CBaseEntity *pEnt) {
  CServerNetworkProperty *pNet = pEnt ? pEnt->NetworkProp() : nullptr;
  for (;;) {
    pInfo->m_pTransmitEdict->Set(index);
    if (pInfo->m_pTransmitAlways)
      pInfo->m_pTransmitAlways->Set(index);
    pNet = pNet ? pNet->GetNetworkParent() : nullptr;
    if (!pNet || pNet->entindex() < 0)
      return;
    index = pNet->entindex();
  }
}

// An entity under the visibility check that the client does not see goes
// with the first of its parents that decides: one already sent, always
// sent or seen makes it sent always; a parent never sent, or asked in full
// and not always sent, leaves it out.
void CheckParents(CCheckTransmitInfo *pInfo, CBaseEntity *pEnt) {
  for (CServerNetworkProperty *pParent = pEnt->NetworkProp()->GetNetworkParent(); pParent;
       pParent = pParent->GetNetworkParent()) {
    edict_t *pParentEdict = pParent->edict();
    const int parentIndex = pParent->entindex();
    if (!pParentEdict || parentIndex < 0)
      return;
    const int flags = pParentEdict->m_fStateFlags;
    if (pInfo->m_pTransmitEdict->IsBitSet(parentIndex) || (flags & FL_EDICT_ALWAYS)) {
      pEnt->SetTransmit(pInfo, true);
      return;
    }
    if (flags & FL_EDICT_DONTSEND)
      return;
    if (flags & FL_EDICT_PVSCHECK) {
      pParent->RecomputePVSInformation();
      if (pParent->IsInPVS(pInfo->m_pClientEnt, pInfo->m_PVS, pInfo->m_nPVSSize)) {
        pEnt->SetTransmit(pInfo, true);
        return;
      }
      continue;
    }
    CBaseEntity *pParentEnt = pParent->GetBaseEntity();
    if (pParentEnt->ShouldTransmit(pInfo) & FL_EDICT_ALWAYS) {
      pParentEnt->SetTransmit(pInfo, true);
      pEnt->SetTransmit(pInfo, true);
    }
    return;
  }
}

class CServerGameEnts final : public IServerGameEnts {
public:
  void MarkEntitiesAsTouching(edict_t *e1, edict_t *e2) override;
  // The entity lets go of the slot, which the engine then reuses, and is
  // removed at once.
  void FreeContainingEntity(edict_t *e) override {
    CBaseEntity *pEntity = EdictToBaseEntity(e);
    if (!pEntity)
      return;
    pEntity->NetworkProp()->DetachEdict();
    PhysicsRemoveTouchedList(pEntity);
    PhysicsRemoveGroundList(pEntity);
    UTIL_RemoveImmediate(pEntity);
  }
  edict_t *BaseEntityToEdict(CBaseEntity *pEnt) override { return pEnt ? pEnt->edict() : nullptr; }
  CBaseEntity *EdictToBaseEntity(edict_t *pEdict) override {
    return pEdict && pEdict->m_pUnk ? pEdict->m_pUnk->GetBaseEntity() : nullptr;
  }
  void CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pEdictIndices, int nEdicts) override;
  // The client's player is resolved; a full update needs nothing more here.
  void PrepareForFullUpdate(edict_t *pEdict) override { (void)PlayerOfEdict(pEdict ? pEdict : FirstClientEdict()); }

private:
  static edict_t *FirstClientEdict() { return gpGlobals && gpGlobals->pEdicts ? &gpGlobals->pEdicts[1] : nullptr; }
};

class CServerGameClients final : public IServerGameClients {
public:
  void GetPlayerLimits(int &nMinPlayers, int &nMaxPlayers, int &nDefaultMaxPlayers) const override {
    nMinPlayers = 1;
    nMaxPlayers = MAX_PLAYERS;
    nDefaultMaxPlayers = 1;
  }
  // Without rules every client is let in.
  bool ClientConnect(edict_t *pEntity, const char *pszName, const char *pszAddress, char *pReject,
                     int maxRejectLen) override {
    CGameRules *pRules = GameRules();
    return pRules ? pRules->ClientConnected(pEntity, pszName, pszAddress, pReject, maxRejectLen) : true;
  }
  void ClientActive(edict_t *pEntity, bool bLoadGame) override;
  void ClientFullyConnect(edict_t *) override {}
  void ClientDisconnect(edict_t *pEntity) override;
  void ClientPutInServer(edict_t *pEntity, const char *pPlayerName) override;
  void ClientCommand(edict_t *pEntity, const CCommand &args) override { ::ClientCommand(PlayerOfEdict(pEntity), args); }
  void SetCommandClient(int nIndex) override { UTIL_SetCommandClientIndex(nIndex + 1); }
  void ClientSettingsChanged(edict_t *pEntity) override;
  void ClientSetupVisibility(edict_t *pViewEntity, edict_t *pClient, unsigned char *pvs, int pvssize) override;
  float ProcessUsercmds(edict_t *pPlayer, bf_read *buf, int numCmds, int totalCmds, int droppedPackets,
                        bool bIgnore, bool bPaused) override;
  void PostClientMessagesSent() override { EntityList_PostClientMessagesSent(); }
  CPlayerState *GetPlayerState(edict_t *pPlayer) override {
    CBasePlayer *pBasePlayer = PlayerOfEdict(pPlayer);
    return pBasePlayer ? &pBasePlayer->pl : nullptr;
  }
  void ClientEarPosition(edict_t *pEntity, Vector *pEarOrigin) override {
    CBasePlayer *pPlayer = PlayerOfEdict(pEntity);
    if (pEarOrigin)
      *pEarOrigin = pPlayer ? pPlayer->EarPosition() : Vector(0, 0, 0);
  }
  int GetReplayDelay(edict_t *pPlayer, int &nEntity) override {
    CBasePlayer *pBasePlayer = PlayerOfEdict(pPlayer);
    return pBasePlayer ? pBasePlayer->GetReplayDelay(nEntity) : 0;
  }
  void GetBugReportInfo(char *buf, int buflen) override;
  void ClientVoice(edict_t *pEntity) override {
    if (CBasePlayer *pPlayer = PlayerOfEdict(pEntity))
      pPlayer->OnVoiceTransmit();
  }
  void ReservedTwoArguments(int, int) override {}
  int GetMaxSplitScreenPlayers() override { return 1; }
  int GetMaxHumanPlayers() override {
    CGameRules *pRules = GameRules();
    return pRules ? pRules->GetMaxHumanPlayers() : -1;
  }
  void ClientCommandKeyValues(edict_t *pEntity, KeyValues *pKeyValues) override;
};

class CServerGameTags final : public IServerGameTags {
public:
  void GetTaggedConVarList(KeyValues *pCvarTagList) override {
    if (pCvarTagList && GameRules())
      GameRules()->GetTaggedConVarList(pCvarTagList);
  }
};

} // namespace

void CServerGameEnts::CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pEdictIndices,
                                    int nEdicts) {
  // The recipient: the client's entity, the world when no client is named.
  CBaseEntity *pRecipient = CBaseEntity::Instance(pInfo->m_pClientEnt);
  if (!pRecipient || !gpGlobals || !gpGlobals->pEdicts || !pInfo->m_pTransmitEdict)
    return;
  CBasePlayer *pRecipientPlayer = ToBasePlayer(pRecipient);
  // A relay client (it keeps always-sent bits) receives everything it may.
  const bool bRelay = pInfo->m_pTransmitAlways != nullptr;
  MDLCACHE_CRITICAL_SECTION();
  for (int i = 0; i < nEdicts; ++i) {
    const int index = pEdictIndices[i];
    if (index >= gpGlobals->maxEntities)
      continue;
    edict_t *pEdict = &gpGlobals->pEdicts[index];
    const int flags = pEdict->m_fStateFlags;
    if ((flags & FL_EDICT_DONTSEND) || pInfo->m_pTransmitEdict->IsBitSet(index))
      continue;
    CBaseEntity *pEnt = EdictToBaseEntity(pEdict);
    if (flags & FL_EDICT_ALWAYS) {
      MarkAlwaysWithParents(pInfo, index, pEnt);
      continue;
    }
    if (!pEnt)
      continue;
    const int transmitFlags = flags & (FL_EDICT_ALWAYS | FL_EDICT_DONTSEND | FL_EDICT_PVSCHECK);
    const int state = transmitFlags ? transmitFlags : pEnt->ShouldTransmit(pInfo);
    if (state & FL_EDICT_ALWAYS) {
      pEnt->SetTransmit(pInfo, true);
      continue;
    }
    if (!(state & FL_EDICT_PVSCHECK))
      continue;
    // What stands in the recipient's 3D sky box is drawn whatever the view.
    if (pRecipientPlayer && pEnt->NetworkProp()->AreaNum() == pRecipientPlayer->m_skybox3d.area) {
      pEnt->SetTransmit(pInfo, true);
      continue;
    }
    if (bRelay || sv_force_transmit_ents.GetBool() ||
        pEnt->NetworkProp()->IsInPVS(pInfo->m_pClientEnt, pInfo->m_PVS, pInfo->m_nPVSSize)) {
      pEnt->SetTransmit(pInfo, false);
      continue;
    }
    CheckParents(pInfo, pEnt);
  }
}


void CServerGameEnts::MarkEntitiesAsTouching(edict_t *e1, edict_t *e2) {
  CBaseEntity *pEntity1 = EdictToBaseEntity(e1);
  CBaseEntity *pEntity2 = EdictToBaseEntity(e2);
  if (!pEntity1 || !pEntity2)
    return;
  pEntity1->CalcAbsolutePosition();
  pEntity2->CalcAbsolutePosition();
  trace_t trace;
  trace.Clear();
  trace.endPos = (pEntity1->GetAbsOrigin() + pEntity2->GetAbsOrigin()) * 0.5f;
  pEntity1->PhysicsMarkEntitiesAsTouching(pEntity2, trace);
}

void ClientPutInServerOverride(ClientPutInServerOverrideFn fn) { s_pClientPutInServerOverride = fn; }

void CServerGameClients::ClientActive(edict_t *pEntity, bool bLoadGame) {
  MDLCACHE_CRITICAL_SECTION();
  ::ClientActive(pEntity, bLoadGame);
  EndRestoreEntities();
  if (!bLoadGame) {
    for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle))
      if (CBaseEntity *pEnt = ToBaseEntity(pHandle))
        pEnt->PostClientActive();
  }
}

void CServerGameClients::ClientPutInServer(edict_t *pEntity, const char *pPlayerName) {
  if (s_pClientPutInServerOverride)
    s_pClientPutInServerOverride(pEntity, pPlayerName);
  else
    ::ClientPutInServer(pEntity, pPlayerName);
  CBasePlayer *pPlayer = PlayerOfEdict(pEntity);
  if (!pPlayer || !engine)
    return;
  // A guest of another client's machine rides along with that client's player.
  const int index = pPlayer->entindex();
  if (engine->IsSplitScreenPlayer(index))
    pPlayer->SetSplitScreenPlayer(PlayerOfEdict(engine->GetSplitScreenPlayerAttachToEdict(index)));
}

void CServerGameClients::ClientDisconnect(edict_t *pEntity) {
  CBasePlayer *pPlayer = PlayerOfEdict(pEntity);
  if (!pPlayer)
    return;
  if (!g_fGameOver) {
    pPlayer->SetNetworked(pPlayer->m_flMaxspeed, 0.0f);
    pPlayer->RemoveFlag(FL_AIMTARGET);
    pPlayer->AddFlag(FL_DONTTOUCH | FL_NOTARGET);
    pPlayer->CollisionProp()->AddSolidFlags(FSOLID_NOT_SOLID);
    if (CGameRules *pRules = GameRules())
      pRules->ClientDisconnected(pEntity);
  }
  PhysicsRemoveTouchedList(pPlayer);
  PhysicsRemoveGroundList(pPlayer);
  // What the player owned stays in the world without an owner.
  for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle)) {
    CBaseEntity *pEnt = ToBaseEntity(pHandle);
    if (pEnt && pEnt->GetOwnerEntity() == pPlayer)
      pEnt->SetOwnerEntity(nullptr);
  }
}

namespace {

// A server variable, looked up by name until it is found and then kept.
class CServerVarRef {
public:
  explicit CServerVarRef(const char *pName) : m_pName(pName) {}
  ConVar *Get() {
    if (!m_pVar && g_pCVar)
      m_pVar = g_pCVar->FindVar(m_pName);
    return m_pVar;
  }

private:
  const char *m_pName;
  ConVar *m_pVar = nullptr;
};

CServerVarRef s_MinUpdateRate("sv_minupdaterate");
CServerVarRef s_MaxUpdateRate("sv_maxupdaterate");
CServerVarRef s_MinInterpRatio("sv_client_min_interp_ratio");
CServerVarRef s_MaxInterpRatio("sv_client_max_interp_ratio");

const char *ClientVar(int index, const char *pName) {
  const char *pValue = engine ? engine->GetClientConVarValue(index, pName) : nullptr;
  return pValue ? pValue : "";
}

} // namespace

void CServerGameClients::ClientSettingsChanged(edict_t *pEntity) {
  CBasePlayer *pPlayer = PlayerOfEdict(pEntity);
  if (!pPlayer)
    return;
  const int index = pPlayer->entindex();

  int updateRate = atoi(ClientVar(index, "cl_updaterate"));
  ConVar *pMinRate = s_MinUpdateRate.Get();
  ConVar *pMaxRate = s_MaxUpdateRate.Get();
  if (pMinRate && pMaxRate)
    updateRate = std::clamp(updateRate, pMinRate->GetInt(), std::max(pMinRate->GetInt(), pMaxRate->GetInt()));
  pPlayer->m_nUpdateRate = updateRate;

  if (atoi(ClientVar(index, "cl_interpolate")) != 0) {
    float ratio = float(atof(ClientVar(index, "cl_interp_ratio")));
    if (ratio == 0.0f)
      ratio = 1.0f;
    ConVar *pMinRatio = s_MinInterpRatio.Get();
    ConVar *pMaxRatio = s_MaxInterpRatio.Get();
    if (pMinRatio && pMaxRatio && pMinRatio->GetFloat() != -1.0f)
      ratio = std::clamp(ratio, pMinRatio->GetFloat(), std::max(pMinRatio->GetFloat(), pMaxRatio->GetFloat()));
    const float interp = float(atof(ClientVar(index, "cl_interp")));
    // A client asking for no updates at all keeps its own interpolation
    // time rather than an infinite one.
    pPlayer->m_fLerpTime = updateRate > 0 ? std::max(interp, ratio / float(updateRate)) : interp;
  } else {
    pPlayer->m_fLerpTime = 0.0f;
  }

  const bool bPredict = atoi(ClientVar(index, "cl_predict")) != 0;
  pPlayer->m_bPredictionEnabled = bPredict;
  pPlayer->m_bPredictWeapons = bPredict && atoi(ClientVar(index, "cl_predictweapons")) != 0;
  pPlayer->m_bLagCompensation = bPredict && atoi(ClientVar(index, "cl_lagcompensation")) != 0;
  for (CHandle<CBasePlayer> &hLinked : pPlayer->GetLinkedPlayers()) {
    if (CBasePlayer *pLinked = hLinked.Get()) {
      pLinked->m_bPredictionEnabled = pPlayer->m_bPredictionEnabled;
      pLinked->m_bPredictWeapons = pPlayer->m_bPredictWeapons;
      pLinked->m_bLagCompensation = pPlayer->m_bLagCompensation;
    }
  }

  if (CGameRules *pRules = GameRules())
    pRules->ClientSettingsChanged(pPlayer);
}

void CServerGameClients::ClientSetupVisibility(edict_t *pViewEntity, edict_t *pClient, unsigned char *pvs,
                                               int pvssize) {
  if (!engine)
    return;
  engine->ResetPVS(pvs, pvssize);
  CBaseEntity *pView = CBaseEntity::Instance(pViewEntity);
  Vector origins[1 + MAX_SPLITSCREEN_VIEWS];
  int nOrigins = 1;
  origins[0] = pView ? pView->EyePosition() : Vector(0, 0, 0);
  if (pView)
    engine->AddOriginToPVS(origins[0]);
  float fovScale = 1.0f;
  CBasePlayer *pPlayer = PlayerOfEdict(pClient);
  if (pPlayer) {
    if (!pView)
      origins[0] = pPlayer->EyePosition();
    pPlayer->SetupVisibility(pView, pvs, pvssize);
    UTIL_UpdateNewlyVisibleSet(pClient, pvs, pvssize);
    for (const CHandle<CBasePlayer> &hLinked : pPlayer->GetLinkedPlayers()) {
      CBasePlayer *pLinked = hLinked.Get();
      if (pLinked && nOrigins < int(sizeof(origins) / sizeof(origins[0])))
        origins[nOrigins++] = pLinked->EyePosition();
    }
    fovScale = pPlayer->GetFOVScale();
  } else {
    Warning("ClientSetupVisibility: No entity for edict!\n");
  }
  SendAreaPortalStates(pPlayer, origins, nOrigins, fovScale);
}

float CServerGameClients::ProcessUsercmds(edict_t *pEdict, bf_read *buf, int numCmds, int totalCmds,
                                          int droppedPackets, bool bIgnore, bool bPaused) {
  CBasePlayer *pPlayer = PlayerOfEdict(pEdict);
  if (totalCmds > MAX_USERCMDS_PER_MESSAGE) {
    Msg("CBasePlayer::ProcessUsercmds: too many cmds %i sent for player %s\n", totalCmds,
        pPlayer ? pPlayer->GetPlayerName() : "unknown");
    if (buf)
      buf->SetOverflowFlag();
    return 0.0f;
  }
  if (!buf)
    return 0.0f;
  totalCmds = std::max(totalCmds, 0);
  // Oldest first on the wire, each against the one before it; stored
  // newest first. The caller checks the reader's overflow flag.
  CUserCmd cmds[MAX_USERCMDS_PER_MESSAGE + 2];
  const CUserCmd nullCmd;
  const CUserCmd *from = &nullCmd;
  for (int i = totalCmds - 1; i >= 0; --i) {
    ReadUsercmd(buf, &cmds[i], from);
    from = &cmds[i];
  }
  if (bIgnore || !pPlayer)
    return 0.0f;
  MDLCACHE_CRITICAL_SECTION();
  pPlayer->ProcessUsercmds(cmds, std::clamp(numCmds, 0, totalCmds), totalCmds, droppedPackets, bPaused);
  return gpGlobals ? gpGlobals->interval_per_tick : 0.0f;
}

void CServerGameClients::GetBugReportInfo(char *buf, int buflen) {
  if (!buf || buflen <= 0 || !gpGlobals || gpGlobals->maxClients != 1)
    return;
  CBasePlayer *pPlayer = UTIL_PlayerByIndex(1);
  CBaseEntity *pPicked = pPlayer ? pPlayer->FindPickerEntity() : nullptr;
  if (!pPicked)
    return;
  const size_t used = strnlen(buf, size_t(buflen));
  if (used + 1 >= size_t(buflen))
    return;
  Q_snprintf(buf + used, int(size_t(buflen) - used), "Picker %i/%s - ent %s model %s\n",
             std::max(pPicked->entindex(), 0), pPicked->GetClassname(), STRING(pPicked->GetEntityName()),
             STRING(pPicked->GetModelName()));
}

void CServerGameClients::ClientCommandKeyValues(edict_t *pEntity, KeyValues *pKeyValues) {
  if (CGameRules *pRules = GameRules())
    pRules->ClientCommandKeyValues(pEntity, pKeyValues);
  if (pKeyValues && Q_stricmp(pKeyValues->GetName(), "OnPlayerAward") == 0)
    UTIL_SendKeyValuesCommand(pKeyValues->MakeCopy(), nullptr);
}

EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameTags, IServerGameTags, INTERFACEVERSION_SERVERGAMETAGS);
