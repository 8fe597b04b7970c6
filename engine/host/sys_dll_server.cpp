// Loading and unloading the server library: the game folder's mod
// information, the module from "GAMEBIN" and the interfaces the engine
// keeps for the library's life.
#include "sys.h"
#include "sys_local.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "igvtv.h"
#include "iservergamedll.h"

#include <cstring>

IServerGameDLL *serverGameDLL = nullptr;
IServerGameEnts *serverGameEnts = nullptr;
IServerGameClients *serverGameClients = nullptr;
int g_iServerGameClientsVersion = 0;

namespace {

ModInfo_t s_ModInfo;
CSysModule *s_pServerModule = nullptr;
CreateInterfaceFn s_ServerFactory = nullptr;
IGVTVDirector *s_pGVTVDirector = nullptr;
// Asked for and kept; the replay director is not part of this build.
void *s_pReplayDirector = nullptr;
void *s_pServerGameTags = nullptr;

void ForgetServerInterfaces() {
  serverGameDLL = nullptr;
  serverGameEnts = nullptr;
  serverGameClients = nullptr;
  g_iServerGameClientsVersion = 0;
  s_pGVTVDirector = nullptr;
  s_pReplayDirector = nullptr;
  s_pServerGameTags = nullptr;
  s_ServerFactory = nullptr;
}

void ReadModInfo() {
  KeyValues *pModInfo = new KeyValues("modinfo");
  if (g_pFullFileSystem && pModInfo->LoadFromFile(g_pFullFileSystem, "gameinfo.txt")) {
    Q_strncpy(s_ModInfo.m_szInfoURL, pModInfo->GetString("url_info"), sizeof(s_ModInfo.m_szInfoURL));
    Q_strncpy(s_ModInfo.m_szDownloadURL, pModInfo->GetString("url_dl"), sizeof(s_ModInfo.m_szDownloadURL));
    s_ModInfo.m_nVersion = pModInfo->GetInt("version");
    s_ModInfo.m_nSize = pModInfo->GetInt("size");
    s_ModInfo.m_bServerOnly = pModInfo->GetInt("svonly") != 0;
    s_ModInfo.m_bClientDLL = pModInfo->GetInt("cldll") != 0;
    Q_strncpy(s_ModInfo.m_szGVVersion, pModInfo->GetString("gvversion"), sizeof(s_ModInfo.m_szGVVersion));
  }
  pModInfo->deleteThis();
}

} // namespace

void Sys_ClearModInfo() { memset(&s_ModInfo, 0, sizeof(s_ModInfo)); }
const ModInfo_t &Sys_GetModInfo() { return s_ModInfo; }
CreateInterfaceFn Sys_GetServerFactory() { return s_ServerFactory; }
IGVTVDirector *Sys_GetGVTVDirector() { return s_pGVTVDirector; }

bool LoadServerLibrary() {
  Sys_ClearModInfo();
  s_ModInfo.m_nVersion = 1;
  s_ModInfo.m_bServerOnly = true;
  ReadModInfo();

  if (!LoadServerGameInterfaces("server.dll"))
    return false;
  if (serverGameDLL)
    Msg("Game.dll loaded for \"%s\"\n", serverGameDLL->GetGameDescription());
  return true;
}

bool LoadServerGameInterfaces(const char *pPath) {
  if (!g_pFullFileSystem)
    return false;
  s_pServerModule = g_pFullFileSystem->LoadModule(pPath, "GAMEBIN");
  if (!s_pServerModule) {
    Msg("Failed to load %s\n", pPath);
    return false;
  }
  s_ServerFactory = Sys_GetFactory(s_pServerModule);
  const char *pFailure = nullptr;
  if (!s_ServerFactory) {
    pFailure = "Could not find factory interface in library %s";
  } else {
    serverGameDLL = static_cast<IServerGameDLL *>(s_ServerFactory(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
    serverGameEnts =
        static_cast<IServerGameEnts *>(s_ServerFactory(INTERFACEVERSION_SERVERGAMEENTS, nullptr));
    serverGameClients =
        static_cast<IServerGameClients *>(s_ServerFactory(INTERFACEVERSION_SERVERGAMECLIENTS, nullptr));
    g_iServerGameClientsVersion = 4;
    if (!serverGameClients) {
      serverGameClients = static_cast<IServerGameClients *>(
          s_ServerFactory(INTERFACEVERSION_SERVERGAMECLIENTS_VERSION_3, nullptr));
      g_iServerGameClientsVersion = serverGameClients ? 3 : 0;
    }
    if (!serverGameDLL)
      pFailure = "Could not get IServerGameDLL interface from library %s";
    else if (!serverGameEnts)
      pFailure = "Could not get IServerGameEnts interface from library %s";
    else if (!serverGameClients)
      pFailure = "Could not get IServerGameClients interface from library %s";
  }
  if (pFailure) {
    Msg(pFailure, pPath);
    Msg("\n");
    UnloadServerLibrary();
    return false;
  }

  s_pGVTVDirector = static_cast<IGVTVDirector *>(s_ServerFactory(INTERFACEVERSION_GVTVDIRECTOR, nullptr));
  if (!s_pGVTVDirector)
    Msg("Could not get IGVTVDirector interface from library %s\n", pPath);
  s_pReplayDirector = s_ServerFactory("ReplayDirector001", nullptr);
  if (!s_pReplayDirector)
    Msg("Could not get IReplayDirector interface from library %s\n", pPath);
  s_pServerGameTags = s_ServerFactory("ServerGameTags001", nullptr);
  return true;
}

void UnloadServerLibrary() {
  if (s_pServerModule && g_pFullFileSystem)
    g_pFullFileSystem->UnloadModule(s_pServerModule);
  s_pServerModule = nullptr;
  ForgetServerInterfaces();
}
