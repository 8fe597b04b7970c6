// The globals that ConnectInterfaces fills from the factories handed to a
// module at connect time. Each module has its own copy of every global.
#pragma once

class ICvar;
class IEventSystem;
class IProcessUtils;
class IPhysics2;
class IPhysics2ActorManager;
class IPhysics2ResourceManager;
class IFileSystem;
class IAsyncFileSystem;
class IResourceSystem;
class ISurfaceSys;
class ISurfaceSys2;
class IInputSystem;
class IInputStackSystem;
class INetworkSystem;
class IRenderDeviceMgr;
class ISurfaceSysHardwareConfig;
class ISoundSystem;
class IDebugTextureInfo;
class IVBAllocTracker;
class IColorCorrectionSystem;
class IDepot;
class IMdlLib;
class IQueuedLoader;
class IResourceAccessControl;
class IPrecacheSystem;
class IMeshRender;
class IStudioRender;
namespace mgui {
class IMGui;
class IInput;
class IPanel;
class ISurface;
class IScheme;
class ISystem;
} // namespace mgui
class ILocalize;
class IMatSystemSurface;
class IDataCache;
class IMDLCache;
class IAvi;
class IBik;
class IDmeMakefileUtils;
class IPhysicsCollision;
class ISoundEmitterSystemBase;
class IMeshSystem;
class IRenderDevice;
class IRenderHardwareConfig;
class ISceneSystem;
class IWorldRendererMgr;
class IRenderSystemSurface;
class IMenuShellSystemMgr;

extern ICvar *cvar;
extern ICvar *g_pCVar;
extern IEventSystem *g_pEventSystem;
extern IProcessUtils *g_pProcessUtils;
extern IPhysics2 *g_pPhysics2;
extern IPhysics2ActorManager *g_pPhysics2ActorManager;
extern IPhysics2ResourceManager *g_pPhysics2ResourceManager;
extern IFileSystem *g_pFullFileSystem;
extern IAsyncFileSystem *g_pAsyncFileSystem;
extern IResourceSystem *g_pResourceSystem;
extern ISurfaceSys *surfacesys;
extern ISurfaceSys *g_pSurfaceSys;
extern ISurfaceSys2 *g_pSurfaceSys2;
extern IInputSystem *g_pInputSystem;
extern IInputStackSystem *g_pInputStackSystem;
extern INetworkSystem *g_pNetworkSystem;
extern IRenderDeviceMgr *g_pRenderDeviceMgr;
extern ISurfaceSysHardwareConfig *g_pSurfaceSysHardwareConfig;
extern ISoundSystem *g_pSoundSystem;
extern IDebugTextureInfo *g_pDebugTextureInfo;
extern IVBAllocTracker *g_VBAllocTracker;
extern IColorCorrectionSystem *colorcorrection;
extern IDepot *g_pDepot;
extern IMdlLib *mdllib;
extern IQueuedLoader *g_pQueuedLoader;
extern IResourceAccessControl *g_pResourceAccessControl;
extern IPrecacheSystem *g_pPrecacheSystem;
extern IMeshRender *g_pMeshRender;
extern IStudioRender *g_pStudioRender;
extern mgui::IMGui *g_pMGui;
extern mgui::IInput *g_pMGuiInput;
extern mgui::IPanel *g_pMGuiPanel;
extern mgui::ISurface *g_pMGuiSurface;
extern mgui::IScheme *g_pMGuiSchemeManager;
extern mgui::ISystem *g_pMGuiSystem;
extern ILocalize *g_pLocalize;
extern ILocalize *g_pMGuiLocalize;
extern IMatSystemSurface *g_pMatSystemSurface;
extern IDataCache *g_pDataCache;
extern IMDLCache *g_pMDLCache;
extern IMDLCache *mdlcache;
extern IAvi *g_pAVI;
extern IBik *g_pBIK;
extern IDmeMakefileUtils *g_pDmeMakefileUtils;
extern IPhysicsCollision *g_pPhysicsCollision;
extern ISoundEmitterSystemBase *g_pSoundEmitterSystem;
extern IMeshSystem *g_pMeshSystem;
extern IRenderDevice *g_pRenderDevice;
extern IRenderHardwareConfig *g_pRenderHardwareConfig;
extern ISceneSystem *g_pSceneSystem;
extern IWorldRendererMgr *g_pWorldRendererMgr;
extern IRenderSystemSurface *g_pRenderSystemSurface;
extern IMenuShellSystemMgr *g_pMenuShellSystemMgr;

// Number of rows in the connection table.
constexpr int kInterfaceConnectionRows = 53;
// The version name of a row, for tests and diagnostics.
const char *InterfaceConnectionName(int row);
// The address of a row's global.
void **InterfaceConnectionGlobal(int row);
// Current connection level (0 before the first connect).
int InterfaceConnectionLevel();
