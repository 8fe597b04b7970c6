// Loading the client library and keeping its interfaces.
#include "cl_dll.h"

#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "ibaseclientdll.h"
#include "host/sys.h"

IBaseClientDLL *g_ClientDLL = nullptr;
IClientRenderTargets *g_pClientRenderTargets = nullptr;
IClientEntityList *entitylist = nullptr;
IPrediction *g_pClientSidePrediction = nullptr;

namespace {

CSysModule *s_pClientModule = nullptr;
CreateInterfaceFn s_ClientFactory = nullptr;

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
  // The engine's global variables come with the client state.
  if (g_ClientDLL)
    g_ClientDLL->Connect(g_AppSystemFactory, nullptr);
}

void ClientDLL_Disconnect() {
  if (g_ClientDLL)
    g_ClientDLL->Disconnect();
}

void ClientDLL_Shutdown() {
  if (g_ClientDLL)
    g_ClientDLL->Shutdown();
  ClientDLL_Unload();
}

void ClientDLL_Unload() {
  if (s_pClientModule && g_pFullFileSystem)
    g_pFullFileSystem->UnloadModule(s_pClientModule);
  s_pClientModule = nullptr;
  s_ClientFactory = nullptr;
  g_ClientDLL = nullptr;
  g_pClientRenderTargets = nullptr;
}

CreateInterfaceFn ClientDLL_GetFactory() { return s_ClientFactory; }

void ClientDLL_FrameStageNotify(ClientFrameStage_t stage) {
  if (g_ClientDLL)
    g_ClientDLL->FrameStageNotify(stage);
}

ClientClass *ClientDLL_GetAllClasses() { return g_ClientDLL ? g_ClientDLL->GetAllClasses() : nullptr; }
