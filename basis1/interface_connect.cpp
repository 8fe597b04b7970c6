// The connection table: each row names a version and the global it fills.
#include "basis1/interface_connect.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"

#include <cstring>

ICvar *cvar = nullptr;
ICvar *g_pCVar = nullptr;
IEventSystem *g_pEventSystem = nullptr;
IProcessUtils *g_pProcessUtils = nullptr;
IPhysics2 *g_pPhysics2 = nullptr;
IPhysics2ActorManager *g_pPhysics2ActorManager = nullptr;
IPhysics2ResourceManager *g_pPhysics2ResourceManager = nullptr;
IFileSystem *g_pFullFileSystem = nullptr;
IAsyncFileSystem *g_pAsyncFileSystem = nullptr;
IResourceSystem *g_pResourceSystem = nullptr;
ISurfaceSys *surfacesys = nullptr;
ISurfaceSys *g_pSurfaceSys = nullptr;
ISurfaceSys2 *g_pSurfaceSys2 = nullptr;
IInputSystem *g_pInputSystem = nullptr;
IInputStackSystem *g_pInputStackSystem = nullptr;
INetworkSystem *g_pNetworkSystem = nullptr;
IRenderDeviceMgr *g_pRenderDeviceMgr = nullptr;
ISurfaceSysHardwareConfig *g_pSurfaceSysHardwareConfig = nullptr;
ISoundSystem *g_pSoundSystem = nullptr;
IDebugTextureInfo *g_pDebugTextureInfo = nullptr;
IVBAllocTracker *g_VBAllocTracker = nullptr;
IColorCorrectionSystem *colorcorrection = nullptr;
IDepot *g_pDepot = nullptr;
IMdlLib *mdllib = nullptr;
IQueuedLoader *g_pQueuedLoader = nullptr;
IResourceAccessControl *g_pResourceAccessControl = nullptr;
IPrecacheSystem *g_pPrecacheSystem = nullptr;
IMeshRender *g_pMeshRender = nullptr;
IStudioRender *g_pStudioRender = nullptr;
mgui::IMGui *g_pMGui = nullptr;
mgui::IInput *g_pMGuiInput = nullptr;
mgui::IPanel *g_pMGuiPanel = nullptr;
mgui::ISurface *g_pMGuiSurface = nullptr;
mgui::IScheme *g_pMGuiSchemeManager = nullptr;
mgui::ISystem *g_pMGuiSystem = nullptr;
ILocalize *g_pLocalize = nullptr;
ILocalize *g_pMGuiLocalize = nullptr;
IMatSystemSurface *g_pMatSystemSurface = nullptr;
IDataCache *g_pDataCache = nullptr;
IMDLCache *g_pMDLCache = nullptr;
IMDLCache *mdlcache = nullptr;
IAvi *g_pAVI = nullptr;
IBik *g_pBIK = nullptr;
IDmeMakefileUtils *g_pDmeMakefileUtils = nullptr;
IPhysicsCollision *g_pPhysicsCollision = nullptr;
ISoundEmitterSystemBase *g_pSoundEmitterSystem = nullptr;
IMeshSystem *g_pMeshSystem = nullptr;
IRenderDevice *g_pRenderDevice = nullptr;
IRenderHardwareConfig *g_pRenderHardwareConfig = nullptr;
ISceneSystem *g_pSceneSystem = nullptr;
IWorldRendererMgr *g_pWorldRendererMgr = nullptr;
IRenderSystemSurface *g_pRenderSystemSurface = nullptr;
IMenuShellSystemMgr *g_pMenuShellSystemMgr = nullptr;

namespace {

struct InterfaceGlobals {
  const char *m_pInterfaceName;
  void **m_ppGlobal;
};

// Version names repeat where one service fills two globals.
const InterfaceGlobals g_pInterfaceGlobals[] = {
    {"VEngineCvar007", reinterpret_cast<void **>(&cvar)},
    {"VEngineCvar007", reinterpret_cast<void **>(&g_pCVar)},
    {"EventSystem001", reinterpret_cast<void **>(&g_pEventSystem)},
    {"VProcessUtils002", reinterpret_cast<void **>(&g_pProcessUtils)},
    {"Physics2 Interface v0.3", reinterpret_cast<void **>(&g_pPhysics2)},
    {"Physics2 Interface ActorMgr v0.1", reinterpret_cast<void **>(&g_pPhysics2ActorManager)},
    {"Physics2 Interface ResourceMgr v0.1", reinterpret_cast<void **>(&g_pPhysics2ResourceManager)},
    {"VFileSystem017", reinterpret_cast<void **>(&g_pFullFileSystem)},
    {"VNewAsyncFileSystem001", reinterpret_cast<void **>(&g_pAsyncFileSystem)},
    {"ResourceSystem004", reinterpret_cast<void **>(&g_pResourceSystem)},
    {"VSurfaceSys080", reinterpret_cast<void **>(&surfacesys)},
    {"VSurfaceSys080", reinterpret_cast<void **>(&g_pSurfaceSys)},
    {"VSurfaceSys2_001", reinterpret_cast<void **>(&g_pSurfaceSys2)},
    {"InputHubVersion001", reinterpret_cast<void **>(&g_pInputSystem)},
    {"InputStackSystemVersion001", reinterpret_cast<void **>(&g_pInputStackSystem)},
    {"NetworkSystemVersion001", reinterpret_cast<void **>(&g_pNetworkSystem)},
    {"RenderDeviceMgr001", reinterpret_cast<void **>(&g_pRenderDeviceMgr)},
    {"SurfaceSysHardwareConfig013", reinterpret_cast<void **>(&g_pSurfaceSysHardwareConfig)},
    {"SoundSystem001", reinterpret_cast<void **>(&g_pSoundSystem)},
    {"DebugTextureInfo001", reinterpret_cast<void **>(&g_pDebugTextureInfo)},
    {"VBAllocTracker001", reinterpret_cast<void **>(&g_VBAllocTracker)},
    {"COLORCORRECTION_VERSION_1", reinterpret_cast<void **>(&colorcorrection)},
    {"VDepot002", reinterpret_cast<void **>(&g_pDepot)},
    {"VMDLLIB001", reinterpret_cast<void **>(&mdllib)},
    {"QueuedLoaderVersion001", reinterpret_cast<void **>(&g_pQueuedLoader)},
    {"VResourceAccessControl001", reinterpret_cast<void **>(&g_pResourceAccessControl)},
    {"VPrecacheSystem001", reinterpret_cast<void **>(&g_pPrecacheSystem)},
    {"VMeshRender026", reinterpret_cast<void **>(&g_pMeshRender)},
    {"VMeshRender026", reinterpret_cast<void **>(&g_pStudioRender)},
    {"MGUI_imgui008", reinterpret_cast<void **>(&g_pMGui)},
    {"MGUI_Input005", reinterpret_cast<void **>(&g_pMGuiInput)},
    {"MGUI_Panel009", reinterpret_cast<void **>(&g_pMGuiPanel)},
    {"MGUI_Surface031", reinterpret_cast<void **>(&g_pMGuiSurface)},
    {"MGUI_Scheme010", reinterpret_cast<void **>(&g_pMGuiSchemeManager)},
    {"MGUI_System010", reinterpret_cast<void **>(&g_pMGuiSystem)},
    {"Localize_001", reinterpret_cast<void **>(&g_pLocalize)},
    {"Localize_001", reinterpret_cast<void **>(&g_pMGuiLocalize)},
    {"MatSystemSurface006", reinterpret_cast<void **>(&g_pMatSystemSurface)},
    {"VAssetCache003", reinterpret_cast<void **>(&g_pDataCache)},
    {"MDLCache004", reinterpret_cast<void **>(&g_pMDLCache)},
    {"MDLCache004", reinterpret_cast<void **>(&mdlcache)},
    {"VAvi001", reinterpret_cast<void **>(&g_pAVI)},
    {"VBik001", reinterpret_cast<void **>(&g_pBIK)},
    {"VDmeMakeFileUtils001", reinterpret_cast<void **>(&g_pDmeMakefileUtils)},
    {"MPhysicsCollision007", reinterpret_cast<void **>(&g_pPhysicsCollision)},
    {"VSoundEmitter003", reinterpret_cast<void **>(&g_pSoundEmitterSystem)},
    {"MeshSystem001", reinterpret_cast<void **>(&g_pMeshSystem)},
    {"RenderDevice001", reinterpret_cast<void **>(&g_pRenderDevice)},
    {"RenderHardwareConfig001", reinterpret_cast<void **>(&g_pRenderHardwareConfig)},
    {"SceneSystem_001", reinterpret_cast<void **>(&g_pSceneSystem)},
    {"WorldRendererMgr001", reinterpret_cast<void **>(&g_pWorldRendererMgr)},
    {"RenderSystemSurface001", reinterpret_cast<void **>(&g_pRenderSystemSurface)},
    {"MenuShellSystemMgr001", reinterpret_cast<void **>(&g_pMenuShellSystemMgr)},
};
static_assert(sizeof(g_pInterfaceGlobals) / sizeof(g_pInterfaceGlobals[0]) == kInterfaceConnectionRows);

struct ConnectionRegistration {
  void **m_ppGlobal;
  int m_nConnectionPhase;
};

ConnectionRegistration s_pConnectionRegistration[kInterfaceConnectionRows + 1];
int s_nRegistrationCount = 0;
int s_nConnectionCount = 0;

bool IsRegistered(void **ppGlobal) {
  for (int i = 0; i < s_nRegistrationCount; ++i)
    if (s_pConnectionRegistration[i].m_ppGlobal == ppGlobal)
      return true;
  return false;
}

void Register(void **ppGlobal) {
  if (s_nRegistrationCount < kInterfaceConnectionRows + 1)
    s_pConnectionRegistration[s_nRegistrationCount++] = {ppGlobal, s_nConnectionCount};
}

} // namespace

void ConnectInterfaces(CreateInterfaceFn *pFactoryList, int nFactoryCount) {
  if (s_nRegistrationCount < 0)
    Error("APPSYSTEM: In ConnectInterfaces(), s_nRegistrationCount is %d!\n", s_nRegistrationCount);
  if (s_nRegistrationCount == 0) {
    // First connect: the first factory that serves a name wins.
    for (int f = 0; f < nFactoryCount; ++f) {
      for (const InterfaceGlobals &row : g_pInterfaceGlobals) {
        if (*row.m_ppGlobal)
          continue;
        *row.m_ppGlobal = pFactoryList[f](row.m_pInterfaceName, nullptr);
        if (*row.m_ppGlobal)
          Register(row.m_ppGlobal);
      }
    }
  } else {
    // A later connect asks every factory again; the last answer stands.
    for (int f = 0; f < nFactoryCount; ++f) {
      for (const InterfaceGlobals &row : g_pInterfaceGlobals) {
        *row.m_ppGlobal = pFactoryList[f](row.m_pInterfaceName, nullptr);
        if (!IsRegistered(row.m_ppGlobal) && *row.m_ppGlobal)
          Register(row.m_ppGlobal);
      }
    }
  }
  ++s_nConnectionCount;
}

void DisconnectInterfaces() {
  if (--s_nConnectionCount < 0)
    return;
  for (int i = 0; i < s_nRegistrationCount; ++i) {
    if (s_pConnectionRegistration[i].m_nConnectionPhase == s_nConnectionCount)
      *s_pConnectionRegistration[i].m_ppGlobal = nullptr;
  }
}

void ReconnectInterface(CreateInterfaceFn factory, const char *pInterfaceName) {
  for (const InterfaceGlobals &row : g_pInterfaceGlobals) {
    if (strcmp(row.m_pInterfaceName, pInterfaceName) != 0)
      continue;
    *row.m_ppGlobal = factory(row.m_pInterfaceName, nullptr);
    if (!IsRegistered(row.m_ppGlobal) && *row.m_ppGlobal)
      Register(row.m_ppGlobal);
  }
}

void ConnectBasis1Libraries(CreateInterfaceFn *pFactoryList, int nFactoryCount) {
  ConnectInterfaces(pFactoryList, nFactoryCount);
}

void DisconnectBasis1Libraries() { DisconnectInterfaces(); }

const char *InterfaceConnectionName(int row) { return g_pInterfaceGlobals[row].m_pInterfaceName; }
void **InterfaceConnectionGlobal(int row) { return g_pInterfaceGlobals[row].m_ppGlobal; }
int InterfaceConnectionLevel() { return s_nConnectionCount; }
