// The dedicated-server program's group.
#include "dedicated_group.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "dedicated_console.h"
#include "engine_launcher_api.h"
#include "filesystem.h"
#include "idedicatedserverapi.h"
#include "launcher/filesystem_setup.h"
#include "surfacesys/isurfacesys.h"

namespace {

// The engine and the outside modules a server uses, created in this order:
// the game's list without input, video and the user interface.
const AppSystemInfo_t kDedicatedSystems[] = {
    {"engine.dll", "VCvarQuery001"},
    {"diskfs_stdio.dll", "QueuedLoaderVersion001"},
    {"mphysics.dll", "MPhysics031"},
    {"surfacesys.dll", "VSurfaceSys080"},
    {"assetcache.dll", "VAssetCache003"},
    {"assetcache.dll", "MDLCache004"},
    {"assetcache.dll", "VStudioAssetCache005"},
    {"meshrender.dll", "VMeshRender026"},
    {"soundemitkit.dll", "VSoundEmitter003"},
    {"scriptvm.dll", "ScriptVMManager009"},
    {"engine.dll", VENGINE_GVDS_API_VERSION},
    {"", nullptr},
};

// A server draws nothing.
constexpr const char *kShaderAPI = "gpuapinull.dll";

} // namespace

CDedicatedAppSystemGroup::CDedicatedAppSystemGroup(const char *pBaseDirectory, const char *pGame,
                                                   const char *pDefaultGame)
    : m_pBaseDirectory(pBaseDirectory), m_pGame(pGame), m_pDefaultGame(pDefaultGame) {}

bool CDedicatedAppSystemGroup::Create() {
  if (!AddSystems(kDedicatedSystems))
    return false;
  if (!AddSystem(LoadModule(DedicatedConsoleFactory), VENGINE_DEDICATEDEXPORTS_API_VERSION))
    return false;
  auto *pSurfaceSys = static_cast<ISurfaceSys *>(FindSystem("VSurfaceSys080"));
  if (!pSurfaceSys)
    return false;
  pSurfaceSys->SetShaderAPI(kShaderAPI);
  return true;
}

bool CDedicatedAppSystemGroup::PreInit() {
  CreateInterfaceFn factory = GetFactory();
  ConnectBasis1Libraries(&factory, 1);
  if (!m_pFileSystem)
    return false;

  // The game folder's GameInfo.txt names the content to mount.
  CFSPlatformSetupInfo setupInfo;
  setupInfo.m_pDirectoryName = m_pGame;
  setupInfo.m_bOnlyUseDirectoryName = true;
  setupInfo.m_bPlatformContentFileSystem = m_pFileSystem->IsPlatformContentFileSystem();
  if (FileSystem_SetupPlatformEnvironment(setupInfo) != FS_OK)
    return false;
  CFSMountContentInfo mountInfo;
  mountInfo.m_pDirectoryName = setupInfo.m_GameInfoPath;
  mountInfo.m_pFileSystem = m_pFileSystem;
  if (FileSystem_MountContent(mountInfo) != FS_OK)
    return false;
  m_pFileSystem->AddSearchPath("platform", "PLATFORM", PATH_ADD_TO_TAIL);
  return true;
}

int CDedicatedAppSystemGroup::Main() {
  auto *pServerAPI = static_cast<IDedicatedServerAPI *>(FindSystem(VENGINE_GVDS_API_VERSION));
  StartupInfo_t info;
  info.m_pBaseDirectory = m_pBaseDirectory;
  info.m_pInitialMod = m_pGame;
  info.m_pInitialGame = m_pDefaultGame;
  info.m_pParentAppSystemGroup = this;
  info.m_bTextMode = true;
  const bool bStarted = pServerAPI->ModInit(info);
  pServerAPI->ModShutdown();
  return bStarted && DedicatedConsole().RanServer() ? kServerRan : kServerFailed;
}

void CDedicatedAppSystemGroup::PostShutdown() { DisconnectBasis1Libraries(); }
