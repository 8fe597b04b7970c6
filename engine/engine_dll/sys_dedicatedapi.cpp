// CDedicatedServerAPI, the engine library's entry for a dedicated-server
// program: connects to the program's group, starts the engine in dedicated
// mode inside its own CModAppSystemGroup and runs one engine frame for each
// turn of the program's loop.
#include "sys_dedicatedapi.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "engine_searchpaths_hook.h"
#include "host/engine.h"
#include "host/host_framestats.h"
#include "host/sys.h"
#include "host/tracestartup.h"
#include "net/net_local.h"
#include "server/server.h"
#include "sys_engineapi.h"
#include "video/igame.h"

namespace {

// The interfaces a dedicated engine cannot run without, besides the studio
// renderer, whose absence is fatal.
const char *const kRequiredInterfaces[] = {"VAssetCache003", "MPhysics031", "MDLCache004",
                                           "VSoundEmitter003"};
constexpr const char *kStudioRenderVersion = "VMeshRender026";

IDedicatedExports *s_pDedicatedExports = nullptr;
bool s_bGuiDedicatedServer = false;
int s_nSubProcessID = 0;
void *s_hSubProcessPipe = nullptr;

} // namespace

IDedicatedExports *DedicatedExports() { return s_pDedicatedExports; }
bool DedicatedServer_IsGui() { return s_bGuiDedicatedServer; }
int DedicatedServer_GetSubProcessID() { return s_nSubProcessID; }
bool DedicatedServer_HasConsole() { return s_pDedicatedExports && s_nSubProcessID <= 0; }

// The socket layer binds more ports in turn for a numbered child server.
int NET_DedicatedChildNumber() { return s_nSubProcessID > 0 ? s_nSubProcessID : 0; }

CDedicatedServerAPI::CDedicatedServerAPI() = default;
CDedicatedServerAPI::~CDedicatedServerAPI() = default;

bool CDedicatedServerAPI::Connect(CreateInterfaceFn factory) {
  COM_TimestampedLog("CDedicatedServerAPI::Connect");
  if (!EngineAPI_ConnectCommon(factory))
    return false;
  s_pDedicatedExports =
      static_cast<IDedicatedExports *>(factory(VENGINE_DEDICATEDEXPORTS_API_VERSION, nullptr));
  if (!s_pDedicatedExports)
    return false;
  // The material system needs no window here; its configuration comes with
  // the material system's glue.
  if (!factory(kStudioRenderVersion, nullptr))
    Sys_Error("Unable to init studio render system version %s\n", kStudioRenderVersion);
  for (const char *pName : kRequiredInterfaces) {
    if (!factory(pName, nullptr)) {
      Warning("Engine wasn't able to acquire required interfaces!\n");
      return false;
    }
  }
  return true;
}

void CDedicatedServerAPI::Disconnect() {
  COM_TimestampedLog("CDedicatedServerAPI::Disconnect");
  s_pDedicatedExports = nullptr;
  EngineAPI_DisconnectCommon();
}

void *CDedicatedServerAPI::QueryInterface(const char *pInterfaceName) {
  return EngineAPI().QueryInterface(pInterfaceName);
}

void CDedicatedServerAPI::Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) {
  EngineAPI().Reconnect(factory, pInterfaceName);
}

InitReturnVal_t CDedicatedServerAPI::Init() {
  COM_TimestampedLog("CDedicatedServerAPI::Init");
  if (g_pCVar)
    ConVar_Register(0, nullptr);
  return INIT_OK;
}

void CDedicatedServerAPI::Shutdown() {
  COM_TimestampedLog("CDedicatedServerAPI::Shutdown");
  if (g_pCVar)
    ConVar_Unregister();
}

bool CDedicatedServerAPI::ModInit(StartupInfo_t &info) {
  COM_TimestampedLog("CDedicatedServerAPI::ModInit");
  s_bGuiDedicatedServer = s_pDedicatedExports && s_pDedicatedExports->IsGuiDedicatedServer();
  eng->SetQuitting(IEngine::QUIT_NOTQUITTING);
  Sys_SetBaseDir(info.m_pBaseDirectory);
  Sys_SetTextMode(info.m_bTextMode);
  EngineAPI_SetGameFolders(info.m_pInitialMod, info.m_pInitialGame);

  TraceInit("COM_InitFilesystem( info.m_pInitialMod )", "COM_ShutdownFileSystem()", 0);
  if (!EngineSearchPaths_InitFromStartupInfo(info))
    return false;
  // The material system's start for the game and its configuration come
  // with the material system's glue.
  if (!g_pGame->Init(nullptr))
    return false;

  m_pDedicatedServer = std::make_unique<CModAppSystemGroup>(true, info.m_pParentAppSystemGroup);
  g_AppSystemFactory = CAppSystemGroup::GetFactory();
  // The server runs, to its end, inside this call. A group or an engine
  // that could not start is reported, so the program does not take a
  // server that never ran for one that ended well.
  // (The framework's result for a group that could not start is the same.)
  const int nResult = m_pDedicatedServer->Run();
  return nResult != CModAppSystemGroup::kServerDidNotStart;
}

void CDedicatedServerAPI::ModShutdown() {
  COM_TimestampedLog("CDedicatedServerAPI::ModShutdown");
  // The group has run its shutdown stages at the end of its run.
  m_pDedicatedServer.reset();
  g_AppSystemFactory = nullptr;
  // The group's run stops the engine itself; this catches a run that ended
  // some other way.
  if (eng->GetState() != IEngine::DLL_INACTIVE)
    eng->Unload();
  g_pGame->Shutdown();
  TraceShutdown("COM_ShutdownFileSystem()", 0);
  EngineAPI_SetGameFolders("", "");
}

bool CDedicatedServerAPI::RunFrame() {
  if (eng->GetQuitting() != IEngine::QUIT_NOTQUITTING)
    return false;
  eng->Frame();
  return true;
}

void CDedicatedServerAPI::PostConsoleCommand(const char *pConsoleCommand) {
  EngineAPI().PostConsoleCommand(pConsoleCommand);
}

void CDedicatedServerAPI::UpdateStatus(float *pFPS, int *pActivePlayers, int *pMaxPlayers, char *pMapName,
                                       int nMapNameSize) {
  if (pFPS)
    *pFPS = host_realframetime > 0.0f ? 1.0f / host_realframetime : 0.0f;
  if (pActivePlayers)
    *pActivePlayers = sv.GetNumClients();
  if (pMaxPlayers)
    *pMaxPlayers = sv.GetMaxClients();
  if (pMapName && nMapNameSize > 0)
    Q_strncpy(pMapName, sv.GetMapName(), nMapNameSize);
}

void CDedicatedServerAPI::UpdateHostname(char *pHostname, int nSize) {
  if (pHostname && nSize > 0)
    Q_strncpy(pHostname, sv.GetName(), nSize);
}

void CDedicatedServerAPI::SetSubProcessID(int nID, void *hPipe) {
  s_nSubProcessID = nID;
  s_hSubProcessPipe = hPipe;
}

// The dedicated side of the engine's group (the listen side is in
// modappsystemgroup.cpp).
int CModAppSystemGroup::RunDedicatedServer() {
  // The loop belongs to the dedicated-server program; each of its frames
  // comes back through CDedicatedServerAPI::RunFrame.
  if (!eng->Load(true, Sys_GetBaseDir()))
    return kServerDidNotStart;
  s_pDedicatedExports->RunServer();
  // The engine stops while the systems of this group are still up: its
  // shutdown reaches the server library and the systems it asked for.
  eng->Unload();
  return RUN_OK;
}

namespace {
CDedicatedServerAPI s_DedicatedServerAPI;
} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CDedicatedServerAPI, IDedicatedServerAPI, VENGINE_GVDS_API_VERSION,
                                  s_DedicatedServerAPI);
