// The broadcast relay's console variables and commands (see gvtv_cvars.h).
// The commands act on the process's relay server.
#include "gvtv_cvars.h"

#include "basis1/ccommand.h"
#include "console/cmd.h"
#include "ui/enginemgui.h"
#include "gvtv_demo.h"
#include "gvtvserver.h"

#include "basis0/dbg.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "host/buildnum.h"
#include "host/common.h"
#include "host/host.h"
#include "inetchannel.h"
#include "net/net.h"
#include "networktables/gameeventmanager.h"
#include "server/sv_client.h"

ConVar tv_maxrate("tv_maxrate", "8000", 0, "Max QuarnTV spectator bandwidth rate allowed, 0 == unlimited");
ConVar tv_relaypassword("tv_relaypassword", "", FCVAR_PROTECTED | FCVAR_NOTIFY | FCVAR_DONTRECORD,
                        "QuarnTV password for relay proxies");
ConVar tv_chattimelimit("tv_chattimelimit", "8", 0, "Limits spectators to chat only every n seconds");
ConVar tv_chatgroupsize("tv_chatgroupsize", "0", 0, "Set the default chat group size");
ConVar tv_autoretry("tv_autoretry", "1", 0, "Relay proxies retry connection after network timeout");
ConVar tv_timeout("tv_timeout", "30", 0, "QuarnTV connection timeout in seconds.");
ConVar tv_snapshotrate("tv_snapshotrate", "16", 0, "Snapshots broadcasted per second");
ConVar tv_maxclients("tv_maxclients", "128", 0, "Maximum client number on QuarnTV server.", true, 0.0f, true,
                     255.0f);
ConVar tv_autorecord("tv_autorecord", "0", 0, "Automatically records all games as QuarnTV demos.");
ConVar tv_name("tv_name", "QuarnTV", 0, "QuarnTV host name", GVTV_NameChanged);
ConVar tv_password("tv_password", "", FCVAR_PROTECTED | FCVAR_NOTIFY | FCVAR_DONTRECORD,
                   "QuarnTV password for all clients");
ConVar tv_overridemaster("tv_overridemaster", "0", 0, "Overrides the QuarnTV master root address.");
ConVar tv_dispatchmode("tv_dispatchmode", "1", 0,
                       "Dispatch clients to relay proxies: 0=never, 1=if appropriate, 2=always");
ConVar tv_transmitall("tv_transmitall", "0", FCVAR_REPLICATED,
                      "Transmit all entities (not only director view)");
ConVar tv_debug("tv_debug", "0", 0, "QuarnTV debug info.");
ConVar tv_title("tv_title", "QuarnTV", 0, "Set title for QuarnTV spectator UI", GVTV_TitleChanged);
ConVar tv_deltacache("tv_deltacache", "2", 0, "Enable delta entity bit stream cache");
ConVar tv_relayvoice("tv_relayvoice", "1", 0, "Relay voice data: 0=off, 1=on");

void GVTV_NameChanged(IConVar *, const char *, float) {
  if (!g_pRelayServer || !g_pRelayServer->IsActive())
    return;
  if (CGameClient *pMaster = g_pRelayServer->GetMasterClient())
    pMaster->SetName(g_pRelayServer->GetName());
}

void GVTV_TitleChanged(IConVar *, const char *, float) {
  if (g_pRelayServer && g_pRelayServer->IsActive())
    g_pRelayServer->BroadcastLocalTitle(nullptr);
}

namespace {

// The relay when it exists and is active; otherwise says so.
CGVTVServer *ActiveRelay() {
  if (!g_pRelayServer || !g_pRelayServer->IsActive()) {
    ConMsg("QuarnTV not active.\n");
    return nullptr;
  }
  return g_pRelayServer;
}

void TvStatus_f(const CCommand &) {
  CGVTVServer *pRelay = ActiveRelay();
  if (!pRelay)
    return;
  float flIn = 0.0f, flOut = 0.0f;
  pRelay->GetNetStats(flIn, flOut);
  flIn /= 1024.0f;
  flOut /= 1024.0f;
  ConMsg("--- QuarnTV Status ---\n");
  ConMsg("Online %s, FPS %.1f, Version %i (%s)\n", COM_FormatSeconds(int(pRelay->GetOnlineTime())),
         pRelay->GetFPS(), GetBuildNumber(), "Win32");
  if (pRelay->IsMasterProxy()) {
    ConMsg("Master \"%s\", delay %.0f\n", pRelay->GetName(),
           pRelay->GetDirector() ? pRelay->GetDirector()->GetDelay() : 0.0f);
  } else if (const netadr_t *pUpstream = pRelay->GetRelayAddress()) {
    ConMsg("Relay \"%s\", connect to %s\n", pRelay->GetName(), pUpstream->ToString());
  } else {
    ConMsg("Relay \"%s\", not connect.\n", pRelay->GetName());
  }
  char gameDir[260], mod[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  Q_FileBase(gameDir, mod, sizeof(mod));
  ConMsg("Game Time %s, Mod \"%s\", Map \"%s\", Players %i\n", COM_FormatSeconds(int(pRelay->GetTime())), mod,
         pRelay->GetMapName(), pRelay->GetNumPlayers());
  ConMsg("Local IP %s:%i, KB/sec In %.1f, Out %.1f\n", NET_LocalAddress().ToString(true), pRelay->GetUDPPort(),
         flIn, flOut);
  int nProxies, nSlots, nClients;
  pRelay->GetLocalStats(nProxies, nSlots, nClients);
  ConMsg("Local Slots %i, Spectators %i, Proxies %i\n", nSlots, nClients - nProxies, nProxies);
  pRelay->GetGlobalStats(nProxies, nSlots, nClients);
  ConMsg("Total Slots %i, Spectators %i, Proxies %i\n", nSlots, nClients - nProxies, nProxies);
  CGVTVDemoRecorder &recorder = pRelay->Recorder();
  if (recorder.IsRecording())
    ConMsg("Recording to \"%s\", length %s.\n", recorder.GetDemoFile()->GetFileName(),
           COM_FormatSeconds(int(float(recorder.GetRecordingTick()) * host_state.interval_per_tick)));
}

void TvStop_f(const CCommand &) {
  CGVTVServer *pRelay = ActiveRelay();
  if (!pRelay)
    return;
  const int nClients = pRelay->GetNumClients();
  pRelay->Shutdown();
  ConMsg("QuarnTV stopped, %i clients disconnected.\n", nClients);
}

void TvRecord_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  tv_record  <filename>\n");
    return;
  }
  CGVTVServer *pRelay = ActiveRelay();
  if (!pRelay)
    return;
  if (!pRelay->IsMasterProxy()) {
    ConMsg("Only QuarnTV Master can record demos instantly.\n");
    return;
  }
  CGVTVDemoRecorder &recorder = pRelay->Recorder();
  if (recorder.IsRecording()) {
    ConMsg("QuarnTV already recording to %s.\n", recorder.GetDemoFile()->GetFileName());
    return;
  }
  if (!COM_IsValidPath(args[1])) {
    ConMsg("record %s: invalid path.\n", args[1]);
    return;
  }
  char name[260];
  Q_strncpy(name, args[1], sizeof(name));
  V_DefaultExtension(name, ".dem", sizeof(name));
  recorder.StartRecording(name, false);
}

void TvStopRecord_f(const CCommand &) {
  if (CGVTVServer *pRelay = ActiveRelay())
    pRelay->Recorder().StopRecording();
}

void TvClients_f(const CCommand &) {
  CGVTVServer *pRelay = ActiveRelay();
  if (!pRelay)
    return;
  int nCount = 0;
  for (int i = 0; i < pRelay->GetClientCount(); ++i) {
    CBaseClient *pClient = pRelay->GetClient(i);
    INetChannel *pChannel = pClient ? pClient->GetNetChannel() : nullptr;
    if (!pChannel)
      continue;
    ConMsg("ID: %i, \"%s\" %s, Time %s, %s, In %.1f, Out %.1f.\n", pClient->GetUserID(), pClient->GetClientName(),
           pClient->IsGVTV() ? "(Relay)" : "", COM_FormatSeconds(int(pChannel->GetTimeConnected())),
           pChannel->GetAddress(), pChannel->GetAvgData(FLOW_INCOMING) / 1024.0f,
           pChannel->GetAvgData(FLOW_OUTGOING) / 1024.0f);
    ++nCount;
  }
  ConMsg("--- Total %i connected clients ---\n", nCount);
}

void TvRelay_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  tv_relay <ip:port>\n");
    return;
  }
  const char *pAddress = args.ArgS();
  if (!Q_strncmp(pAddress, "localhost", 9)) {
    ConMsg("QuarnTV can't connect to localhost.\n");
    return;
  }
  if (!g_pRelayServer) {
    g_pRelayServer = new CGVTVServer;
    g_pRelayServer->Init(NET_IsDedicated());
  }
  if (g_pRelayServer->IsMasterOnly()) {
    ConMsg("QuarnTV in Master-Only mode.\n");
    return;
  }
  Host_Disconnect(false);
  NET_SetMultiplayer(true);
  g_pRelayServer->ConnectRelay(pAddress);
}

void TvRetry_f(const CCommand &) {
  if (!g_pRelayServer) {
    ConMsg("QuarnTV not active.\n");
    return;
  }
  if (g_pRelayServer->IsMasterOnly()) {
    ConMsg("QuarnTV in Master-Only mode.\n");
    return;
  }
  const ConnectAddressList &addresses = g_pRelayServer->ClientState().GetConnectAddresses();
  if (addresses.Count() == 0) {
    ConMsg("Can't retry, no previous QuarnTV connection\n");
    return;
  }
  const char *pAddress = addresses[0].m_Address.Get();
  ConMsg("Commencing QuarnTV connection retry to %s\n", pAddress);
  char command[300];
  Q_snprintf(command, sizeof(command), "tv_relay %s\n", pAddress);
  Cbuf_AddText(GetActiveSplitScreenSlot(), command);
}

void TvMsg_f(const CCommand &args) {
  CGVTVServer *pRelay = ActiveRelay();
  if (!pRelay)
    return;
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("gvtv_message", true);
  if (!pEvent)
    return;
  pEvent->SetString("text", args.ArgS());
  pRelay->BroadcastEventLocal(pEvent, false);
  g_GameEventManager.FreeEvent(pEvent);
}

ConCommand s_tv_status("tv_status", TvStatus_f, "Show QuarnTV server status.");
ConCommand s_tv_relay("tv_relay", TvRelay_f, "Connect to QuarnTV server and relay broadcast.");
ConCommand s_tv_stop("tv_stop", TvStop_f, "Stops the QuarnTV broadcast.");
ConCommand s_tv_retry("tv_retry", TvRetry_f, "Reconnects the QuarnTV relay proxy.");
ConCommand s_tv_record("tv_record", TvRecord_f, "Starts QuarnTV demo recording.");
ConCommand s_tv_stoprecord("tv_stoprecord", TvStopRecord_f, "Stops QuarnTV demo recording.");
ConCommand s_tv_clients("tv_clients", TvClients_f, "Shows list of connected QuarnTV clients.");
ConCommand s_tv_msg("tv_msg", TvMsg_f, "Send a screen message to all clients.");

} // namespace
