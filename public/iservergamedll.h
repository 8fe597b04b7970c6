// The server library's interfaces as the engine reaches them through the
// library's CreateInterface: the game ("ServerGameDLL005"), its entities
// ("ServerGameEnts001") and its clients ("ServerGameClients004"). Each is a
// singleton owned by the server library for its whole life; the engine
// keeps the pointers and never frees them. Main thread only.
#pragma once

#include "basis1/interface.h"

#define INTERFACEVERSION_SERVERGAMEDLL "ServerGameDLL005"
#define INTERFACEVERSION_SERVERGAMEENTS "ServerGameEnts001"
#define INTERFACEVERSION_SERVERGAMECLIENTS "ServerGameClients004"
#define INTERFACEVERSION_SERVERGAMECLIENTS_VERSION_3 "ServerGameClients003"
#define SERVER_DLL_SHARED_APPSYSTEMS "VServerDllSharedAppSystems001"

class CGlobalVars;

class IServerGameDLL {
public:
  // Starts the library with the engine's factory, the application-system
  // factory (given twice) and the server's global variables.
  virtual bool DLLInit(CreateInterfaceFn engineFactory, CreateInterfaceFn physicsFactory,
                       CreateInterfaceFn fileSystemFactory, CGlobalVars *pGlobals) = 0;
  virtual void DLLShutdown() = 0;
  virtual bool GameInit() = 0;
  virtual void GameShutdown() = 0;
  // The game's name, also the default host name; owned by the library.
  virtual const char *GetGameDescription() = 0;

protected:
  ~IServerGameDLL() = default;
};

class IServerGameEnts {
protected:
  ~IServerGameEnts() = default;
};

class IServerGameClients {
public:
  // The smallest, largest and default number of players the game allows.
  virtual void GetPlayerLimits(int &nMinPlayers, int &nMaxPlayers, int &nDefaultMaxPlayers) const = 0;

protected:
  ~IServerGameClients() = default;
};

// The application systems the server library wants the engine to load and
// share: {module, interface} pairs in load order.
class IServerDLLSharedAppSystems {
public:
  virtual int Count() = 0;
  virtual const char *GetDllName(int nIndex) = 0;
  virtual const char *GetInterfaceName(int nIndex) = 0;

protected:
  ~IServerDLLSharedAppSystems() = default;
};
