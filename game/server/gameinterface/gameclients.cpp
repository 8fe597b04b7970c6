// The entity and client interfaces the engine binds with the game one. Their
// operations come with the entity and client interfaces of the library.
#include "iservergamedll.h"

#include "entity/baseentity.h"
#include "seams/library_systems_seam.h"

namespace {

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
    UTIL_RemoveHandleEntity(pEntity);
  }
  edict_t *BaseEntityToEdict(CBaseEntity *pEnt) override { return pEnt ? pEnt->edict() : nullptr; }
  CBaseEntity *EdictToBaseEntity(edict_t *pEdict) override {
    return pEdict && pEdict->m_pUnk ? pEdict->m_pUnk->GetBaseEntity() : nullptr;
  }
  // Transmit rules come with the entity network state: nothing is marked.
  void CheckTransmit(CCheckTransmitInfo *, const unsigned short *, int) override {}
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
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
