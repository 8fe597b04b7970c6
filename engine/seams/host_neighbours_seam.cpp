// Stands in for the game server, client, renderer, engine UI and tools as the host calls them.
#include "host/host_neighbours.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
int s_nDemoNum = -1;
} // namespace

// A map is valid when "maps/<name>.bsp" is under the "GAME" search path.
bool SV_IsMapValid(const char *pMapName, bool) {
  char path[300];
  Q_snprintf(path, sizeof(path), "maps/%s.bsp", pMapName);
  return g_pFullFileSystem && g_pFullFileSystem->FileExists(path, "GAME");
}
const char *SV_GameDLLGetGameDescription() { return "Marrowfen"; }
void SV_SetPausedFromSave() {}
void SV_SetServerBlockCurTime(float) {}
float SV_GetServerBlockCurTime() { return 0.0f; }

void CL_Shutdown() {}
void CL_ClearLevelState() {}
int CL_GetDemoNum() { return s_nDemoNum; }
void CL_SetDemoNum(int nDemo) { s_nDemoNum = nDemo; }
void CL_NextDemo() {}
void Plexo3Client_Shutdown() {}
const char *CL_PlatformUserName() { return ""; }
bool CL_PlatformUserLowViolence() { return false; }

void V_Init() {}
void V_Shutdown() {}
void InitSurfaceSys() {}
void ShutdownSurfaceSys() {}
void ModelLoader_ReleaseWorld() {}
worldbrushdata_t *ModelLoader_GetBrushData(model_t *) { return nullptr; }
void InitMeshRender() {}
void ShutdownMeshRender() {}
void Decal_Init() {}
void Decal_Shutdown() {}
void Decal_SetTextureIndex(int, const char *) {}
void TextMessageInit() {}
void TextMessageShutdown() {}
void SCR_Init() {}
void SCR_Shutdown() {}
void R_Init() {}
void R_Shutdown() {}
void R_LevelCleanup() {}
void SCR_BeginLoadingPlaque(const char *) {}
void SCR_BlockUpdates(bool) {}

void EngineMGui_Init() {}
void EngineMGui_Shutdown() {}
void EngineMGui_PostInit() {}
void EngineMGui_OnLevelLoadingStarted() {}
void EngineMGui_ActivateMenuShell() {}
void ToolFramework_PostInit() {}
bool ToolFramework_CanQuit() { return true; }


void SaveRestore_SetElapsed(int, int) {}
void MapReslist_OnLevelLoadStart(const char *) {}
void DownloadList_Start(const char *) {}
void DownloadList_Close() {}
