// CDedicatedServerAPI, served as "VENGINE_GVDS_API_VERSION002": the engine's
// entry for a dedicated-server program (public/idedicatedserverapi.h). It
// shares its connection steps, its game-folder bookkeeping and its command
// posting with CEngineAPI, and runs CModAppSystemGroup with the dedicated
// flag set, whose Main hands the loop to the program's RunServer.
// Main thread only, except what the engine's logging reaches.
#pragma once

#include "engine_launcher_api.h"
#include "idedicatedserverapi.h"

#include <memory>

class CModAppSystemGroup;

class CDedicatedServerAPI final : public IDedicatedServerAPI {
public:
  CDedicatedServerAPI();
  ~CDedicatedServerAPI();

  bool Connect(CreateInterfaceFn factory) override;
  void Disconnect() override;
  void *QueryInterface(const char *pInterfaceName) override;
  InitReturnVal_t Init() override;
  void Shutdown() override;
  const AppSystemInfo_t *GetDependencies() override { return nullptr; }
  int GetTier() override { return 3; }
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override;

  bool ModInit(StartupInfo_t &info) override;
  void ModShutdown() override;
  bool RunFrame() override;
  void PostConsoleCommand(const char *pConsoleCommand) override;
  void UpdateStatus(float *pFPS, int *pActivePlayers, int *pMaxPlayers, char *pMapName,
                    int nMapNameSize) override;
  void UpdateHostname(char *pHostname, int nSize) override;
  void SetSubProcessID(int nID, void *hPipe) override;

private:
  std::unique_ptr<CModAppSystemGroup> m_pDedicatedServer;
};

// The program's exports while a dedicated server is connected; null
// otherwise (a listen server, or none yet).
IDedicatedExports *DedicatedExports();
// The program's flag: a graphical front end rather than a console.
bool DedicatedServer_IsGui();
// The id the program gave through SetSubProcessID (0 when none): above 0 a
// numbered child server under a managing process, -1 the managing front end.
int DedicatedServer_GetSubProcessID();
// Whether the engine's console text goes to the program's console: a
// program is connected and this process is not one of its numbered children.
bool DedicatedServer_HasConsole();
