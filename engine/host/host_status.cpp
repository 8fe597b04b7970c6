// "status" and "ping": what the local server reports of itself and its
// clients, to the local console or to the client that asked.
#include "host_admin.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "buildnum.h"
#include "client/client.h"
#include "console/cmd.h"
#include "common.h"
#include "host.h"
#include "host_cvars.h"
#include "host_neighbours.h"
#include "host_version.h"
#include "render/mainview.h"
#include "net/net.h"
#include "server/server.h"

#include <cstdarg>

void HostAdmin_LinkCommands() {
}

CBaseClient *Host_RequestingClient() {
  if (Cmd_Source() != src_client)
    return nullptr;
  const int nIndex = Cmd_ClientIndex();
  return nIndex >= 0 && nIndex < sv.GetClientCount() ? sv.GetClient(nIndex) : nullptr;
}

void Host_AdminPrintf(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  if (Cmd_Source() != src_client) {
    ConMsg("%s", text);
    return;
  }
  if (CBaseClient *pClient = Host_RequestingClient())
    pClient->ClientPrintf("%s", text);
}

const char *Host_CommandIssuerName() {
  const CBaseClient *pClient = Host_RequestingClient();
  return pClient ? pClient->GetClientName() : "Console";
}

namespace {

// The first state that applies.
const char *ClientStateText(const CBaseClient &client) {
  if (client.IsActive())
    return "active";
  if (client.IsSpawned())
    return "spawning";
  if (client.IsConnected())
    return "connecting";
  return "challenging";
}

void PrintClientLine(const CBaseClient &client, bool bLocal) {
  const INetChannel *pChannel = client.GetNetChannel();
  if (!pChannel) {
    Host_AdminPrintf("#%2i \"%s\" %s %s\n", client.GetUserID(), client.GetClientName(),
                     client.GetNetworkIDString(), ClientStateText(client));
    return;
  }
  char line[512];
  Q_snprintf(line, sizeof(line), "# %2i %i \"%s\" %s %s %i %i %s %d", client.GetUserID(),
             client.GetPlayerSlot() + 1, client.GetClientName(), client.GetNetworkIDString(),
             COM_FormatSeconds(int(pChannel->GetTimeConnected())),
             int(pChannel->GetLatency(FLOW_OUTGOING) * 1000.0f),
             int(pChannel->GetAvgLoss(FLOW_INCOMING) * 100.0f), ClientStateText(client),
             pChannel->GetDataRate());
  if (bLocal)
    Host_AdminPrintf("%s %s\n", line, pChannel->GetAddress());
  else
    Host_AdminPrintf("%s\n", line);
}

void Host_Status_f(const CCommand &args) {
  const bool bLocal = Cmd_Source() != src_client;
  if (bLocal && !sv.IsActive()) {
    Cmd_ForwardToServer(args);
    return;
  }
  Host_AdminPrintf("hostname: %s\n", hostname.GetString());
  Host_AdminPrintf("version : %s/%d %d %s %s %s\n", GetProductVersionString(), GetHostVersion(),
                   GetBuildNumber(), "", "", Host_PlatformUniverseTag(Host_GetPlatformUniverse()));
  if (NET_IsMultiplayer())
    Host_AdminPrintf("udp/ip  :  %s:%i os(%s) type(%s)\n", NET_LocalAddress().ToString(true), SV_GetUDPPort(),
                     "Windows", Host_IsDedicatedServer() ? "dedicated" : "listen");
  if (!Host_IsDedicatedServer() && GetBaseLocalClient().IsConnected()) {
    const Vector &origin = MainViewOrigin();
    Host_AdminPrintf("map     : %s at: %d x, %d y, %d z\n", sv.GetMapName(), int(origin.x), int(origin.y),
                     int(origin.z));
  }
  const int nBots = sv.GetNumFakeClients();
  Host_AdminPrintf("players : %i humans, %i bots (%i max) (%s)\n\n", sv.GetNumClients() - nBots, nBots,
                   sv.GetMaxClients(), sv.IsHibernating() ? "hibernating" : "not hibernating");

  if (args.ArgC() > 1 && !Q_stricmp(args[1], "short")) {
    for (int i = 0; i < sv.GetClientCount(); ++i) {
      const CBaseClient *pClient = sv.GetClient(i);
      if (pClient->IsActive())
        Host_AdminPrintf("#%i - %s\n", i + 1, pClient->GetClientName());
    }
    return;
  }
  Host_AdminPrintf("# userid name uniqueid connected ping loss state rate%s\n", bLocal ? " adr" : "");
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    if (pClient->IsConnected())
      PrintClientLine(*pClient, bLocal);
  }
  Host_AdminPrintf("#end\n");
}

void Host_Ping_f(const CCommand &args) {
  if (Cmd_Source() != src_client) {
    Cmd_ForwardToServer(args);
    return;
  }
  CBaseClient *pRequester = Host_RequestingClient();
  if (!pRequester)
    return;
  pRequester->ClientPrintf("Client ping times:\n");
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    const INetChannel *pChannel = pClient->GetNetChannel();
    if (!pClient->IsConnected() || pClient->IsFakeClient() || !pChannel)
      continue;
    pRequester->ClientPrintf("%4.0f ms : %s\n", pChannel->GetLatency(FLOW_OUTGOING) * 1000.0f,
                             pClient->GetClientName());
  }
}

void Host_Version_f(const CCommand &) {
  ConMsg("Protocol version %i\nExe version %s (%s)\n", GetHostVersion(), GetProductVersionString(),
         GetProductMakerString());
  ConMsg("Exe build: 14:47:33 May  9 2012 (%i) (%i)\n", GetBuildNumber(), Host_GetPlatformAppId());
}

ConCommand status("status", Host_Status_f, "Display map and connection status.");
ConCommand ping("ping", Host_Ping_f, "Display ping to server.");
ConCommand version("version", Host_Version_f, "Print version info string.");

} // namespace
