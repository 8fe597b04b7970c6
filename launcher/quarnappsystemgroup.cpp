#include "quarnappsystemgroup.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "engine_launcher_api.h"
#include "filesystem.h"
#include "launcher_filesystem.h"
#include "launcher/reslistgenerator.h"
#include "launcher_local.h"
#include "mstdlib/iprocessutils.h"
#include "surfacesys/isurfacesys.h"

namespace {

// The engine and the outside modules, created in this order.
const AppSystemInfo_t kLauncherSystems[] = {
    {"engine.dll", "VCvarQuery001"},
    {"diskfs_stdio.dll", "QueuedLoaderVersion001"},
    {"inputhub.dll", "InputHubVersion001"},
    {"mphysics.dll", "MPhysics031"},
    {"surfacesys.dll", "VSurfaceSys080"},
    {"assetcache.dll", "VAssetCache003"},
    {"assetcache.dll", "MDLCache004"},
    {"assetcache.dll", "VStudioAssetCache005"},
    {"meshrender.dll", "VMeshRender026"},
    {"soundemitkit.dll", "VSoundEmitter003"},
    {"scriptvm.dll", "ScriptVMManager009"},
    {"morvane_avi.dll", "VAvi001"},
    {"morvane_avi.dll", "VBik001"},
    {"mguisurface.dll", "MGUI_Surface031"},
    {"mgui2.dll", "MGUI_imgui008"},
    {"engine.dll", VENGINE_LAUNCHER_API_VERSION},
    {"", nullptr},
};

// Filled from Create to Destroy.
IEngineAPI *g_pEngineAPI = nullptr;
ISurfaceSys *g_pSurfaceSys = nullptr;

// Which version-control client the command line asks for.
bool WantsDepot() {
  return (CommandLine()->FindParm("-tools") && !CommandLine()->FindParm("-nodepot")) ||
         CommandLine()->FindParm("-depot");
}

} // namespace

bool CQuarnAppSystemGroup::Create() {
  COM_TimestampedLog("CQuarnAppSystemGroup::Create()");
  double flStartTime = Plat_FloatTime();

  // The file system's callback registration has no counterpart here; COM
  // needs no start on this platform.
  m_bEditMode = CommandLine()->CheckParm("-edit") != nullptr;

  if (!AddSystems(kLauncherSystems))
    return false;
  for (const AppSystemInfo_t *pSystem = kLauncherSystems; *pSystem->m_pModuleName; ++pSystem)
    COM_TimestampedLog("CQuarnAppSystemGroup::Create() - %s from %s", pSystem->m_pInterfaceName,
                       pSystem->m_pModuleName);

  if (WantsDepot()) {
    int nDepot = LoadModule("depotlib.dll");
    if ((nDepot < 0 || !AddSystem(nDepot, "VDepot002")) && !CommandLine()->FindParm("-plexo"))
      return false;
  }

  if (!AddSystem(LoadModule("mstdlib.dll"), PROCESS_UTILS_INTERFACE_VERSION))
    return false;

  if (CommandLine()->FindParm("-dev") &&
      !AddSystem(LoadModule("assetcache.dll"), "VResourceAccessControl001"))
    return false;

  g_pSurfaceSys = static_cast<ISurfaceSys *>(FindSystem("VSurfaceSys080"));
  if (!g_pSurfaceSys)
    return false;
  g_pEngineAPI = static_cast<IEngineAPI *>(FindSystem(VENGINE_LAUNCHER_API_VERSION));

  if (m_bEditMode) {
    // The level editor is not part of this build: its module is loaded as
    // the command line asks, and a missing one ends the start.
    if (!AddSystem(LoadModule("forgel_dll.dll"), "Forgel001"))
      return false;
  }

  const char *pShaderAPI = CommandLine()->ParmValue("-shaderapi");
  if (!pShaderAPI)
    pShaderAPI = CommandLine()->CheckParm("-noshaderapi") ? "gpuapinull.dll" : "gpuapidx9.dll";
  g_pSurfaceSys->SetShaderAPI(pShaderAPI);

  COM_TimestampedLog("CQuarnAppSystemGroup::Create() - Took %.4f secs to load libraries and get factories.",
                     Plat_FloatTime() - flStartTime);
  return true;
}

bool CQuarnAppSystemGroup::PreInit() {
  CreateInterfaceFn factory = GetFactory();
  ConnectBasis1Libraries(&factory, 1);
  ConVar_Register(0, nullptr);

  if (!m_pFileSystem || !g_pSurfaceSys)
    return false;

  // The editor supplies no game folders in this build, so edit mode reads
  // the command line as well.
  // Copies: the resource-list generator may rewrite the command line below.
  char initialMod[MAX_PATH], defaultGame[MAX_PATH];
  Q_strncpy(initialMod, CommandLine()->ParmValue("-game", "gv2"), sizeof(initialMod));
  Q_strncpy(defaultGame, CommandLine()->ParmValue("-defaultgamedir", "gv2"), sizeof(defaultGame));
  const char *pInitialMod = initialMod;
  const char *pDefaultGame = defaultGame;
  const char *pDirectory = *pInitialMod ? pInitialMod : pDefaultGame;
  if (!*pDirectory)
    Error("FileSystem_LoadFileSystemModule: no -defaultgamedir or -game specified.");

  if (!Launcher_SetupGameFileSystem(m_pFileSystem, pDirectory, m_bEditMode))
    return false;
  m_pFileSystem->AddSearchPath("platform", "PLATFORM", PATH_ADD_TO_TAIL);

  // Resource lists: the generator may rewrite the command line for its pass.
  reslistgenerator()->Init(GetBaseDirectory(), initialMod);
  reslistgenerator()->SetupCommandLine();
  ResListGenerator_InitFileOpenLogger(m_pFileSystem, GetBaseDirectory());

  StartupInfo_t info;
  info.m_pInstance = GetAppInstance();
  info.m_pBaseDirectory = GetBaseDirectory();
  info.m_pInitialMod = pInitialMod;
  info.m_pInitialGame = pDefaultGame;
  info.m_pParentAppSystemGroup = this;
  info.m_bTextMode = IsTextMode();
  return g_pEngineAPI && g_pEngineAPI->SetStartupInfo(info);
}

int CQuarnAppSystemGroup::Main() { return g_pEngineAPI->Run(); }

void CQuarnAppSystemGroup::PostShutdown() {
  COM_TimestampedLog("CQuarnAppSystemGroup::PostShutdown()");
  ResListGenerator_ShutdownFileOpenLogger();
  reslistgenerator()->Shutdown();
  ConVar_Unregister();
  DisconnectBasis1Libraries();
}

void CQuarnAppSystemGroup::Destroy() {
  COM_TimestampedLog("CQuarnAppSystemGroup::Destroy()");
  g_pEngineAPI = nullptr;
  g_pSurfaceSys = nullptr;
  m_bEditMode = false;
}
