// The server library's interfaces for the engine. The game's server side
// is not here yet: each operation accepts its call and does nothing.
#include "iservergamedll.h"

namespace {

class CServerGameDLL final : public IServerGameDLL {
public:
  bool DLLInit(CreateInterfaceFn engineFactory, CreateInterfaceFn physicsFactory,
               CreateInterfaceFn fileSystemFactory, CGlobalVars *pGlobals) override {
    m_pGlobals = pGlobals;
    return true;
  }
  void DLLShutdown() override { m_pGlobals = nullptr; }
  bool GameInit() override { return true; }
  void GameShutdown() override {}
  const char *GetGameDescription() override { return "Marrowfen"; }

private:
  CGlobalVars *m_pGlobals = nullptr;
};

class CServerGameEnts final : public IServerGameEnts {};

class CServerGameClients final : public IServerGameClients {
public:
  // A single-player game.
  void GetPlayerLimits(int &nMinPlayers, int &nMaxPlayers, int &nDefaultMaxPlayers) const override {
    nMinPlayers = 1;
    nMaxPlayers = 1;
    nDefaultMaxPlayers = 1;
  }
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CServerGameDLL, IServerGameDLL, INTERFACEVERSION_SERVERGAMEDLL);
EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
