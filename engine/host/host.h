// The engine host's start-up, shutdown and errors, the user configuration,
// and the level operations the host state machine calls: start a map on the
// local server, change level, disconnect, and free the world between
// levels. Main thread only.
#pragma once

#include "buildnum.h"

#include "basis0/dbg.h"

// Brings the engine's services up in their fixed order; a failing essential
// service is fatal inside that service.
void Host_Init(bool bDedicated);
// Takes them down in reverse order; a second call only complains.
void Host_Shutdown();


// Prints "\nHost_Error: ..." and disconnects; unwinds to the host-state
// recovery point when armed, else returns. Fatal on a dedicated engine or
// when raised while one is being handled.
void Host_Error(const char *pFormat, ...) FMTFUNC(1, 2);
void Host_EndGame(bool bShowMainMenu, const char *pFormat, ...) FMTFUNC(2, 3);

// Runs "cfg/config.cfg" (or "config_default.cfg" on a first start, then
// writes config.cfg at once) and fills in the essential key bindings.
void Host_ReadConfiguration(int nController);
// Writes "cfg/<name>" (null: "config.cfg"): "unbindall", the bindings and
// the archived variables. Only while allowed and after the configuration
// was read.
void Host_WriteConfiguration(int nController, const char *pFileName);
// Sets the few variables the engine needs before anything is executed from
// their values in config.cfg.
void Host_RestoreEarlyVariables();
// The configuration read that comes before start-up; there is nothing to
// read yet (seams/host_seam.cpp).
void Host_ReadPreStartupConfiguration();

// True once Host_Init has finished, until Host_Shutdown.
extern bool host_initialized;
bool Host_IsInitialized();
bool Host_IsDedicatedServer();
// The engine runs with low-violence content.
bool Host_IsLowViolence();

// The host's common record: the loaded world and the tick length.
struct model_t;
struct worldbrushdata_t;
class CCommonHostState {
public:
  // Stores the model and its brush data (none for no model); setting the
  // same model again does nothing.
  void SetWorldModel(model_t *pModel);

  model_t *worldmodel = nullptr;
  worldbrushdata_t *worldbrush = nullptr;
  float interval_per_tick = 1.0f / 60.0f;
};
extern CCommonHostState host_state;

// Level start, change and teardown.
bool Host_NewGame(const char *pMapName, bool bLoadGame, bool bBackgroundLevel, bool bSplitScreenConnect,
                  const char *pOldLevel = nullptr, const char *pLandmark = nullptr);
void Host_Changelevel(bool bSinglePlayer, const char *pMapName, const char *pLandmark);
void Host_Disconnect(bool bShowMainMenu);
void Host_StopLocalServer();
void Host_FreeStateAndWorld(bool bForce);
void Host_FreeToLowMark(bool bForce);
// With an active local server: at most one player slot; else the local
// client's game has exactly one.
bool Host_IsSinglePlayerGame();
// The value given to "host_map": the name without extension plus ".bsp"
// (at most 259 characters) when the engine renders, else the name.
const char *Host_SetMapVariable(const char *pMapName);
// Nesting depth of Host_Disconnect calls; 0 outside them.
int Host_DisconnectDepth();

// The map commands' modes.
extern bool mapEditMode;
extern bool mapCommentaryMode;
