// CEngineAPI, the engine library's entry for the launcher: connects to the
// services of the launcher's group, takes the start-up record, and runs the
// engine's own group around the main loop.
#include "sys_engineapi.h"

#include "client/cl_devshots.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "basis1/resourceprecacher.h"
#include "basis1/strtools.h"
#include "host/host.h"
#include "server/sv_random.h"
#include "host/tracestartup.h"
#include "host/engine.h"
#include "video/igame.h"
#include "video/ivideomode.h"
#include "console/cmd.h"
#include "console/cvar.h"
#include "engine_searchpaths_hook.h"
#include "filesystem.h"
#include "host/mapreslistgenerator.h"
#include "host/sys.h"
#include "host/sys_registry.h"
#include "video/surfacesys_config.h"
#include "video/videoconfig.h"

namespace {

// The engine library's query object ("VCvarQuery001") lives in the engine's
// static library; this reference keeps it in the module.
[[maybe_unused]] ICvarQuery *const s_pCvarQuery = Cvar_GetQuery();

// The interfaces the engine cannot run without.
const char *const kRequiredInterfaces[] = {
    "VMeshRender026",      "VAssetCache003",     "MPhysics031",      "MDLCache004",
    "MatSystemSurface006", "InputHubVersion001", "VSoundEmitter003",
};

// Owned copies of the game folders, kept from ModInit to ModShutdown.
CUtlString s_ModDirectory;
CUtlString s_DefaultGame;

// Engine run states the simulation switch looks at.

} // namespace

IFileSystem *EngineAPI_ConnectCommon(CreateInterfaceFn factory) {
  g_AppSystemFactory = factory;
  ConnectBasis1Libraries(&factory, 1);
  RegisterResourcePrecachers();
  return static_cast<IFileSystem *>(factory(FILESYSTEM_INTERFACE_VERSION, nullptr));
}

void EngineAPI_DisconnectCommon() {
  DisconnectBasis1Libraries();
  g_AppSystemFactory = nullptr;
}

bool CEngineAPI::Connect(CreateInterfaceFn factory) {
  COM_TimestampedLog("CEngineAPI::Connect");
  m_pFileSystem = EngineAPI_ConnectCommon(factory);
  if (!m_pFileSystem)
    return false;
  if (!factory("SurfaceSysHardwareConfig013", nullptr))
    return false;
  for (const char *pName : {"MPhysics031", "VSoundEmitter003", "VAvi001", "VBik001"}) {
    if (!factory(pName, nullptr))
      return false;
  }
  for (const char *pName : kRequiredInterfaces) {
    if (!factory(pName, nullptr)) {
      Warning("Engine wasn't able to acquire required interfaces!\n");
      return false;
    }
  }
  // The level editor may be absent.
  m_pEditor = factory("Forgel001", nullptr);
  return true;
}

void CEngineAPI::Disconnect() {
  COM_TimestampedLog("CEngineAPI::Disconnect");
  m_pEditor = nullptr;
  m_pFileSystem = nullptr;
  EngineAPI_DisconnectCommon();
}

void *CEngineAPI::QueryInterface(const char *pInterfaceName) {
  return Sys_GetFactoryThis()(pInterfaceName, nullptr);
}

void CEngineAPI::Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) {
  ReconnectInterface(factory, pInterfaceName);
}

InitReturnVal_t CEngineAPI::Init() {
  COM_TimestampedLog("CEngineAPI::Init");
  if (g_pCVar)
    ConVar_Register(0, nullptr);
  // x86-64 does its float math in SSE registers at the precision asked for,
  // so there is no x87 control word to set.
  m_bEditMode = false;
  CreateVideoMode();

  m_hEditorWindow = nullptr;
  if (OnStartup(m_StartupInfo.m_pInstance, m_StartupInfo.m_pInitialMod))
    return INIT_OK;
  return HandleSetModeError();
}

bool CEngineAPI::OnStartup(void *pInstance, const char *pInitialMod) {
  COM_TimestampedLog("game->Init");
  if (!g_pGame->Init(pInstance))
    return false;

  COM_TimestampedLog("videomode->Init");
  if (!g_pVideoMode || !g_pVideoMode->Init()) {
    g_pGame->Shutdown();
    return false;
  }

  COM_TimestampedLog("InitRegistry");
  // The game's folder name: a game started by its full path keeps the
  // settings it has when started by name.
  char registryKey[260];
  Q_snprintf(registryKey, sizeof(registryKey), "%s\\%s", "Quarn", EngineAPI_GameFolderName(pInitialMod));
  if (!registry->Open(registryKey)) {
    g_pVideoMode->Shutdown();
    g_pGame->Shutdown();
    return false;
  }

  // The material system's start for the game and its configuration come
  // with the material system's glue.
  COM_TimestampedLog("materials->ModInit");
  COM_TimestampedLog("InitSurfaceSysConfig");

  COM_TimestampedLog("ShutdownRegistry");
  registry->Close();
  return true;
}

InitReturnVal_t CEngineAPI::HandleSetModeError() {
  if (CommandLine()->FindParm("-safe")) {
    Sys_MessageBox(
        "Failed to set video mode.\n\nThis game has a minimum requirement of DirectX 7.0 compatible "
        "hardware.\n",
        "Video mode error", false);
    return INIT_FAILED;
  }
  if (CommandLine()->FindParm("-autoconfig")) {
    if (Sys_MessageBox(
            "Failed to set video mode - falling back to safe mode settings.\n\nGame will now restart "
            "with the new video settings.",
            "Video - safe mode fallback", true)) {
      CommandLine()->AppendParm("-safe", nullptr);
      return INIT_RESTART;
    }
    return INIT_FAILED;
  }
  if (Sys_MessageBox(
          "Failed to set video mode - resetting to defaults.\n\nGame will now restart with the new "
          "video settings.",
          "Video mode warning", true)) {
    CommandLine()->AppendParm("-autoconfig", nullptr);
    return INIT_RESTART;
  }
  return INIT_FAILED;
}

void CEngineAPI::Shutdown() {
  COM_TimestampedLog("CEngineAPI::Shutdown");
  DestroyVideoMode();
  if (g_pCVar)
    ConVar_Unregister();
}

bool CEngineAPI::SetStartupInfo(StartupInfo_t &info) {
  COM_TimestampedLog("CEngineAPI::SetStartupInfo");
  m_StartupInfo = info;
  Sys_SetTextMode(info.m_bTextMode);
  Sys_SetBaseDir(info.m_pBaseDirectory);
  TraceInit("COM_InitFilesystem( m_StartupInfo.m_pInitialMod )", "COM_ShutdownFileSystem()", 0);
  return EngineSearchPaths_InitFromStartupInfo(m_StartupInfo);
}

int CEngineAPI::Run() {
  COM_TimestampedLog("CEngineAPI::Run");
  // Nothing to translate into exceptions here: a fault ends the process
  // through basis0's crash hook with its own report.
  return RunListenServer();
}

int CEngineAPI::RunListenServer() {
  int nRunResult = RUN_OK;
  if (ModInit(m_StartupInfo.m_pInitialMod, m_StartupInfo.m_pInitialGame)) {
    CModAppSystemGroup modAppSystemGroup(false, m_StartupInfo.m_pParentAppSystemGroup);
    g_AppSystemFactory = CAppSystemGroup::GetFactory();
    nRunResult = modAppSystemGroup.Run();
    g_AppSystemFactory = nullptr;
    ModShutdown();
  }
  if (g_pVideoMode)
    g_pVideoMode->Shutdown();
  g_pGame->Shutdown();
  TraceShutdown("COM_ShutdownFileSystem()", 0);
  return nRunResult;
}

const char *EngineAPI_GameFolderName(const char *pGamePath) {
  if (!pGamePath)
    return "";
  if (const char *pSlash = strrchr(pGamePath, '\\'))
    return pSlash + 1;
  if (const char *pSlash = strrchr(pGamePath, '/'))
    return pSlash + 1;
  return pGamePath;
}

const char *EngineAPI_GetModDirectory() { return s_ModDirectory.Get(); }
const char *EngineAPI_GetDefaultGame() { return s_DefaultGame.Get(); }

void EngineAPI_SetGameFolders(const char *pInitialMod, const char *pDefaultGame) {
  s_ModDirectory.SetValue(EngineAPI_GameFolderName(pInitialMod));
  s_DefaultGame.SetValue(pDefaultGame ? pDefaultGame : "");
}

bool CEngineAPI::ModInit(const char *pInitialMod, const char *pInitialGame) {
  COM_TimestampedLog("ModInit");
  EngineAPI_SetGameFolders(pInitialMod, pInitialGame);

  char registryKey[260];
  Q_snprintf(registryKey, sizeof(registryKey), "%s\\%s", "Quarn", EngineAPI_GameFolderName(pInitialMod));
  registry->Open(registryKey);

  TraceInit("MapReslistGenerator_Init()", "MapReslistGenerator_Shutdown()", 0);
  MapReslistGenerator_Init();
  TraceInit("DevShotGenerator_Init()", "DevShotGenerator_Shutdown()", 0);
  DevShotGenerator_Init();

  COM_TimestampedLog("Host_ReadPreStartupConfiguration - Start");
  Host_ReadPreStartupConfiguration();
  COM_TimestampedLog("Host_ReadPreStartupConfiguration - Finish");

  if (!g_pVideoMode)
    return false;
  VideoModeRequest_t mode;
  VideoConfig_StartupMode(&mode);
  return g_pVideoMode->CreateGameWindow(mode.m_nWidth, mode.m_nHeight, mode.m_bWindowed, mode.m_bNoWindowBorder);
}

void CEngineAPI::ModShutdown() {
  EngineAPI_SetGameFolders("", "");
  TraceShutdown("DevShotGenerator_Shutdown()", 0);
  DevShotGenerator_Shutdown();
  TraceShutdown("MapReslistGenerator_Shutdown()", 0);
  MapReslistGenerator_Shutdown();
  registry->Close();
}

void CEngineAPI::SetEngineWindow(void *hWnd) {
  if (!m_pEditor)
    return;
  m_hEditorWindow = hWnd;
}

void CEngineAPI::PostConsoleCommand(const char *pConsoleCommand) {
  if (pConsoleCommand)
    Cbuf_AddText(0, pConsoleCommand);
}

bool CEngineAPI::IsRunningSimulation() const { return eng->GetState() == IEngine::DLL_ACTIVE; }

void CEngineAPI::ActivateSimulation(bool bActive) {
  const IEngine::EngineState_t nState = eng->GetState();
  if (nState != IEngine::DLL_ACTIVE && nState != IEngine::DLL_PAUSED)
    return;
  if (bActive == (nState != IEngine::DLL_PAUSED))
    return;
  eng->SetNextState(bActive ? IEngine::DLL_ACTIVE : IEngine::DLL_PAUSED);
}

void CEngineAPI::SetMap(const char *pMapName) {
  char command[260];
  Q_snprintf(command, sizeof(command), "map %s", pMapName ? pMapName : "");
  Cbuf_AddText(0, command);
}

namespace {
CEngineAPI s_EngineAPI;
} // namespace

CEngineAPI &EngineAPI() { return s_EngineAPI; }

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineAPI, IEngineAPI, VENGINE_LAUNCHER_API_VERSION, s_EngineAPI);

// The launcher's other way in: stores the engine API object into *ppEngineAPI.
DLL_EXPORT void F(IEngineAPI **ppEngineAPI) {
  if (ppEngineAPI)
    *ppEngineAPI = static_cast<IEngineAPI *>(Sys_GetFactoryThis()(VENGINE_LAUNCHER_API_VERSION, nullptr));
}
