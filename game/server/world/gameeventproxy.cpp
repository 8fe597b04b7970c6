// "info_game_event_proxy": fires a named game event for the map, when told
// to or, with spawn flag 1, when a player first sees it within its range.
// The event names the player ("userid") and the proxy ("subject").
#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"
#include "entityio/variant_t.h"
#include "gameinterface/engineinterfaces.h"
#include "mapentities/visibilitymonitor.h"
#include "player/player.h"

#include "eiface.h"
#include "igameevents.h"

namespace {

constexpr int SF_GAME_EVENT_PROXY_AUTO_VISIBILITY = 0x1;

class CInfoGameEventProxy : public CBaseEntity {
public:
  DECLARE_CLASS(CInfoGameEventProxy, CBaseEntity);
  DECLARE_DATADESC();

  void Spawn() override {
    BaseClass::Spawn();
    if (HasSpawnFlags(SF_GAME_EVENT_PROXY_AUTO_VISIBILITY))
      VisibilityMonitor_AddEntity(this, m_flRange, &SeenByPlayer, &StillWatched);
  }

  // Fires once and stops watching; a callback without a proxy keeps the
  // watch.
  static bool SeenByPlayer(CBaseEntity *pVisibleEntity, CBasePlayer *pViewingPlayer) {
    auto *pProxy = dynamic_cast<CInfoGameEventProxy *>(pVisibleEntity);
    if (!pProxy)
      return true;
    pProxy->FireGameEvent(pViewingPlayer);
    return false;
  }

  static bool StillWatched(CBaseEntity *pEntity) {
    auto *pProxy = dynamic_cast<CInfoGameEventProxy *>(pEntity);
    return pProxy && !pProxy->m_bDisabled;
  }

  void InputGenerateGameEvent(inputdata_t &inputdata) { FireGameEvent(ToBasePlayer(inputdata.pActivator)); }
  void InputEnable(inputdata_t &) { m_bDisabled = false; }
  void InputDisable(inputdata_t &) { m_bDisabled = true; }

  string_t m_iszEventName;
  float m_flRange;
  bool m_bDisabled;

private:
  // An event the game does not declare is not created: nothing happens.
  void FireGameEvent(CBasePlayer *pPlayer) {
    if (!gameeventmanager)
      return;
    IGameEvent *pEvent = gameeventmanager->CreateEvent(STRING(m_iszEventName));
    if (!pEvent)
      return;
    if (pPlayer && engine)
      pEvent->SetInt("userid", engine->GetPlayerUserId(pPlayer->edict()));
    pEvent->SetInt("subject", entindex());
    gameeventmanager->FireEvent(pEvent);
  }
};

} // namespace

LINK_ENTITY_TO_CLASS(info_game_event_proxy, CInfoGameEventProxy);

BEGIN_DATADESC(CInfoGameEventProxy)
DEFINE_KEYFIELD(m_iszEventName, FIELD_STRING, "event_name"), DEFINE_KEYFIELD(m_flRange, FIELD_FLOAT, "range"),
    DEFINE_KEYFIELD(m_bDisabled, FIELD_BOOLEAN, "StartDisabled"),
    DEFINE_INPUTFUNC(FIELD_VOID, "GenerateGameEvent", InputGenerateGameEvent),
    DEFINE_INPUTFUNC(FIELD_VOID, "Enable", InputEnable),
    DEFINE_INPUTFUNC(FIELD_VOID, "Disable", InputDisable), END_DATADESC()
