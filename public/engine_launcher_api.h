// The engine's entry for the launcher: IEngineAPI ("VENGINE_LAUNCHER_API_VERSION004"),
// an application system of the launcher's group. Per launcher pass the group
// connects and initialises it, hands it the start-up record and runs it; the
// run's result tells the launcher whether to start another pass.
// Main thread only.
#pragma once

#include "appframework/iappsystem.h"

class CAppSystemGroup;

#define VENGINE_LAUNCHER_API_VERSION "VENGINE_LAUNCHER_API_VERSION004"

// Results of IEngineAPI::Run (Init answers with InitReturnVal_t).
enum EngineRunResult_t {
  RUN_OK = 3,      // the engine quit normally
  RUN_RESTART = 4, // the engine asks the launcher for a new pass
};

// The start-up record; the texts belong to the launcher and outlive the pass.
struct StartupInfo_t {
  void *m_pInstance = nullptr;
  const char *m_pBaseDirectory = nullptr; // the launcher's base folder
  const char *m_pInitialMod = nullptr;    // the game folder to start
  const char *m_pInitialGame = nullptr;   // the default game folder
  CAppSystemGroup *m_pParentAppSystemGroup = nullptr;
  bool m_bTextMode = false;
};

class IEngineAPI : public IAppSystem {
public:
  // Copies the record; false stops the pass.
  virtual bool SetStartupInfo(StartupInfo_t &info) = 0;
  // Runs the engine until it quits; an EngineRunResult_t, or -1 when the
  // engine's own group could not start.
  virtual int Run() = 0;
  virtual void SetEngineWindow(void *hWnd) = 0;
  virtual void PostConsoleCommand(const char *pConsoleCommand) = 0;
  virtual bool IsRunningSimulation() const = 0;
  virtual void ActivateSimulation(bool bActive) = 0;
  virtual void SetMap(const char *pMapName) = 0;

protected:
  ~IEngineAPI() = default;
};
