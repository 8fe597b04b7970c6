// The engine's hold on the client library: loading it from "GAMEBIN",
// taking its interfaces, starting and stopping it, and every call the
// engine makes into it at fixed points of the frame. The interfaces stay
// owned by the library. Without a library (a dedicated server) every call
// here does nothing and answers 0. Main thread only.
#pragma once

#include "basis1/interface.h"
#include "ibaseclientdll.h"

class ClientClass;
class CGlobalVarsBase;
class IClientEntityList;
class IClientRenderTargets;
class IPrediction;
class IClientLeafSystem;
class IClientAlphaPropertyMgr;

#define CLIENTLEAFSYSTEM_INTERFACE_VERSION "ClientLeafSystem002"
#define CLIENT_ALPHA_PROPERTY_MGR_INTERFACE_VERSION "ClientAlphaPropertyMgrV001"

// The client library's game interface; null when no library is loaded.
extern IBaseClientDLL *g_ClientDLL;
// Its render targets; null when the library serves none.
extern IClientRenderTargets *g_pClientRenderTargets;
// Its entity list, prediction, leaf system and alpha properties, taken when
// the library is initialised; null before and without a library.
extern IClientEntityList *entitylist;
extern IPrediction *g_pClientSidePrediction;
extern IClientLeafSystem *g_pClientLeafSystem;
extern IClientAlphaPropertyMgr *g_pClientAlphaPropertyMgr;
// The global variables handed to the client library.
extern CGlobalVarsBase g_ClientGlobals;

// The most classes (and so receive tables) a client library may network.
constexpr int MAX_CLIENT_DATATABLES = 1024;

// Loads "client.dll" from "GAMEBIN" and takes "VClient016" (fatal when the
// library, its factory or that interface is missing), then asks for
// "ClientRenderTargets001"; returns whether that last one exists.
bool ClientDLL_Load();
// Hands the client library the application-system factory and the client
// globals (the library's first operation).
void ClientDLL_Connect();
int ClientDLL_Disconnect();
// At host start-up: starts the library and its prediction, takes its other
// interfaces (each missing one is fatal), builds the receive tables and
// lists the commands the library may run while its commands are
// restricted.
void ClientDLL_Init();
// Builds the receive-table decoders from the library's class list; more
// than MAX_CLIENT_DATATABLES classes is fatal.
void ClientDLL_InitRecvTableMgr();
// At host shut-down: the library stops; it stays loaded until unloaded.
void ClientDLL_Shutdown();
// When the engine's group goes: disconnects and unloads the library.
void ClientDLL_Unload();
CreateInterfaceFn ClientDLL_GetFactory();
// The client library's networked classes, a list linked through m_pNext;
// null while no library serves one.
ClientClass *ClientDLL_GetAllClasses();
// Classes the engine made itself (a relay without a client library); they
// answer ClientDLL_GetAllClasses while no library is loaded.
void ClientDLL_SetEngineClasses(ClientClass *pClasses);
ClientClass *ClientDLL_GetEngineClasses();
// Tells the client library where the engine is in its frame.
void ClientDLL_FrameStageNotify(ClientFrameStage_t stage);
// The HUD's update once per host frame (not on a dedicated server).
void ClientDLL_FrameUpdate();
// The HUD's input for every valid split-screen slot, that slot active.
void ClientDLL_ProcessInput();
void ClientDLL_VideoModeChanged();
void ClientDLL_ReportVoiceStatus(int entindex, int nSlot, bool bTalking);
int ClientDLL_SplitScreenChanged();
unsigned int ClientDLL_FullscreenPanel();
void ClientDLL_HudText(const char *pText);
// Voice chat's fixed answer: no target (clears the output, answers -1).
int ClientDLL_NoVoiceTarget(int *pOut);
