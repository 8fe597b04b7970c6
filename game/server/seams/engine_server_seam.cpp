// Stand-in for the engine's server interface operations (see
// engine_server_seam.h): a listen server that is not paused, not logging and
// keeps time scale 1; commands are dropped and no save is loaded.
#include "seams/engine_server_seam.h"

namespace {
float s_flTimescale = 1.0f;
}

bool EngineServer_IsDedicatedServer() { return false; }
bool EngineServer_IsCreatingXboxReslist() { return false; }
bool EngineServer_IsLogEnabled() { return false; }
bool EngineServer_IsPaused() { return false; }
float EngineServer_GetTimescale() { return s_flTimescale; }
void EngineServer_SetTimescale(float flTimescale) { s_flTimescale = flTimescale; }
void EngineServer_ServerCommand(const char *) {}
void EngineServer_ServerExecute() {}
bool EngineServer_LoadGameState(const char *, bool) { return false; }
void EngineServer_LoadAdjacentEnts(const char *, const char *) {}
bool EngineServer_IsOverrideLoadGameEntsOn() { return false; }
void EngineServer_ClearSaveDirAfterClientLoad() {}
bool EngineServer_IsLowViolence() { return false; }
void EngineServer_RefreshScreenIfNecessary() {}
