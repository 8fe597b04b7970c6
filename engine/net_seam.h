// What the host calls of the engine's networking: start-up and shutdown,
// single-player or multiplayer mode, the listening server socket and the
// bit-buffer error handler. net_standin.cpp answers until the networking
// code lands.
#pragma once

void NET_Init(bool bDedicated);
void NET_Shutdown();
void NET_SetMultiplayer(bool bMultiplayer);
bool NET_IsMultiplayer();
void NET_ListenSocket(int nSocket, bool bListen);
int NET_GetUDPPort(int nSocket);
void InstallBitBufErrorHandler();
// The platform's socket manager.
void PlexoSocketMgr_Init();
void PlexoSocketMgr_Shutdown();
// Ends the data-table instrumentation, writing its files when -dti was on.
void DTI_Term();
