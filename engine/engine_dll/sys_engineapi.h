// The engine library's side of the launcher boundary: CEngineAPI, served as
// "VENGINE_LAUNCHER_API_VERSION004", and CModAppSystemGroup, the engine's own
// group that loads the game libraries and runs the main loop. Main thread.
#pragma once

#include "appframework/appframework.h"
#include "basis1/utlstring.h"
#include "engine_launcher_api.h"

class IFileSystem;

class CEngineAPI final : public IEngineAPI {
public:
  bool Connect(CreateInterfaceFn factory) override;
  void Disconnect() override;
  void *QueryInterface(const char *pInterfaceName) override;
  InitReturnVal_t Init() override;
  void Shutdown() override;
  const AppSystemInfo_t *GetDependencies() override { return nullptr; }
  int GetTier() override { return 3; }
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override;

  bool SetStartupInfo(StartupInfo_t &info) override;
  int Run() override;
  void SetEngineWindow(void *hWnd) override;
  void PostConsoleCommand(const char *pConsoleCommand) override;
  bool IsRunningSimulation() const override;
  void ActivateSimulation(bool bActive) override;
  void SetMap(const char *pMapName) override;

  // Runs engine frames until the engine quits; true when a restart was
  // asked. The loop itself belongs to the engine's frame code.
  bool MainLoop();

  const StartupInfo_t &GetStartupInfo() const { return m_StartupInfo; }

private:
  bool OnStartup(void *pInstance, const char *pInitialMod);
  InitReturnVal_t HandleSetModeError();
  int RunListenServer();
  bool ModInit(const char *pInitialMod, const char *pInitialGame);
  void ModShutdown();

  IFileSystem *m_pFileSystem = nullptr;
  void *m_pEditor = nullptr;
  void *m_hEditorWindow = nullptr;
  bool m_bEditMode = false;
  StartupInfo_t m_StartupInfo;
};

// The one engine API object of the library.
CEngineAPI &EngineAPI();

// The game folder's name (the last component of the initial game) and the
// default game folder, kept from ModInit to ModShutdown.
const char *EngineAPI_GetModDirectory();
const char *EngineAPI_GetDefaultGame();
// Keeps owned copies of the game folder's name (from the initial game path)
// and of the default game; empty texts clear them.
void EngineAPI_SetGameFolders(const char *pInitialMod, const char *pDefaultGame);

// The connection steps both engine entries take first: keep the factory as
// the application-system factory, connect the utility library, register the
// resource precachers. Answers the file system, null when it is missing.
IFileSystem *EngineAPI_ConnectCommon(CreateInterfaceFn factory);
// Undoes EngineAPI_ConnectCommon.
void EngineAPI_DisconnectCommon();

// The folder name of a game path: after its last backslash, else its last
// slash, else the whole path.
const char *EngineAPI_GameFolderName(const char *pGamePath);

class CModAppSystemGroup final : public CAppSystemGroup {
public:
  CModAppSystemGroup(bool bServerOnly, CAppSystemGroup *pParentAppSystem = nullptr);

  // Main's result on a dedicated run whose engine did not start (the
  // framework's result for a group that could not start).
  static constexpr int kServerDidNotStart = -1;

  bool Create() override;
  bool PreInit() override { return true; }
  int Main() override;
  void PostShutdown() override {}
  void Destroy() override;

private:
  bool AddLegacySystems();
  // Starts the engine in dedicated mode and hands the loop to the program.
  int RunDedicatedServer();
  bool ModuleAlreadyInList(const CUtlVector<AppSystemInfo_t> &list, const char *pModuleName,
                           const char *pInterfaceName) const;

  bool m_bServerOnly;
};
