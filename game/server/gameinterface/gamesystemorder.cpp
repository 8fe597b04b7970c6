// The order in which the library constructs its automatic game systems.
// The registry hands them over newest first, plain systems before
// per-frame ones, so this order fixes the order of every hook loop.
#include "gameinterface/gameinterface_local.h"

#include <iterator>

namespace {

const char *const kAutoGameSystemOrder[] = {
    "CAI_SystemHook",
    "CNPCEventResponseSystem",
    "CDefaultResponseSystem",
    "CResponseQueueManager",
    "CCleanupDefaultRelationShips",
    "CCombatCharVisCache",
    "CWeaponList",
    "CModelSoundsCacheSaver",
    "CModelPrecacheSystem",
    "CFlexSceneFileManager",
    "CDirtySpatialPartitionEntityList",
    "ColorCorrectionSystem",
    "CCommentarySystem",
    "CVisibilityMonitor",
    "CDecalEmitterSystem",
    "CEntityListSystem",
    "TonemapSystem",
    "FogSystem",
    "CGameTimescale",
    "CGameStats",
    "CGlobalEventLog",
    "CGlobalState",
    "CRemarkableEntityList",
    "CMemoryLog",
    "CAnchorList",
    "CDataObjectAccessSystem",
    "CLagCompensationManager",
    "CPlayerVoiceListener",
    "CDevShotSystem",
    "CPointTemplatePrecacher",
    "PostProcessSystem",
    "CBreakModelsPrecached",
    "CPropData",
    "CRagdollLRURetirement",
    "CScenePrecacheSystem",
    "CSoundControllerImp",
    "CSoundscapeSystem",
    "CTemplatesHook",
    "CPrecacheOtherList",
    "CCheckClient",
    "CScriptVMGameSystem",
    "CActBusyAnimData",
    "CToolFrameworkServer",
};

} // namespace

const char *const *AutoGameSystemOrder(int &count) {
  count = int(std::size(kAutoGameSystemOrder));
  return kAutoGameSystemOrder;
}
