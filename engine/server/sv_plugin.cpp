// The engine's helpers for server plug-ins: menus, player commands and
// player console-variable queries. No plug-ins are loaded, and the server
// library hands over no plug-in message check, so nothing refuses a menu
// beyond the checks below.
#include "iserverplugin.h"

#include "baseclient.h"
#include "server.h"
#include "sv_edict.h"
#include "vengineserver_local.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "net/netmessages_svc.h"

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
