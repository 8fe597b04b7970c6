// Stand-in for the operations of the engine's server interface
// ("VEngineServer022") that the library's entry calls, until the engine's
// game server serves it with its declared slots: the interface is acquired
// (and required) at start-up, but its operations are reached through these
// functions, which give the answers of an engine with no server running.
#pragma once

bool EngineServer_IsDedicatedServer();
bool EngineServer_IsCreatingXboxReslist();
bool EngineServer_IsLogEnabled();
bool EngineServer_IsPaused();
float EngineServer_GetTimescale();
void EngineServer_SetTimescale(float flTimescale);
// Appends the line to the engine's command buffer; ServerExecute runs it.
void EngineServer_ServerCommand(const char *pCommand);
void EngineServer_ServerExecute();
bool EngineServer_LoadGameState(const char *pMapName, bool bCreatePlayers);
void EngineServer_LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName);
bool EngineServer_IsOverrideLoadGameEntsOn();
void EngineServer_ClearSaveDirAfterClientLoad();
bool EngineServer_IsLowViolence();
void EngineServer_RefreshScreenIfNecessary();
