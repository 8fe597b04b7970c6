// The engine's helpers for server plug-ins (menus, player commands and
// player console-variable queries), the plug-in handler and its commands.
#include "sv_plugin.h"

#include "baseclient.h"
#include "server.h"
#include "sv_edict.h"
#include "vengineserver_local.h"

#include "host/sys.h"
#include "net/netmessages_svc.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "iservergamedll.h"

namespace {

class CServerPlugin final : public IServerPluginHelpers {
public:
  void CreateMessage(edict_t *pEntity, int type, KeyValues *data, IServerPluginCallbacks *pPlugin) override {
    if (!pEntity) {
      ConMsg("Invaid pEntity\n");
      return;
    }
    if (!data) {
      ConMsg("No data keyvalues provided\n");
      return;
    }
    if (!pPlugin) {
      ConMsg("No plugin provided\n");
      return;
    }
    // The server library may refuse menus; its check object is not known to
    // this build, so a library that offers one is not asked.
    CBaseClient *pClient = VEngineServer_ClientOfEdict(pEntity);
    if (!pClient) {
      ConMsg("Invalid entity\n");
      return;
    }
    SVC_Menu menu(type, data);
    pClient->SendNetMsg(menu);
  }

  void ClientCommand(edict_t *pEntity, const char *pCmd) override {
    CBaseClient *pClient = VEngineServer_ClientOfEdict(pEntity);
    if (!pClient) {
      Msg("\n!!!\nCServerPlugin::ClientCommand:  Some entity tried to stuff '%s' to console buffer of entity "
          "%i when "
          "maxclients was set to %i, ignoring\n\n",
          pCmd ? pCmd : "", pEntity && sv.edicts ? NUM_FOR_EDICT(pEntity) : -1, sv.GetMaxClients());
      return;
    }
    if (pCmd)
      pClient->ExecuteStringCommand(pCmd);
  }

  QueryCvarCookie_t StartQueryCvarValue(edict_t *pEntity, const char *pName) override {
    CBaseClient *pClient = VEngineServer_ClientOfEdict(pEntity);
    if (!pClient) {
      Warning("StartQueryCvarValue: Invalid entity\n");
      return -1;
    }
    const QueryCvarCookie_t cookie = VEngineServer_NextCvarQueryValue();
    SVC_GetCvarValue msg;
    msg.m_iCookie = cookie;
    msg.m_szCvarName = pName;
    pClient->SendNetMsg(msg);
    return cookie;
  }
};

CServerPlugin s_ServerPlugin;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CServerPlugin, IServerPluginHelpers, INTERFACEVERSION_ISERVERPLUGINHELPERS,
                                  s_ServerPlugin);

namespace {

CServerPluginHandler s_PluginHandler;

} // namespace

CServerPluginHandler *g_pServerPluginHandler = &s_PluginHandler;

CServerPluginHandler::~CServerPluginHandler() {
  // The modules may already be gone at process exit: only forget them.
  for (auto &plugin : m_Plugins)
    plugin->pModule = nullptr;
}

template <typename Fn> void CServerPluginHandler::ForEachEnabled(Fn &&fn) {
  for (size_t i = 0; i < m_Plugins.size(); ++i) {
    LoadedPlugin_t &plugin = *m_Plugins[i];
    if (plugin.bDisabled)
      continue;
    if (!plugin.pCallbacks) {
      Warning("Unable to get callback interface for \"%s\"\n", plugin.name);
      continue;
    }
    if (!fn(plugin.pCallbacks, plugin.version))
      return;
  }
}

void CServerPluginHandler::Unload(LoadedPlugin_t &plugin) {
  if (plugin.pCallbacks)
    plugin.pCallbacks->Unload();
  plugin.pCallbacks = nullptr;
  if (plugin.pModule && g_pFullFileSystem)
    g_pFullFileSystem->UnloadModule(plugin.pModule);
  plugin.pModule = nullptr;
}

bool CServerPluginHandler::LoadPlugin(const char *pFileName) {
  if (!pFileName || !g_pFullFileSystem)
    return false;
  char path[MAX_PATH];
  Q_strncpy(path, pFileName, sizeof(path));
  Q_FixSlashes(path, '\\');
  auto plugin = std::make_unique<LoadedPlugin_t>();
  plugin->pModule = g_pFullFileSystem->LoadModule(path, "GAME");
  if (!plugin->pModule) {
    Warning("Unable to load plugin \"%s\"\n", path);
    return false;
  }
  const CreateInterfaceFn factory = Sys_GetFactory(plugin->pModule);
  if (factory) {
    const char *const kVersions[] = {INTERFACEVERSION_ISERVERPLUGINCALLBACKS,
                                     INTERFACEVERSION_ISERVERPLUGINCALLBACKS_VERSION_2,
                                     INTERFACEVERSION_ISERVERPLUGINCALLBACKS_VERSION_1};
    for (int i = 0; i < 3 && !plugin->pCallbacks; ++i) {
      plugin->pCallbacks = static_cast<IServerPluginCallbacks *>(factory(kVersions[i], nullptr));
      plugin->version = 3 - i;
    }
  }
  if (!plugin->pCallbacks) {
    Warning("Could not get IServerPluginCallbacks interface from plugin \"%s\"", path);
    Unload(*plugin);
    return false;
  }
  if (!plugin->pCallbacks->Load(Sys_GetFactoryThis(), Sys_GetServerFactory())) {
    Warning("Failed to load plugin \"%s\"\n", path);
    plugin->pCallbacks = nullptr; // it did not load: nothing to unload
    Unload(*plugin);
    return false;
  }
  const char *pDescription = plugin->pCallbacks->GetPluginDescription();
  Q_strncpy(plugin->name, pDescription ? pDescription : "", sizeof(plugin->name));
  m_Plugins.push_back(std::move(plugin));
  return true;
}

bool CServerPluginHandler::UnloadPlugin(int index) {
  if (index < 0 || index >= int(m_Plugins.size()))
    return false;
  Unload(*m_Plugins[size_t(index)]);
  m_Plugins.erase(m_Plugins.begin() + index);
  return true;
}

void CServerPluginHandler::UnloadPlugins() {
  while (!m_Plugins.empty())
    UnloadPlugin(int(m_Plugins.size()) - 1);
}

void CServerPluginHandler::LoadPlugins() {
  UnloadPlugins();
  if (!g_pFullFileSystem)
    return;
  FileFindHandle_t handle;
  for (const char *pFile = g_pFullFileSystem->FindFirst("addons/*.vdf", &handle); pFile;
       pFile = g_pFullFileSystem->FindNext(handle)) {
    DevMsg("Plugins: found file \"%s\"\n", pFile);
    char path[MAX_PATH];
    Q_snprintf(path, sizeof(path), "addons/%s", pFile);
    if (!g_pFullFileSystem->FileExists(path, "MOD"))
      continue;
    KeyValues *pFileKeys = new KeyValues("Plugins");
    if (pFileKeys->LoadFromFile(g_pFullFileSystem, path, "MOD")) {
      const char *pModule = pFileKeys->GetString("file", nullptr);
      if (pModule)
        LoadPlugin(pModule);
    }
    pFileKeys->deleteThis();
  }
  g_pFullFileSystem->FindClose(handle);
  const CreateInterfaceFn serverFactory = Sys_GetServerFactory();
  m_pPluginHelpersCheck = serverFactory ? serverFactory("PluginHelpersCheck001", nullptr) : nullptr;
}

const char *CServerPluginHandler::GetPluginName(int index) const {
  return index >= 0 && index < int(m_Plugins.size()) ? m_Plugins[size_t(index)]->name : "";
}

void CServerPluginHandler::PrintDetails() {
  ConMsg("Loaded plugins:\n");
  ConMsg("---------------------\n");
  for (int i = 0; i < int(m_Plugins.size()); ++i)
    ConMsg("%i:\t\"%s\"%s\n", i, m_Plugins[size_t(i)]->name, m_Plugins[size_t(i)]->bDisabled ? " (disabled)" : "");
  ConMsg("---------------------\n");
}

void CServerPluginHandler::SetPaused(int index, bool bPaused) {
  if (index < 0 || index >= int(m_Plugins.size()))
    return;
  LoadedPlugin_t &plugin = *m_Plugins[size_t(index)];
  if (plugin.pCallbacks)
    bPaused ? plugin.pCallbacks->Pause() : plugin.pCallbacks->UnPause();
  plugin.bDisabled = bPaused;
}

void CServerPluginHandler::SetAllPaused(bool bPaused) {
  for (int i = 0; i < int(m_Plugins.size()); ++i)
    SetPaused(i, bPaused);
}

void CServerPluginHandler::LevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel,
                                     const char *pLandmark, bool bLoadGame, bool bBackground) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->LevelInit(pMapName);
    return true;
  });
  if (serverGameDLL && sv.m_bDLLInitialized)
    serverGameDLL->LevelInit(pMapName, pMapEntities, pOldLevel, pLandmark, bLoadGame, bBackground);
}

void CServerPluginHandler::ServerActivate(edict_t *pEdictList, int edictCount, int clientMax) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ServerActivate(pEdictList, edictCount, clientMax);
    return true;
  });
  if (serverGameDLL)
    serverGameDLL->ServerActivate(pEdictList, edictCount, clientMax);
}

void CServerPluginHandler::GameFrame(bool simulating) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->GameFrame(simulating);
    return true;
  });
  if (serverGameDLL)
    serverGameDLL->GameFrame(simulating);
}

void CServerPluginHandler::LevelShutdown() {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->LevelShutdown();
    return true;
  });
  if (serverGameDLL && sv.m_bDLLInitialized)
    serverGameDLL->LevelShutdown();
}

void CServerPluginHandler::ClientActive(edict_t *pEntity, bool bLoadGame) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ClientActive(pEntity);
    return true;
  });
  if (serverGameClients)
    serverGameClients->ClientActive(pEntity, bLoadGame);
}

void CServerPluginHandler::ClientFullyConnect(edict_t *pEntity) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ClientFullyConnect(pEntity);
    return true;
  });
  if (serverGameClients)
    serverGameClients->ClientFullyConnect(pEntity);
}

void CServerPluginHandler::ClientDisconnect(edict_t *pEntity) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ClientDisconnect(pEntity);
    return true;
  });
  if (serverGameClients)
    serverGameClients->ClientDisconnect(pEntity);
}

void CServerPluginHandler::ClientPutInServer(edict_t *pEntity, const char *pName) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ClientPutInServer(pEntity, pName);
    return true;
  });
  if (serverGameClients)
    serverGameClients->ClientPutInServer(pEntity, pName);
}

void CServerPluginHandler::SetCommandClient(int index) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->SetCommandClient(index);
    return true;
  });
  if (serverGameClients)
    serverGameClients->SetCommandClient(index);
}

void CServerPluginHandler::ClientSettingsChanged(edict_t *pEntity) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    p->ClientSettingsChanged(pEntity);
    return true;
  });
  if (serverGameClients)
    serverGameClients->ClientSettingsChanged(pEntity);
}

bool CServerPluginHandler::ClientConnect(edict_t *pEntity, const char *pName, const char *pAddress, char *pReject,
                                         int nRejectLen) {
  // One allow flag, seen and changed by each plug-in in turn.
  bool bAllow = true;
  bool bOverridden = false;
  bool bOverrideValue = true;
  bool bStopped = false;
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    const PLUGIN_RESULT result = p->ClientConnect(&bAllow, pEntity, pName, pAddress, pReject, nRejectLen);
    if (result == PLUGIN_STOP) {
      bStopped = true;
      return false;
    }
    if (result == PLUGIN_OVERRIDE && !bOverridden) {
      bOverridden = true;
      bOverrideValue = bAllow;
    }
    return true;
  });
  if (bStopped)
    return bAllow;
  bool bResult = serverGameClients ? serverGameClients->ClientConnect(pEntity, pName, pAddress, pReject, nRejectLen)
                                   : true;
  return bOverridden ? bOverrideValue : bResult;
}

PLUGIN_RESULT CServerPluginHandler::ClientCommand(edict_t *pEntity, const CCommand &args) {
  PLUGIN_RESULT answer = PLUGIN_CONTINUE;
  ForEachEnabled([&](IServerPluginCallbacks *p, int) {
    if (p->ClientCommand(pEntity, args) == PLUGIN_STOP) {
      answer = PLUGIN_STOP;
      return false;
    }
    return true;
  });
  if (answer != PLUGIN_STOP && serverGameClients)
    serverGameClients->ClientCommand(pEntity, args);
  return answer;
}

void CServerPluginHandler::NetworkIDValidated(const char *pUserName, const char *pNetworkID) {
  ForEachEnabled(
      [&](IServerPluginCallbacks *p, int) { return p->NetworkIDValidated(pUserName, pNetworkID) != PLUGIN_STOP; });
}

void CServerPluginHandler::OnQueryCvarValueFinished(QueryCvarCookie_t cookie, edict_t *pEntity,
                                                    EQueryCvarValueStatus status, const char *pName,
                                                    const char *pValue) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int version) {
    if (version >= 2)
      p->OnQueryCvarValueFinished(cookie, pEntity, status, pName, pValue);
    return true;
  });
}

void CServerPluginHandler::OnEdictAllocated(edict_t *pEdict) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int version) {
    if (version >= 3)
      p->OnEdictAllocated(pEdict);
    return true;
  });
}

void CServerPluginHandler::OnEdictFreed(const edict_t *pEdict) {
  ForEachEnabled([&](IServerPluginCallbacks *p, int version) {
    if (version >= 3)
      p->OnEdictFreed(pEdict);
    return true;
  });
}

namespace {

void PluginLoad_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    Warning("plugin_load <filename>\n");
    return;
  }
  if (g_pServerPluginHandler->LoadPlugin(args[1]))
    ConMsg("Loaded plugin \"%s\"\n", args[1]);
  else
    Warning("Unable to load plugin \"%s\"\n", args[1]);
}

void PluginUnload_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    Warning("plugin_unload <index>\n");
    return;
  }
  if (g_pServerPluginHandler->UnloadPlugin(Q_atoi(args[1])))
    ConMsg("Unloaded plugin \"%s\"\n", args[1]);
  else
    Warning("Unable to unload plugin \"%s\", not found\n", args[1]);
}

void PluginPause_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    Warning("Syntax: plugin_pause <index>\n");
    return;
  }
  g_pServerPluginHandler->SetPaused(Q_atoi(args[1]), true);
  ConMsg("Plugin disabled\n");
}

void PluginUnpause_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    Warning("Syntax: plugin_unpause <index>\n");
    return;
  }
  g_pServerPluginHandler->SetPaused(Q_atoi(args[1]), false);
  ConMsg("Plugin enabled\n");
}

void PluginPauseAll_f(const CCommand &) {
  g_pServerPluginHandler->SetAllPaused(true);
  ConMsg("Plugins disabled\n");
}

void PluginUnpauseAll_f(const CCommand &) {
  g_pServerPluginHandler->SetAllPaused(false);
  ConMsg("Plugins enabled\n");
}

void PluginPrint_f(const CCommand &) { g_pServerPluginHandler->PrintDetails(); }

ConCommand s_plugin_print("plugin_print", PluginPrint_f, "Prints details about loaded plugins");
ConCommand s_plugin_pause("plugin_pause", PluginPause_f, "plugin_pause <index> : pauses a loaded plugin");
ConCommand s_plugin_unpause("plugin_unpause", PluginUnpause_f, "plugin_unpause <index> : unpauses a disabled plugin");
ConCommand s_plugin_pause_all("plugin_pause_all", PluginPauseAll_f, "pauses all loaded plugins");
ConCommand s_plugin_unpause_all("plugin_unpause_all", PluginUnpauseAll_f, "unpauses all disabled plugins");
ConCommand s_plugin_load("plugin_load", PluginLoad_f, "plugin_load <filename> : loads a plugin");
ConCommand s_plugin_unload("plugin_unload", PluginUnload_f, "plugin_unload <index> : unloads a plugin");

} // namespace
