// Connecting the loaded server library to the game server once: its
// start-up, its send tables, its tick length and the player slots; and
// letting it go again.
#include "server.h"
#include "sv_plugin.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "host/common.h"
#include "host/host.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "networktables/dt.h"
#include "server_class.h"

namespace {

constexpr float kMinTickInterval = 0.001f;
constexpr float kMaxTickInterval = 0.1f;

} // namespace

bool SV_LoadGameLibrary() { return LoadServerLibrary() && serverGameDLL; }

void SV_UnloadGameLibrary() { UnloadServerLibrary(); }

bool SV_IsGameDLLLoaded() { return sv.IsGameLibraryInitialised(); }

ServerClass *SV_FindServerClassByIndex(int index) {
  if (!serverGameDLL || index < 0)
    return nullptr;
  ServerClass *pClass = serverGameDLL->GetAllServerClasses();
  for (int i = 0; pClass && i < index; ++i)
    pClass = pClass->m_pNext;
  return pClass;
}

ServerClass *SV_FindServerClassByName(const char *pName) {
  if (!serverGameDLL || !pName)
    return nullptr;
  for (ServerClass *pClass = serverGameDLL->GetAllServerClasses(); pClass; pClass = pClass->m_pNext) {
    if (!Q_stricmp(pClass->GetName(), pName))
      return pClass;
  }
  return nullptr;
}

bool SV_BuildSendTablesArray(ServerClass *pClasses, SendTable **pTables, int nMaxTables, int &nTables) {
  nTables = 0;
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    if (nTables >= nMaxTables)
      Sys_Error("SV_BuildSendTablesArray: too many SendTables!");
    pTables[nTables++] = pClass->m_pTable;
  }
  return SendTable_Init(pTables, nTables);
}

bool SV_InitGameDLL() {
  COM_TimestampedLog("SV_InitGameDLL");
  Cbuf_Execute();
  if (sv.m_bDLLInitialized)
    return true;
  if (!serverGameDLL) {
    Warning("Failed to load server binary\n");
    return false;
  }

  // The library keeps the engine's own factory and the application
  // systems' (physics and the file system come through the same one).
  sv.m_bDLLInitialized = true;
  COM_TimestampedLog("serverGameDLL->DLLInit - Start");
  // A library that cannot start leaves no game to run.
  if (!serverGameDLL->DLLInit(g_AppSystemFactory, g_AppSystemFactory, g_AppSystemFactory, &g_ServerGlobals))
    Sys_Error("serverGameDLL->DLLInit() failed.\n");
  COM_TimestampedLog("serverGameDLL->DLLInit - Finish");

  COM_TimestampedLog("SV_InitSendTables");
  SendTable *tables[MAX_DATATABLES];
  int nTables = 0;
  SV_BuildSendTablesArray(serverGameDLL->GetAllServerClasses(), tables, MAX_DATATABLES, nTables);

  const float flInterval = serverGameDLL->GetTickInterval();
  if (!(flInterval >= kMinTickInterval && flInterval <= kMaxTickInterval))
    Sys_Error("GetTickInterval returned bogus tick interval (%f)[%f to %f is valid range]", flInterval,
              kMinTickInterval, kMaxTickInterval);
  host_state.interval_per_tick = flInterval;

  // One player per connection: the library's split-screen answer is not
  // asked, as this build supports no more.
  sv.InitMaxClients();
  Cbuf_Execute();
  g_pServerPluginHandler->LoadPlugins();
  return true;
}

void SV_ShutdownGameLibrary() {
  if (!sv.m_bDLLInitialized)
    return;
  g_pServerPluginHandler->UnloadPlugins();
  SendTable_Term();
  if (serverGameDLL)
    serverGameDLL->DLLShutdown();
  sv.m_bDLLInitialized = false;
}

bool SV_GameDLLSupportsSaveRestore() { return !serverGameDLL || serverGameDLL->SupportsSaveRestore(); }

void SV_GameDLLPostInit() {
  if (serverGameDLL && sv.m_bDLLInitialized)
    serverGameDLL->PostInit();
}

// A level's start and end reach the plug-ins, then the library.
void SV_PluginsLevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel,
                         const char *pLandmark, bool bLoadGame, bool bBackground) {
  g_pServerPluginHandler->LevelInit(pMapName, pMapEntities, pOldLevel, pLandmark, bLoadGame, bBackground);
}

void SV_PluginsLevelShutdown() { g_pServerPluginHandler->LevelShutdown(); }
