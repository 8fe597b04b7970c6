// IServerPluginHelpers: what the engine offers server plug-ins (and the
// server library, which keeps the pointer), served as
// "ISERVERPLUGINHELPERS001": menus sent to a player, commands run as a
// player, and queries of a player's console variables. Server-frame thread.
#pragma once

#define INTERFACEVERSION_ISERVERPLUGINHELPERS "ISERVERPLUGINHELPERS001"

class IServerPluginCallbacks;
class KeyValues;
struct edict_t;

using QueryCvarCookie_t = int;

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
