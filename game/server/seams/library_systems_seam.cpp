// Stand-ins for the systems the library's entry drives before their owners
// land (see library_systems_seam.h): named game systems with empty hooks,
// and functions that do nothing or give the answer of an empty level.
#include "seams/library_systems_seam.h"

#include "gamesystems/igamesystem.h"

namespace {

CBaseGameSystem s_Physics("CPhysicsHook");
CBaseGameSystem s_PrecacheRegister("CPrecacheRegister");
CBaseGameSystemPerFrame s_PostFrameNavigation("CPostFrameNavigationHook");
CBaseGameSystemPerFrame s_EventLog("CEventLog");
CBaseGameSystemPerFrame s_Director("CGVTVDirector");
CBaseGameSystem s_SoundEmitter("CSoundEmitterSystem");

} // namespace

IGameSystem *PhysicsGameSystem() { return &s_Physics; }
IGameSystem *PrecacheRegisterSystem() { return &s_PrecacheRegister; }
IGameSystem *PostFrameNavigationSystem() { return &s_PostFrameNavigation; }
IGameSystem *GameEventLogSystem() { return &s_EventLog; }
IGameSystem *GVTVDirectorSystem() { return &s_Director; }
IGameSystem *SoundEmitterGameSystem() { return &s_SoundEmitter; }

bool ParticleSystemMgr_Init(bool) { return true; }
void ParseParticleEffects() {}
bool ParticleSystemMgr_ReadParticleDefinitions(const void *, int, bool, bool) { return false; }

bool ModelSoundsCache_Init() { return true; }
void ModelSoundsCache_SaveIfChanged() {}

bool ConnectServerMGui() { return true; }
void FlushServerMGui() {}
bool ServerMGuiPanelReady() { return false; }

void SaveRestoreBlockSet_AddDefaultHandlers() {}
void SaveRestoreBlockSet_RemoveDefaultHandlers() {}

void NavMesh_Create() {}
void NavMesh_Delete() {}
void NavMesh_Update() {}
void NavMesh_Load() {}
void NavMesh_Reset() {}

void GameStatsUploader_InitConnection() {}
void GameStatsUploader_UpdateConnection() {}

void UpdateAllClientData() {}
void GameRules_LevelInitPostEntity() {}
void GameRules_EndGameFrame() {}
void BeginGameFrame() {}
void AITalkSemaphores_Release() {}
bool IsSimulatingOnAlternateTicks() { return false; }
