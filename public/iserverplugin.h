// Server plug-ins: shared libraries named by "addons/*.vdf" files (or
// "plugin_load") that see the server's life beside the server library.
// IServerPluginCallbacks is what a plug-in exports through its own
// CreateInterface, as "ISERVERPLUGINCALLBACKS003" (or 002, 001: the version
// says which trailing slots exist). IServerPluginHelpers is what the engine
// offers plug-ins (and the server library, which keeps the pointer), served
// as "ISERVERPLUGINHELPERS001": menus sent to a player, commands run as a
// player, and queries of a player's console variables. Server-frame thread.
#pragma once

#include "basis1/interface.h"

#define INTERFACEVERSION_ISERVERPLUGINHELPERS "ISERVERPLUGINHELPERS001"
#define INTERFACEVERSION_ISERVERPLUGINCALLBACKS_VERSION_1 "ISERVERPLUGINCALLBACKS001"
#define INTERFACEVERSION_ISERVERPLUGINCALLBACKS_VERSION_2 "ISERVERPLUGINCALLBACKS002"
#define INTERFACEVERSION_ISERVERPLUGINCALLBACKS "ISERVERPLUGINCALLBACKS003"

class CCommand;
class KeyValues;
struct edict_t;

using QueryCvarCookie_t = int;

// A plug-in's answer to the events it may decide.
enum PLUGIN_RESULT {
  PLUGIN_CONTINUE = 0, // let the next plug-in and the server library decide
  PLUGIN_OVERRIDE,     // the plug-in's decision stands, the others still run
  PLUGIN_STOP,         // nothing after this plug-in sees the event
};

// Outcome of a client's answer to a variable query (values with the
// client's answer message, net/netmessages_clc.h).
enum EQueryCvarValueStatus : int;

class IServerPluginCallbacks {
public:
  virtual bool Load(CreateInterfaceFn interfaceFactory, CreateInterfaceFn gameServerFactory) = 0;
  virtual void Unload() = 0;
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
  virtual const char *GetPluginDescription() = 0;
  virtual void LevelInit(const char *pMapName) = 0;
  virtual void ServerActivate(edict_t *pEdictList, int edictCount, int clientMax) = 0;
  virtual void GameFrame(bool simulating) = 0;
  virtual void LevelShutdown() = 0;
  virtual void ClientActive(edict_t *pEntity) = 0;
  virtual void ClientFullyConnect(edict_t *pEntity) = 0;
  virtual void ClientDisconnect(edict_t *pEntity) = 0;
  virtual void ClientPutInServer(edict_t *pEntity, const char *playername) = 0;
  virtual void SetCommandClient(int index) = 0;
  virtual void ClientSettingsChanged(edict_t *pEdict) = 0;
  virtual PLUGIN_RESULT ClientConnect(bool *bAllowConnect, edict_t *pEntity, const char *pszName,
                                      const char *pszAddress, char *reject, int maxrejectlen) = 0;
  virtual PLUGIN_RESULT ClientCommand(edict_t *pEntity, const CCommand &args) = 0;
  virtual PLUGIN_RESULT NetworkIDValidated(const char *pszUserName, const char *pszNetworkID) = 0;
  // Version 2 and later.
  virtual void OnQueryCvarValueFinished(QueryCvarCookie_t iCookie, edict_t *pPlayerEntity,
                                        EQueryCvarValueStatus eStatus, const char *pCvarName,
                                        const char *pCvarValue) = 0;
  // Version 3.
  virtual void OnEdictAllocated(edict_t *edict) = 0;
  virtual void OnEdictFreed(const edict_t *edict) = 0;

protected:
  ~IServerPluginCallbacks() = default;
};

class IServerPluginHelpers {
public:
  // Sends the player a menu of the dialog kind with the tree (the caller
  // keeps it); refused with a console message for a missing edict, tree or
  // plugin, or an edict that is not a player.
  virtual void CreateMessage(edict_t *pEntity, int type, KeyValues *data,
                             IServerPluginCallbacks *pPlugin) = 0;
  // Runs the text on the server as a command of that player.
  virtual void ClientCommand(edict_t *pEntity, const char *pCmd) = 0;
  // Asks the player's client for a console variable's value; the answer
  // comes back with the returned cookie, -1 when the edict is no player.
  virtual QueryCvarCookie_t StartQueryCvarValue(edict_t *pEntity, const char *pName) = 0;

protected:
  ~IServerPluginHelpers() = default;
};
