// Stand-ins for the parts of this library and of outside modules that the
// library's entry drives but that are not built yet. Each line names its
// owner; each goes when its owner lands.
#pragma once

class IGameSystem;
class IHandleEntity;

// Game systems that start-up adds by hand, in its order; named empty
// systems until their owners land.
IGameSystem *PhysicsGameSystem();          // server physics integration
IGameSystem *PrecacheRegisterSystem();     // server infrastructure: precache register
IGameSystem *PostFrameNavigationSystem();  // NPC AI core: post-frame navigation hook
IGameSystem *GameEventLogSystem();         // event logs
IGameSystem *GVTVDirectorSystem();         // broadcast director
IGameSystem *SoundEmitterGameSystem();     // server sound: the sound emitter system

// Particle system manager (particle system core) and the particle files
// (effect entities).
bool ParticleSystemMgr_Init(bool bPrecacheParticles);
void ParseParticleEffects();
// Reads particle definitions from a byte buffer (read-only), precaching
// them when asked; false when the data holds none.
bool ParticleSystemMgr_ReadParticleDefinitions(const void *pData, int nLength, bool bPrecache, bool bDecommit);

// Model-sounds cache (entity core, not built yet).
bool ModelSoundsCache_Init();
void ModelSoundsCache_SaveIfChanged();

// Server infrastructure and registrations.
bool ConnectServerMGui();
void FlushServerMGui();
bool ServerMGuiPanelReady();
// The save-file block set.
void SaveRestoreBlockSet_AddDefaultHandlers();
void SaveRestoreBlockSet_RemoveDefaultHandlers();

// Navigation mesh.
void NavMesh_Create();
void NavMesh_Delete();
void NavMesh_Update();
void NavMesh_Load();
void NavMesh_Reset();

// The engine's game-stats uploader.
void GameStatsUploader_InitConnection();
void GameStatsUploader_UpdateConnection();

// Players: update every client's data.
void UpdateAllClientData();
// Game rules and the product's hooks; nothing while there are no rules.
void GameRules_LevelInitPostEntity();
void GameRules_EndGameFrame();
void BeginGameFrame();
// Talk semaphores of the speech system.
void AITalkSemaphores_Release();
// Whether alternate ticks are on (single player and "sv_alternateticks").
bool IsSimulatingOnAlternateTicks();
