// The entity and client interfaces the engine binds with the game one: the
// engine's questions about edicts and which entities each client receives.
// Until the game has players, a client is let in and its commands change
// nothing.
#include "iservergamedll.h"

#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "checktransmitinfo.h"
#include "entity/baseentity.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "seams/library_systems_seam.h"
#include "seams/mdlcache_lock.h"
#include "util/util.h"

namespace {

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
  // Touch links are not kept yet: nothing to record.
  void MarkEntitiesAsTouching(edict_t *, edict_t *) override {}
  // The entity lets go of the slot, which the engine then reuses, and is
  // removed.
  void FreeContainingEntity(edict_t *e) override {
    CBaseEntity *pEntity = EdictToBaseEntity(e);
    if (!pEntity)
      return;
    pEntity->NetworkProp()->DetachEdict();
    UTIL_Remove(pEntity);
  }
  edict_t *BaseEntityToEdict(CBaseEntity *pEnt) override { return pEnt ? pEnt->edict() : nullptr; }
  CBaseEntity *EdictToBaseEntity(edict_t *pEdict) override {
    return pEdict && pEdict->m_pUnk ? pEdict->m_pUnk->GetBaseEntity() : nullptr;
  }
  void CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pEdictIndices, int nEdicts) override;
  void PrepareForFullUpdate(edict_t *) override {}
};

class CServerGameClients final : public IServerGameClients {
public:
  // A single-player game.
  void GetPlayerLimits(int &nMinPlayers, int &nMaxPlayers, int &nDefaultMaxPlayers) const override {
    nMinPlayers = 1;
    nMaxPlayers = 1;
    nDefaultMaxPlayers = 1;
  }
  bool ClientConnect(edict_t *, const char *, const char *, char *, int) override { return true; }
  void ClientActive(edict_t *, bool) override {}
  void ClientFullyConnect(edict_t *) override {}
  void ClientDisconnect(edict_t *) override {}
  void ClientPutInServer(edict_t *, const char *) override {}
  void ClientCommand(edict_t *, const CCommand &) override {}
  void SetCommandClient(int) override {}
  void ClientSettingsChanged(edict_t *) override {}
  // No movement format yet: the commands are skipped whole.
  float ProcessUsercmds(edict_t *, bf_read *buf, int, int, int, bool, bool) override {
    if (buf && buf->GetNumBitsLeft() > 0)
      buf->Seek(buf->GetNumBitsRead() + buf->GetNumBitsLeft());
    return 0.0f;
  }
  void ClientSetupVisibility(edict_t *, edict_t *, unsigned char *, int) override {}
  void ClientVoice(edict_t *) override {}
  void ClientCommandKeyValues(edict_t *, KeyValues *) override {}
  CPlayerState *GetPlayerState(edict_t *) override { return nullptr; }
  int GetReplayDelay(edict_t *, int &nEntity) override {
    nEntity = 0;
    return 0;
  }
  void PostClientMessagesSent() override {}
};

} // namespace

void CServerGameEnts::CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pEdictIndices,
                                    int nEdicts) {
  // The recipient: the client's entity, the world when no client is named.
  CBaseEntity *pRecipient = CBaseEntity::Instance(pInfo->m_pClientEnt);
  if (!pRecipient || !gpGlobals || !gpGlobals->pEdicts || !pInfo->m_pTransmitEdict)
    return;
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
    // The 3D sky box's area comes with the sky camera.
    if (bRelay || sv_force_transmit_ents.GetBool() ||
        pEnt->NetworkProp()->IsInPVS(pInfo->m_pClientEnt, pInfo->m_PVS, pInfo->m_nPVSSize)) {
      pEnt->SetTransmit(pInfo, false);
      continue;
    }
    CheckParents(pInfo, pEnt);
  }
}

EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
