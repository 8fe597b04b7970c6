// Stand-ins for the library's automatic game systems whose owners are not
// built yet: each joins the registry under its name, with empty hooks, so
// that the registry's order is the library's whole order. Each line names
// its owner; each goes when its owner lands.
#include "gamesystems/igamesystem.h"

namespace {

// A system that answers its class name itself rather than passing one to
// the base.
template <typename Base> class CSelfNamed : public Base {
public:
  explicit CSelfNamed(const char *pClassName) : m_pClassName(pClassName) {}
  const char *Name() override { return m_pClassName; }

private:
  const char *m_pClassName;
};

CAutoGameSystem s_AISystemHook("CAI_SystemHook");                                  // NPC AI core
CAutoGameSystemPerFrame s_NPCEventResponseSystem("CNPCEventResponseSystem");       // scenes and speech
CAutoGameSystem s_DefaultResponseSystem("CDefaultResponseSystem");                 // scenes and speech
CAutoGameSystemPerFrame s_ResponseQueueManager("CResponseQueueManager");           // scenes and speech
CAutoGameSystem s_CleanupDefaultRelationships("CCleanupDefaultRelationShips");     // NPC AI core
CSelfNamed<CAutoGameSystemPerFrame> s_CombatCharVisCache("CCombatCharVisCache");   // combat characters
CAutoGameSystem s_WeaponList("CWeaponList");                                       // combat characters
CAutoGameSystem s_ModelSoundsCacheSaver("CModelSoundsCacheSaver");                 // entity core
CAutoGameSystem s_ModelPrecacheSystem("CModelPrecacheSystem");                     // entity core
CAutoGameSystem s_FlexSceneFileManager("CFlexSceneFileManager");                   // animation
CAutoGameSystem s_ColorCorrectionSystem("ColorCorrectionSystem");                  // effects
CAutoGameSystemPerFrame s_CommentarySystem("CCommentarySystem");                   // map entities
CAutoGameSystem s_DecalEmitterSystem("CDecalEmitterSystem");                       // effects
CAutoGameSystem s_TonemapSystem("TonemapSystem");                                  // effects
CAutoGameSystem s_FogSystem("FogSystem");                                          // effects
CAutoGameSystemPerFrame s_GameStats("CGameStats");                                 // game statistics
CSelfNamed<CAutoGameSystemPerFrame> s_GlobalEventLog("CGlobalEventLog");           // server interface
CAutoGameSystem s_RemarkableEntityList("CRemarkableEntityList");                   // map entities
CSelfNamed<CAutoGameSystemPerFrame> s_MemoryLog("CMemoryLog");                     // server interface
CAutoGameSystem s_AnchorList("CAnchorList");                                       // effects
CAutoGameSystemPerFrame s_LagCompensationManager("CLagCompensationManager");       // players
CSelfNamed<CAutoGameSystem> s_PlayerVoiceListener("CPlayerVoiceListener");         // players
CAutoGameSystemPerFrame s_DevShotSystem("CDevShotSystem");                         // server interface
CAutoGameSystem s_PointTemplatePrecacher("CPointTemplatePrecacher");               // map entities
CAutoGameSystem s_PostProcessSystem("PostProcessSystem");                          // effects
CAutoGameSystem s_BreakModelsPrecached("CBreakModelsPrecached");                   // props and ragdolls
CAutoGameSystem s_PropData("CPropData");                                           // props and ragdolls
CAutoGameSystemPerFrame s_RagdollLRURetirement("CRagdollLRURetirement");           // props and ragdolls
CAutoGameSystem s_ScenePrecacheSystem("CScenePrecacheSystem");                     // scenes and speech
CAutoGameSystemPerFrame s_SoundControllerImp("CSoundControllerImp");               // server sound
CAutoGameSystemPerFrame s_SoundscapeSystem("CSoundscapeSystem");                   // server sound
CAutoGameSystem s_TemplatesHook("CTemplatesHook");                                 // map entities
CAutoGameSystem s_ActBusyAnimData("CActBusyAnimData");                             // NPC behaviours
CSelfNamed<CAutoGameSystemPerFrame> s_ToolFrameworkServer("CToolFrameworkServer"); // tools link

} // namespace
