// The host state machine: decides once per engine frame whether to start a
// game, load one, change level, run a frame, end the game, quit or restart.
// Commands never start or stop a game themselves; they file a request here,
// and the next frame carries it out outside any command handler. Main thread.
#pragma once

#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#include <cstdint>

// The numbers are fixed: callers test ranges of them.
enum HOSTSTATES : int32_t {
  HS_NEW_GAME = 0,
  HS_LOAD_GAME = 1,
  HS_CHANGE_LEVEL_SP = 2,
  HS_CHANGE_LEVEL_MP = 3,
  HS_RUN = 4,
  HS_GAME_SHUTDOWN = 5,
  HS_SHUTDOWN = 6,
  HS_RESTART = 7,
};

class CHostState {
public:
  void Init();
  void StepFrame(float time);
  void OnClientConnected();
  void OnClientDisconnected();

  void SetNextState(HOSTSTATES nextState) { m_requestedState = nextState; }
  void StoreViewLocation();
  void RunGameInit();
  void GameShutdown();

  void State_NewGame();
  void State_LoadGame();
  void State_ChangeLevelSP();
  void State_ChangeLevelMP();
  void State_Run(float time);
  void State_GameShutdown();
  void State_Shutdown();
  void State_Restart();

  HOSTSTATES m_state = HS_RUN;
  HOSTSTATES m_requestedState = HS_RUN;
  Vector m_savedOrigin{};
  QAngle m_savedAngles{};
  char m_mapName[256] = {};
  char m_landmark[256] = {};
  char m_saveFile[256] = {};
  float m_tickClampTime = 0.0f; // while positive, frames are held to one tick
  bool m_gameRunning = false;   // the server library's game shutdown is owed
  bool m_restoreLocation = false;
  bool m_isBackgroundMap = false;
  bool m_awaitingConnection = false;
  bool m_loadGameOption = false;
  bool m_connectSplitScreen = false;
  bool m_spawnFailed = false;
};

extern CHostState g_HostState;

// Set by the first host-state frame and never cleared: from then on a host
// error unwinds to the state machine's recovery point.
extern bool hostStateRecoveryArmed;

// Requests: each only stores its data; the next frame does the work.
void HostState_NewGame(const char *pMapName, bool bRememberLocation, bool bBackground,
                       bool bSplitScreenConnect);
void HostState_LoadGame(const char *pSaveFileName, bool bRememberLocation, bool bLoadGameOption);
void HostState_ChangeLevelSP(const char *pNewLevel, const char *pLandmarkName);
void HostState_ChangeLevelMP(const char *pNewLevel, const char *pLandmarkName);
void HostState_GameShutdown();
void HostState_Shutdown();
void HostState_Restart();
void HostState_SetSpawnLocation(const Vector &origin, const QAngle &angles);

bool HostState_IsTransitioningToLoad();
bool HostState_IsGameShuttingDown();
const char *HostState_GetLevelName();
void HostState_SetSpawnFailed();
void HostState_ClearSpawnFailed();
bool HostState_DidSpawnFail();

void HostState_Init();
void HostState_Frame(float time);
void HostState_OnClientConnected();
void HostState_OnClientDisconnected();
