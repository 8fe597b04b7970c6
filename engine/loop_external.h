// Functions of the system layer, the host start-up and level code, the
// server library loader, sound, voice and networking that the engine frame
// calls. Declared here until their own headers exist on this branch.
#pragma once

#include "basis1/interface.h"

// System layer.
extern CreateInterfaceFn g_AppSystemFactory;
bool Sys_Init(CreateInterfaceFn appSystemFactory, const char *pBaseDir, void *pMainWindow, bool bDedicated);
void Sys_Shutdown();

// Host start-up and levels.
bool Host_NewGame(const char *pMapName, bool bLoadGame, bool bBackgroundLevel, bool bSplitScreenConnect,
                  const char *pszOldMap, const char *pszLandmark);
void Host_Changelevel(bool bLoadFromSavedGame, const char *pMapName, const char *pszLandmark);
void Host_StopLocalServer();
bool SV_InitGameDLL();
bool SV_IsGameDLLLoaded();
void SV_Frame(bool bFinalTick);

// Networking.
void NET_RunFrame(double flRealTime);
void NET_SendQueuedPackets();
void NET_SetTime(double flRealTime);
void NET_InitQueuedPacketSender();
bool NET_IsDedicated();
bool NET_IsMultiplayer();
void NET_SetMultiplayer(bool bMultiplayer);

// Sound and voice.
void S_Update(const void *pListenerStates);
bool Voice_Idle(float flFrameTime);
bool Voice_IsRecording();

// The host's common record: the simulation tick interval in seconds (1/60
// from start-up; a map start takes the server library's).
float Host_GetIntervalPerTick();
void Host_SetIntervalPerTick(float flInterval);
