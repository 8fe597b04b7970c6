// The entity and client interfaces the engine binds with the game one. Their
// operations come with the entity and client interfaces of the library.
#include "iservergamedll.h"

namespace {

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

EXPOSE_SINGLE_INTERFACE(CServerGameEnts, IServerGameEnts, INTERFACEVERSION_SERVERGAMEENTS);
EXPOSE_SINGLE_INTERFACE(CServerGameClients, IServerGameClients, INTERFACEVERSION_SERVERGAMECLIENTS);
