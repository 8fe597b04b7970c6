// Loading the client library, keeping its interfaces and calling it.
#include "client/cl_dll.h"

#include "client/client.h"
#include "client/splitscreen.h"
#include "console/cmd.h"
#include "host/host.h"
#include "host/sys.h"
#include "networktables/dt_recv_eng.h"
#include "ui/toolframework.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "client_class.h"
#include "filesystem.h"
#include "globalvars.h"
#include "iprediction.h"
#include "icliententitylist.h"

#include <vector>

IBaseClientDLL *g_ClientDLL = nullptr;
IClientRenderTargets *g_pClientRenderTargets = nullptr;
IClientEntityList *entitylist = nullptr;
IPrediction *g_pClientSidePrediction = nullptr;
IClientLeafSystem *g_pClientLeafSystem = nullptr;
IClientAlphaPropertyMgr *g_pClientAlphaPropertyMgr = nullptr;
CGlobalVarsBase g_ClientGlobals;

namespace {

CSysModule *s_pClientModule = nullptr;
CreateInterfaceFn s_ClientFactory = nullptr;

// Commands the client library may run even while its commands are
// restricted ("playgamesound" appears once although it was asked twice).
constexpr const char *kUnrestrictedCommands[] = {
    "cancelselect",     "menuselect",      "playgamesound",   "_cl_classmenuopen", "cl_buy_favorite",
    "voice_modenable",  "togglescores",    "spec_next",       "spec_prev",         "spec_mode",
    "spec_menu",        "spec_autodirector", "overview_zoom", "overview_mode",     "overview_health",
    "overview_names",   "overview_tracks", "overview_locked", "overview_alpha",    "cc_lookup_crc",
};

template <typename T> T *RequireInterface(const char *pVersion, const char *pFailure) {
  auto *p = static_cast<T *>(s_ClientFactory(pVersion, nullptr));
  if (!p)
    Sys_Error("%s", pFailure);
  return p;
}

} // namespace

bool ClientDLL_Load() {
  s_pClientModule = g_pFullFileSystem ? g_pFullFileSystem->LoadModule("client.dll", "GAMEBIN") : nullptr;
  if (!s_pClientModule)
    Sys_Error("Could not load library client");
  s_ClientFactory = Sys_GetFactory(s_pClientModule);
  if (!s_ClientFactory)
    Sys_Error("Could not find factory interface in library client");
  g_ClientDLL = static_cast<IBaseClientDLL *>(s_ClientFactory(CLIENT_DLL_INTERFACE_VERSION, nullptr));
  if (!g_ClientDLL)
    Sys_Error("Could not get client.dll interface from library client");
  g_pClientRenderTargets =
      static_cast<IClientRenderTargets *>(s_ClientFactory(CLIENTRENDERTARGETS_INTERFACE_VERSION, nullptr));
  return g_pClientRenderTargets != nullptr;
}

void ClientDLL_Connect() {
  if (g_ClientDLL)
    g_ClientDLL->Connect(g_AppSystemFactory, &g_ClientGlobals);
}

int ClientDLL_Disconnect() { return g_ClientDLL ? g_ClientDLL->Disconnect(), 1 : 0; }

void ClientDLL_Init() {
  if (g_ClientDLL) {
    COM_TimestampedLog("g_ClientDLL->Init");
    if (!g_ClientDLL->Init(g_AppSystemFactory, &g_ClientGlobals))
      Sys_Error("Client.dll Init() in library client failed.");
    if (s_ClientFactory) {
      COM_TimestampedLog("g_pClientSidePrediction->Init");
      g_pClientSidePrediction = RequireInterface<IPrediction>(
          VCLIENT_PREDICTION_INTERFACE_VERSION, "Could not get IPrediction interface from library client");
      g_pClientSidePrediction->Init();
      entitylist = RequireInterface<IClientEntityList>(
          VCLIENTENTITYLIST_INTERFACE_VERSION, "Could not get client entity list interface from library client");
      g_pClientLeafSystem = RequireInterface<IClientLeafSystem>(
          CLIENTLEAFSYSTEM_INTERFACE_VERSION, "Could not get client leaf system interface from library client");
      g_pClientAlphaPropertyMgr = RequireInterface<IClientAlphaPropertyMgr>(
          CLIENT_ALPHA_PROPERTY_MGR_INTERFACE_VERSION,
          "Could not get client alpha property mgr interface from library client");
      ToolFramework()->ClientInit(s_ClientFactory);
    }
    // The graphics support checks come with the material system.
  }
  COM_TimestampedLog("ClientDLL_InitRecvTableMgr");
  ClientDLL_InitRecvTableMgr();
  for (const char *pName : kUnrestrictedCommands)
    if (!Cmd_IsClientCommandExempt(pName))
      Cmd_AddClientCommandExemption(pName);
}

void ClientDLL_InitRecvTableMgr() {
  std::vector<RecvTable *> tables;
  for (ClientClass *pClass = ClientDLL_GetAllClasses(); pClass; pClass = pClass->m_pNext) {
    if (int(tables.size()) >= MAX_CLIENT_DATATABLES)
      Error("ClientDLL_InitRecvTableMgr: overflowed MAX_DATATABLES");
    tables.push_back(pClass->m_pRecvTable);
  }
  RecvTable_Init(tables.data(), int(tables.size()));
}

void ClientDLL_Shutdown() {
  ToolFramework()->ClientShutdown();
  RecvTable_Term(true);
  // The UI toolkit's frame updates and the material cache step around this
  // come with those systems.
  if (g_pClientSidePrediction)
    g_pClientSidePrediction->Shutdown();
  entitylist = nullptr;
  g_pClientSidePrediction = nullptr;
  g_pClientLeafSystem = nullptr;
  g_pClientAlphaPropertyMgr = nullptr;
  if (g_ClientDLL)
    g_ClientDLL->Shutdown();
}

void ClientDLL_Unload() {
  if (g_ClientDLL)
    g_ClientDLL->Disconnect();
  if (s_pClientModule && g_pFullFileSystem)
    g_pFullFileSystem->UnloadModule(s_pClientModule);
  s_pClientModule = nullptr;
  s_ClientFactory = nullptr;
  g_ClientDLL = nullptr;
  g_pClientRenderTargets = nullptr;
}

CreateInterfaceFn ClientDLL_GetFactory() { return s_ClientFactory; }

// Without a client library the engine's own class list is empty: nothing
// is received on a dedicated server.
namespace {
ClientClass *s_pEngineClasses = nullptr;
} // namespace

ClientClass *ClientDLL_GetAllClasses() { return g_ClientDLL ? g_ClientDLL->GetAllClasses() : s_pEngineClasses; }
void ClientDLL_SetEngineClasses(ClientClass *pClasses) { s_pEngineClasses = pClasses; }
ClientClass *ClientDLL_GetEngineClasses() { return s_pEngineClasses; }

void ClientDLL_FrameStageNotify(ClientFrameStage_t stage) {
  if (g_ClientDLL)
    g_ClientDLL->FrameStageNotify(stage);
}

void ClientDLL_FrameUpdate() {
  if (g_ClientDLL && !Host_IsDedicatedServer())
    g_ClientDLL->HudUpdate(true);
}

void ClientDLL_ProcessInput() {
  if (!g_ClientDLL)
    return;
  FOR_EACH_VALID_SPLITSCREEN_PLAYER(i) {
    ACTIVE_SPLITSCREEN_PLAYER_GUARD(i);
    g_ClientDLL->HudProcessInput(GetLocalClient().m_nSignonState > SIGNONSTATE_CHALLENGE);
  }
}

void ClientDLL_VideoModeChanged() {
  if (g_ClientDLL)
    g_ClientDLL->HudVidInit();
}

void ClientDLL_ReportVoiceStatus(int entindex, int nSlot, bool bTalking) {
  if (g_ClientDLL)
    g_ClientDLL->VoiceStatus(entindex, nSlot, bTalking);
}

int ClientDLL_SplitScreenChanged() { return g_ClientDLL ? g_ClientDLL->OnSplitScreenStateChanged() : 0; }

unsigned int ClientDLL_FullscreenPanel() { return g_ClientDLL ? g_ClientDLL->GetFullscreenClientDLLVPanel() : 0; }

void ClientDLL_HudText(const char *pText) {
  if (g_ClientDLL)
    g_ClientDLL->HudText(pText);
}

int ClientDLL_NoVoiceTarget(int *pOut) {
  if (pOut)
    *pOut = 0;
  return -1;
}
