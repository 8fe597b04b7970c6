// What the host calls of the systems around it: the host state machine and
// the system layer (built beside the host), and the game server, client
// state, renderer, engine UI and tools (not built yet). Each name is the
// one its owner gives; seams/host_neighbours_seam.cpp answers for those not
// built yet.
// Main thread only.
#pragma once

#include "basis0/dbg.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#include "host_state.h"
#include "sys.h"

// CHostState::RunGameInit: the server library's game start.
void HostState_RunGameInit();
void Host_SetMaterialQueueing(bool bQueued);

// Game server (local server object, server library loader, event manager,
// master-server link, server log, relay).
void SV_Init(bool bDedicated);
void SV_Shutdown();
bool SV_InitGameDLL();
void SV_ShutdownGameLibrary();
void SV_GameEventManagerInit();
void SV_GameEventManagerShutdown();
void SV_MasterInit();
void SV_MasterShutdown();
bool SV_MasterRestartIsDue();
void SV_LogInit();
void SV_LogShutdown();
void SV_LogClose();
void GVTV_Init();
void GVTV_Shutdown();
void SV_ExecGameTypeCfg(const char *pMapName);
// Whether "maps/<name>.bsp" is a map the server can load.
bool SV_IsMapValid(const char *pMapName, bool bQuiet);
bool SV_GameDLLSupportsSaveRestore();
const char *SV_GameDLLGetGameDescription();
void SV_GameDLLPostInit();
bool SV_SpawnServer(const char *pMapName, const char *pLandmark);
bool SV_ActivateServer();
float SV_GetTime();
int SV_GetUDPPort();
void SV_SetBackgroundLevel(bool bBackground);
void SV_SetPausedFromSave();
void SV_InactivateClientsForChangelevel();
// Server plugins: level start (and with it the server library's) and end.
void SV_PluginsLevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel,
                         const char *pLandmark, bool bLoadGame, bool bBackground);
void SV_PluginsLevelShutdown();
void SV_FireServerShutdownEvent(const char *pEventName, const char *pReason);
void SV_NotifyRemoteAdminUpdateMap();
void SV_SetServerBlockCurTime(float flTime);
float SV_GetServerBlockCurTime();

// Client state and client library.
void CL_Init();
void CL_Shutdown();
void ClientDLL_Init();
void CL_ClearLevelState();
int CL_GetDemoNum();
void CL_SetDemoNum(int nDemo);
void CL_NextDemo();
bool CL_IsPlayingDemo(); // client/cl_demoplayer.cpp
void Plexo3Client_Shutdown();
// The logged-on platform user's display name, or empty.
const char *CL_PlatformUserName();
bool CL_PlatformUserLowViolence();

// View, renderer, models and the loading plaque.
void V_Init();
void V_Shutdown();
void InitSurfaceSys();
void ShutdownSurfaceSys();
void ModelLoader_Init();
void ModelLoader_Shutdown();
void ModelLoader_ReleaseWorld();
struct model_t;
struct worldbrushdata_t;
worldbrushdata_t *ModelLoader_GetBrushData(model_t *pModel);
void InitMeshRender();
void ShutdownMeshRender();
void Decal_Init();
void Decal_Shutdown();
// Registers a decal precache entry's material under its index.
void Decal_SetTextureIndex(int index, const char *pName);
void TextMessageInit();
void TextMessageShutdown();
void SCR_Init();
void SCR_Shutdown();
void R_Init();
void R_Shutdown();
void R_LevelCleanup();
void SCR_BeginLoadingPlaque(const char *pMapName);
void SCR_BlockUpdates(bool bBlock);

// Engine UI layer and tools.
void EngineMGui_Init();
void EngineMGui_Shutdown();
void EngineMGui_PostInit();
void EngineMGui_OnLevelLoadingStarted();
void EngineMGui_ActivateMenuShell();
void ToolFramework_PostInit();
// True when every tool's quit handler lets the engine quit.
bool ToolFramework_CanQuit();

// Save system and content lists.
void SaveRestore_SetElapsed(int nMinutes, int nSeconds);
void MapReslist_OnLevelLoadStart(const char *pMapName);
void DownloadList_Start(const char *pMapName);
void DownloadList_Close();
