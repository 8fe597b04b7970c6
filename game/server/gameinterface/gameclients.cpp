// The entity and client interfaces the engine binds with the game one. Until
// the game has players, a client is let in and its commands change nothing.
#include "iservergamedll.h"

#include "basis1/bitbuf.h"
#include "entity/baseentity.h"
#include "seams/library_systems_seam.h"
#include "util/util.h"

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
    UTIL_Remove(pEntity);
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

EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
