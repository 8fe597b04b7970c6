// logic_auto: fires its outputs once, 0.2 s after the level activates: one
// for the way the map was loaded, then OnMapSpawn. A global state name, when
// given, gates the firing: unless that state is on, nothing fires, ever.
#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"
#include "gameinterface/gameinterface.h"
#include "strings/globalstate.h"
#include "util/util.h"

#include "globalvars.h"

namespace {

constexpr int SF_AUTO_FIREONCE = 0x01;

class CLogicAuto : public CBaseEntity {
public:
  DECLARE_CLASS(CLogicAuto, CBaseEntity);
  DECLARE_DATADESC();

  void Activate() override {
    BaseClass::Activate();
    m_pfnThink = static_cast<BASEPTR>(&CLogicAuto::AutoThink);
    SetNextThink(gpGlobals->curtime + 0.2f);
  }
  int ObjectCaps() override { return BaseClass::ObjectCaps() & ~FCAP_DONT_SAVE; }

  void AutoThink() {
    if (m_globalstate != NULL_STRING &&
        GlobalEntity_GetState(GlobalEntity_GetIndex(STRING(m_globalstate))) != GLOBAL_ON)
      return;
    switch (gpGlobals->eLoadType) {
    case MapLoad_NewGame:
      m_OnNewGame.FireOutput(nullptr, this);
      break;
    case MapLoad_LoadGame:
      m_OnLoadGame.FireOutput(nullptr, this);
      break;
    case MapLoad_Transition:
      m_OnMapTransition.FireOutput(nullptr, this);
      break;
    case MapLoad_Background:
      m_OnBackgroundMap.FireOutput(nullptr, this);
      break;
    }
    m_OnMapSpawn.FireOutput(nullptr, this);
    // Multiplayer outputs come with the game rules: without them the game
    // is not multiplayer.
    if (HasSpawnFlags(SF_AUTO_FIREONCE))
      UTIL_Remove(this);
  }

  string_t m_globalstate;
  COutputEvent m_OnMapSpawn;
  COutputEvent m_OnNewGame;
  COutputEvent m_OnLoadGame;
  COutputEvent m_OnMapTransition;
  COutputEvent m_OnBackgroundMap;
  COutputEvent m_OnMultiNewMap;
  COutputEvent m_OnMultiNewRound;
};

} // namespace

LINK_ENTITY_TO_CLASS(logic_auto, CLogicAuto);

BEGIN_DATADESC(CLogicAuto)
DEFINE_KEYFIELD(m_globalstate, FIELD_STRING, "globalstate"), DEFINE_OUTPUT(m_OnMapSpawn, "OnMapSpawn"),
    DEFINE_OUTPUT(m_OnNewGame, "OnNewGame"), DEFINE_OUTPUT(m_OnLoadGame, "OnLoadGame"),
    DEFINE_OUTPUT(m_OnMapTransition, "OnMapTransition"), DEFINE_OUTPUT(m_OnBackgroundMap, "OnBackgroundMap"),
    DEFINE_OUTPUT(m_OnMultiNewMap, "OnMultiNewMap"), DEFINE_OUTPUT(m_OnMultiNewRound, "OnMultiNewRound"),
    DEFINE_FUNCTION(AutoThink), END_DATADESC()
