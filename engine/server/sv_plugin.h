// The server's plug-in handler: the loaded plug-ins in load order (the
// position is the index the "plugin_*" commands take), and the server
// events that reach every enabled plug-in before the server library sees
// them. Plug-ins are named by "addons/*.vdf" files ("file" entry, a module
// path under "GAME") or loaded with "plugin_load". Main thread only.
#pragma once

#include "iserverplugin.h"

#include <memory>
#include <vector>

class CCommand;
class CSysModule;
struct edict_t;

class CServerPluginHandler {
public:
  ~CServerPluginHandler();

  // Replaces the list with the plug-ins the addon files name, and asks the
  // server library for its plug-in message check.
  void LoadPlugins();
  void UnloadPlugins();
  bool LoadPlugin(const char *pFileName);
  bool UnloadPlugin(int index);
  void PrintDetails();
  void SetPaused(int index, bool bPaused);
  void SetAllPaused(bool bPaused);
  int GetPluginCount() const { return int(m_Plugins.size()); }
  const char *GetPluginName(int index) const;

  // Server events: the plug-ins, then the server library.
  void LevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel, const char *pLandmark,
                 bool bLoadGame, bool bBackground);
  void ServerActivate(edict_t *pEdictList, int edictCount, int clientMax);
  void GameFrame(bool simulating);
  void LevelShutdown();
  void ClientActive(edict_t *pEntity, bool bLoadGame);
  void ClientFullyConnect(edict_t *pEntity);
  void ClientDisconnect(edict_t *pEntity);
  void ClientPutInServer(edict_t *pEntity, const char *pName);
  void SetCommandClient(int index);
  void ClientSettingsChanged(edict_t *pEntity);
  bool ClientConnect(edict_t *pEntity, const char *pName, const char *pAddress, char *pReject, int nRejectLen);
  PLUGIN_RESULT ClientCommand(edict_t *pEntity, const CCommand &args);
  // Plug-ins only.
  void NetworkIDValidated(const char *pUserName, const char *pNetworkID);
  void OnQueryCvarValueFinished(QueryCvarCookie_t cookie, edict_t *pEntity, EQueryCvarValueStatus status,
                                const char *pName, const char *pValue);
  void OnEdictAllocated(edict_t *pEdict);
  void OnEdictFreed(const edict_t *pEdict);

  // The server library's check of plug-in menus; null when it gives none.
  void *PluginHelpersCheck() const { return m_pPluginHelpersCheck; }

private:
  struct LoadedPlugin_t {
    char name[128] = {};
    bool bDisabled = false;
    IServerPluginCallbacks *pCallbacks = nullptr;
    int version = 0;
    CSysModule *pModule = nullptr;
  };
  static void Unload(LoadedPlugin_t &plugin);
  // Calls fn(callbacks, version) for every enabled plug-in in order, until
  // it answers false.
  template <typename Fn> void ForEachEnabled(Fn &&fn);

  std::vector<std::unique_ptr<LoadedPlugin_t>> m_Plugins;
  void *m_pPluginHelpersCheck = nullptr;
};

extern CServerPluginHandler *g_pServerPluginHandler;
