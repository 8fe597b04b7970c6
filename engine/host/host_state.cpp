// The host state machine (see host_state.h).
#include "host_state.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "console/cmd.h"
#include "engine.h"
#include "ui/enginemgui.h"
#include "host_frame.h"
#include "host_recovery.h"
#include "host_systems.h"
#include "loop_external.h"
#include "render/mainview.h"
#include "mathlib/mathlib.h"
#include "server/server.h"
#include "testscript.h"

CHostState g_HostState;
bool hostStateRecoveryArmed = false;

namespace {

void DebugEvent(const char *pName) { HostSystems().MaterialDebugEvent(pName); }

void SetBothStates(HOSTSTATES state) {
  g_HostState.m_state = state;
  g_HostState.m_requestedState = state;
}

// The local server's clients, or the local client when no server runs here.
bool AnyClientFullyActive() {
  if (sv.IsActive())
    return HostSystems().ServerAnyClientFullyActive();
  return GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL;
}

bool AnyClientConnected() {
  if (sv.IsActive())
    return HostSystems().ServerAnyClientConnected();
  return GetBaseLocalClient().IsConnected();
}

void RequestLevelChange(const char *pNewLevel, const char *pLandmarkName, HOSTSTATES state) {
  Q_strncpy(g_HostState.m_mapName, pNewLevel, sizeof(g_HostState.m_mapName));
  Q_strncpy(g_HostState.m_landmark, pLandmarkName ? pLandmarkName : "", sizeof(g_HostState.m_landmark));
  g_HostState.SetNextState(state);
}

} // namespace

void CHostState::Init() {
  if (m_requestedState != HS_SHUTDOWN) {
    m_state = HS_RUN;
    m_requestedState = HS_RUN;
  }
  m_mapName[0] = '\0';
  m_landmark[0] = '\0';
  m_saveFile[0] = '\0';
  m_gameRunning = false;
  m_restoreLocation = false;
  m_isBackgroundMap = false;
  m_awaitingConnection = false;
  m_loadGameOption = false;
  m_connectSplitScreen = false;
  m_savedOrigin.Init();
  m_savedAngles.Init();
  m_tickClampTime = 1.0f;
}

void CHostState::StepFrame(float time) {
  try {
    hostStateRecoveryArmed = true;
    for (;;) {
      const HOSTSTATES old = m_state;
      switch (m_state) {
      case HS_NEW_GAME:
        HostSystems().ModelCacheBeginMapLoad();
        State_NewGame();
        break;
      case HS_LOAD_GAME:
        HostSystems().ModelCacheBeginMapLoad();
        State_LoadGame();
        break;
      case HS_CHANGE_LEVEL_SP:
        HostSystems().ModelCacheBeginMapLoad();
        m_tickClampTime = 1.5f;
        State_ChangeLevelSP();
        break;
      case HS_CHANGE_LEVEL_MP:
        HostSystems().ModelCacheBeginMapLoad();
        m_tickClampTime = 0.5f;
        State_ChangeLevelMP();
        break;
      case HS_RUN:
        State_Run(time);
        break;
      case HS_GAME_SHUTDOWN:
        State_GameShutdown();
        break;
      case HS_SHUTDOWN:
        State_Shutdown();
        break;
      case HS_RESTART:
        HostSystems().ModelCacheBeginMapLoad();
        State_Restart();
        break;
      }
      // A frame that starts, loads or changes a level also runs once.
      if (old == HS_RUN || old == HS_SHUTDOWN || old == HS_RESTART)
        break;
    }
  } catch (const CHostRecoveryUnwind &) {
    Init();
  }
}

void CHostState::StoreViewLocation() {
  m_savedOrigin = MainViewOrigin();
  VectorToAngles(MainViewForward(), m_savedAngles);
  // The player stands on the floor 64 units below the eyes.
  m_savedOrigin.z -= 64.0f;
}

void CHostState::RunGameInit() {
  DebugEvent("CHostState::RunGameInit");
  if (SV_IsGameDLLLoaded())
    HostSystems().ServerGameInit();
  m_gameRunning = true;
}

void CHostState::GameShutdown() {
  if (m_gameRunning) {
    HostSystems().ServerGameShutdown();
    m_gameRunning = false;
  }
}

void CHostState::State_NewGame() {
  DebugEvent("CHostState::State_NewGame");
  const bool bSplitScreenConnect = m_connectSplitScreen;
  m_connectSplitScreen = false;

  bool bStarted = false;
  if (!SV_IsGameDLLLoaded())
    SV_InitGameDLL();
  if (!SV_IsGameDLLLoaded()) {
    Warning("Can't start game, no valid server.dll loaded\n");
  } else if (HostSystems().MapIsValid(m_mapName)) {
    bStarted = Host_NewGame(m_mapName, false, m_isBackgroundMap, bSplitScreenConnect, nullptr, nullptr);
  }
  if (bStarted) {
    SetBothStates(HS_RUN);
    return;
  }
  SCR_EndLoadingPlaque();
  GameShutdown();
  SetBothStates(HS_RUN);
  HostSystems().ServerClearReservation();
}

void CHostState::State_LoadGame() {
  DebugEvent("CHostState::State_LoadGame");
  RunGameInit();
  if (HostSystems().SaveLoadGame(m_saveFile, m_loadGameOption)) {
    GetTestScriptMgr()->CheckPoint("load_game");
    SetBothStates(HS_RUN);
    return;
  }
  SCR_EndLoadingPlaque();
  GameShutdown();
  SetBothStates(HS_RUN);
}

void CHostState::State_ChangeLevelSP() {
  DebugEvent("CHostState::State_ChangeLevelSP");
  if (HostSystems().MapIsValid(m_mapName))
    Host_Changelevel(true, m_mapName, m_landmark);
  else
    Msg("Unable to change level!\n");
  SetBothStates(HS_RUN);
}

void CHostState::State_ChangeLevelMP() {
  DebugEvent("CHostState::State_ChangeLevelMP");
  HostSystems().ServerPluginsLevelShutdown();
  if (HostSystems().MapIsValid(m_mapName))
    Host_Changelevel(false, m_mapName, m_landmark);
  else
    Msg("Unable to change level!\n");
  SetBothStates(HS_RUN);
}

void CHostState::State_Run(float time) {
  if (m_tickClampTime > 0.0f) {
    if (AnyClientFullyActive()) {
      m_tickClampTime -= time;
      if (m_tickClampTime < 0.0f)
        m_tickClampTime = 0.0f;
    }
    // Right after a level starts, long loading frames would otherwise be
    // simulated as many ticks at once.
    const float interval = host_state.interval_per_tick;
    if (AnyClientConnected() && time > interval)
      time = interval;
  }

  Host_RunFrame(time);

  switch (m_requestedState) {
  case HS_NEW_GAME:
  case HS_LOAD_GAME:
    HostSystems().LoadingPlaqueShow(m_mapName);
    m_state = HS_GAME_SHUTDOWN;
    break;
  case HS_CHANGE_LEVEL_SP:
  case HS_CHANGE_LEVEL_MP:
    m_state = m_requestedState; // levels change without ending the game
    break;
  case HS_RUN:
    break;
  case HS_GAME_SHUTDOWN:
  case HS_SHUTDOWN:
  case HS_RESTART:
    m_state = HS_GAME_SHUTDOWN;
    break;
  }
}

void CHostState::State_GameShutdown() {
  DebugEvent(m_gameRunning ? "HostState::GameShutdown(active)" : "HostState::GameShutdown");
  if (SV_IsGameDLLLoaded())
    HostSystems().ServerPluginsLevelShutdown();
  GameShutdown();
  HostSystems().SaveClearStateFolder();
  Host_StopLocalServer();
  HostSystems().MapReslistLevelEnded();

  switch (m_requestedState) {
  case HS_NEW_GAME:
  case HS_LOAD_GAME:
  case HS_SHUTDOWN:
  case HS_RESTART:
    m_state = m_requestedState;
    break;
  default:
    SetBothStates(HS_RUN);
    break;
  }
}

void CHostState::State_Shutdown() {
  HostSystems().StopMovieRecording();
  eng->SetNextState(IEngine::DLL_CLOSE);
}

void CHostState::State_Restart() {
  HostSystems().StopMovieRecording();
  eng->SetNextState(IEngine::DLL_CLOSE);
  eng->SetNextState(IEngine::DLL_RESTART);
}

void CHostState::OnClientConnected() {
  DebugEvent("CHostState::OnClientConnected");
  if (!m_awaitingConnection)
    return;
  m_awaitingConnection = false;

  const int nSlot = GetActiveSplitScreenSlot();
  if (m_restoreLocation) {
    m_restoreLocation = false;
    char cmd[256];
    Q_snprintf(cmd, sizeof(cmd), "setpos_exact %f %f %f\n", m_savedOrigin.x, m_savedOrigin.y,
               m_savedOrigin.z);
    Cbuf_AddText(nSlot, cmd);
    Q_snprintf(cmd, sizeof(cmd), "setang_exact %f %f %f\n", m_savedAngles.x, m_savedAngles.y,
               m_savedAngles.z);
    Cbuf_AddText(nSlot, cmd);
  }

  ConVarRef reload_materials("reload_materials", true);
  if (reload_materials.IsValid() && reload_materials.GetInt() != 0) {
    reload_materials.SetValue(0);
    Cbuf_AddText(nSlot, "mat_reloadallmaterials\n");
  }
}

void CHostState::OnClientDisconnected() { DebugEvent("CHostState::OnClientDisconnected"); }

// Requests.

void HostState_NewGame(const char *pMapName, bool bRememberLocation, bool bBackground,
                       bool bSplitScreenConnect) {
  V_StripExtension(pMapName, g_HostState.m_mapName, sizeof(g_HostState.m_mapName));
  g_HostState.m_landmark[0] = '\0';
  g_HostState.m_restoreLocation = bRememberLocation;
  g_HostState.m_isBackgroundMap = bBackground;
  g_HostState.m_connectSplitScreen = bSplitScreenConnect;
  g_HostState.m_awaitingConnection = true;
  if (bRememberLocation)
    g_HostState.StoreViewLocation();
  g_HostState.SetNextState(HS_NEW_GAME);
}

void HostState_LoadGame(const char *pSaveFileName, bool bRememberLocation, bool bLoadGameOption) {
  CHostSystems &systems = HostSystems();
  if (!systems.SaveFileExists(pSaveFileName)) {
    Warning("Save file %s can't be found!\n", pSaveFileName);
    SCR_EndLoadingPlaque();
    return;
  }
  Q_strncpy(g_HostState.m_saveFile, pSaveFileName, sizeof(g_HostState.m_saveFile));
  systems.ServerPreLoadSave(pSaveFileName, sv.IsActive());
  g_HostState.m_restoreLocation = bRememberLocation;
  g_HostState.m_loadGameOption = bLoadGameOption;
  g_HostState.m_isBackgroundMap = false;
  g_HostState.m_connectSplitScreen = false;
  g_HostState.m_awaitingConnection = true;
  if (bRememberLocation)
    g_HostState.StoreViewLocation();
  g_HostState.SetNextState(HS_LOAD_GAME);
}

void HostState_ChangeLevelSP(const char *pNewLevel, const char *pLandmarkName) {
  RequestLevelChange(pNewLevel, pLandmarkName, HS_CHANGE_LEVEL_SP);
}

void HostState_ChangeLevelMP(const char *pNewLevel, const char *pLandmarkName) {
  RequestLevelChange(pNewLevel, pLandmarkName, HS_CHANGE_LEVEL_MP);
}

void HostState_GameShutdown() {
  const HOSTSTATES state = g_HostState.m_state;
  if (state == HS_GAME_SHUTDOWN || state == HS_SHUTDOWN || state == HS_RESTART)
    return;
  // A quit or restart still waiting for the next frame passes through the
  // game's shutdown anyway; replacing it (a disconnect arriving in the same
  // frame as "quit") would lose it and leave the engine running.
  const HOSTSTATES requested = g_HostState.m_requestedState;
  if (requested == HS_SHUTDOWN || requested == HS_RESTART)
    return;
  g_HostState.SetNextState(HS_GAME_SHUTDOWN);
}

void HostState_Shutdown() { g_HostState.SetNextState(HS_SHUTDOWN); }
void HostState_Restart() { g_HostState.SetNextState(HS_RESTART); }

void HostState_SetSpawnLocation(const Vector &origin, const QAngle &angles) {
  g_HostState.m_savedOrigin = origin;
  g_HostState.m_savedAngles = angles;
  g_HostState.m_restoreLocation = true;
}

bool HostState_IsTransitioningToLoad() {
  const HOSTSTATES requested = g_HostState.m_requestedState;
  return requested >= HS_NEW_GAME && requested <= HS_CHANGE_LEVEL_MP;
}

bool HostState_IsGameShuttingDown() {
  return g_HostState.m_state == HS_GAME_SHUTDOWN || g_HostState.m_requestedState == HS_GAME_SHUTDOWN;
}

void HostState_RunGameInit() { g_HostState.RunGameInit(); }

const char *HostState_GetLevelName() { return g_HostState.m_mapName; }
void HostState_SetSpawnFailed() { g_HostState.m_spawnFailed = true; }
void HostState_ClearSpawnFailed() { g_HostState.m_spawnFailed = false; }
bool HostState_DidSpawnFail() { return g_HostState.m_spawnFailed; }

void HostState_Init() { g_HostState.Init(); }
void HostState_Frame(float time) { g_HostState.StepFrame(time); }
void HostState_OnClientConnected() { g_HostState.OnClientConnected(); }
void HostState_OnClientDisconnected() { g_HostState.OnClientDisconnected(); }
