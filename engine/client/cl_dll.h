// The engine's hold on the client library: loading it from "GAMEBIN",
// connecting it, and unloading it. The interfaces stay owned by the
// library. Main thread only.
#pragma once

#include "basis1/interface.h"
#include "ibaseclientdll.h"

class ClientClass;
class IClientEntityList;
class IClientRenderTargets;
class IPrediction;

// The client library's game interface; null when no library is loaded.
extern IBaseClientDLL *g_ClientDLL;
// Its render targets; null when the library serves none.
extern IClientRenderTargets *g_pClientRenderTargets;
// Its entity list and prediction, taken when the library is initialised;
// null before and without a library.
extern IClientEntityList *entitylist;
extern IPrediction *g_pClientSidePrediction;

// Loads "client.dll" from "GAMEBIN" and takes "VClient016" (fatal when the
// library, its factory or that interface is missing), then asks for
// "ClientRenderTargets001"; returns whether that last one exists.
bool ClientDLL_Load();
// Hands the client library the application-system factory and the engine's
// globals (the library's first operation).
void ClientDLL_Connect();
void ClientDLL_Disconnect();
// Shuts the library down and unloads it.
void ClientDLL_Shutdown();
void ClientDLL_Unload();
CreateInterfaceFn ClientDLL_GetFactory();
// The client library's networked classes, a list linked through m_pNext;
// null while no library serves one.
ClientClass *ClientDLL_GetAllClasses();
// Tells the client library where the engine is in its frame; nothing
// without a library.
void ClientDLL_FrameStageNotify(ClientFrameStage_t stage);
