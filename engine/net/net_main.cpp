// The socket layer's process-wide state: start-up and shutdown, the
// single-player/multiplayer mode and its reconfiguration, the network clock
// and the channel list.
#include "net_local.h"

#include "client/cl_rcon.h"
#include "host/host_cvars.h"
#include "net_diag.h"
#include "net_queuedsender.h"
#include "net_stream.h"
#include "net_socketmgr.h"

#include "basis0/icommandline.h"
#include "os/os_socket.h"

#include <algorithm>

CNetState g_Net;


namespace {

CThreadFastMutex s_NetChannelsLock;
CUtlVector<INetSocketChannel *> s_NetChannels;

void NET_SetTimeStep(double flRealtime) {
  double step = flRealtime - g_Net.flLastRealTime;
  g_Net.flLastRealTime = flRealtime;
  step = std::clamp(step, 0.0, 1.0);
  g_Net.flTime += step * double(host_timescale.GetFloat()) * double(NET_ServerTimescale());
}

void NET_GrowSlotTables() {
  g_Net.sockets.SetCount(MAX_SOCKETS);
  for (int i = 0; i < MAX_SOCKETS; ++i)
    g_Net.sockets[i] = netsocket_t();
}

void NET_Start(const CCommand &) {
  g_Net.bMultiplayer = true;
  NET_Config();
}

ConCommand net_start("net_start", NET_Start, "Inits multiplayer network sockets");

} // namespace

const char *NET_SocketShortName(int sock) {
  switch (sock) {
  case NS_CLIENT:
    return "cl";
  case NS_SERVER:
    return "sv";
  case NS_GVTV:
    return "gtv";
  default:
    return "??";
  }
}

bool NET_IsQueueTraceOn() { return net_queue_trace.GetInt() == NET_QUEUE_TRACE_MAGIC; }

void NET_Init(bool bDedicated) {
  ICommandLine *pCmd = CommandLine();
  g_Net.bNoIP = pCmd->CheckParm("-noip") != nullptr;
  g_Net.bNoDNS = pCmd->CheckParm("-nodns") != nullptr;
  g_Net.bTCPDisabled = pCmd->CheckParm("-usetcp") == nullptr;
  g_Net.bNoGVTV = pCmd->CheckParm("-nogvtv") != nullptr;
  if (!g_Net.bNoIP) {
    WSADATA wsaData;
    if (WSAStartup(0x0202, &wsaData) != 0) {
      ConMsg("Error! Failed to load network socket library.\n");
      g_Net.bNoIP = true;
    }
  }

  g_Net.flTime = 0.0;
  g_Net.flLastRealTime = 0.0;
  const char *pPort = pCmd->ParmValue("-port", static_cast<const char *>(nullptr));
  if (!pPort)
    pPort = pCmd->ParmValue("+port", static_cast<const char *>(nullptr));
  if (pPort)
    hostport.SetValue(pPort);

  NET_GrowSlotTables();
  NET_ClearSplitPackets();
  NET_ClearLagData();
  NET_ResetLagState();

  const char *pIP = pCmd->ParmValue("-ip", static_cast<const char *>(nullptr));
  if (pIP)
    ip.SetValue(pIP);

  if (!bDedicated) {
    NET_ClearLoopbackBuffers();
  } else if (g_Net.bNoIP) {
    ConMsg("Warning! Dedicated not possible with -noip parameter.\n");
  } else {
    g_Net.bDedicated = true;
    g_Net.bXLSP = pCmd->CheckParm("-xlsp") != nullptr;
    g_Net.bXLSPInsecure = pCmd->CheckParm("-xlsp_insecure") != nullptr;
  }
  NET_InitMessageDump();
}

void NET_Shutdown() {
  NET_ClearLagData();
  if (g_pQueuedPacketSender)
    g_pQueuedPacketSender->Shutdown();
  g_Net.bMultiplayer = false;
  g_Net.bDedicated = false;
  NET_CloseAllSockets();
  NET_ClearQueuedPackets();
  NET_ClearSplitPackets();
  NET_ClearLoopbackBuffers();
  NET_FreeReceiveBuffers();
  if (!g_Net.bNoIP && WSACleanup() != 0)
    ConMsg("Failed to complete WSACleanup = 0x%x.\n", WSAGetLastError());
}

void NET_Config() {
  NET_CloseAllSockets();
  g_Net.flTime = 0.0;
  g_Net.flLastRealTime = 0.0;
  NET_ClearLoopbackBuffers();
  if (g_Net.bMultiplayer) {
    NET_GetLocalAddress();
    NET_OpenSockets();
    NET_StartRemoteConsole();
  }
  ConMsg("Network: IP %s, mode %s, dedicated %s, ports %i SV / %i CL\n", g_Net.localAdr.ToString(true),
         g_Net.bMultiplayer ? "MP" : "SP", g_Net.bDedicated ? "Yes" : "No", NET_GetUDPPort(NS_SERVER),
         NET_GetUDPPort(NS_CLIENT));
}

void NET_SetMultiplayer(bool bMultiplayer) {
  if (g_Net.bNoIP && bMultiplayer) {
    ConMsg("Warning! Multiplayer mode not available with -noip parameter.\n");
    return;
  }
  if (g_Net.bDedicated && !bMultiplayer) {
    ConMsg("Warning! Singleplayer mode not available on dedicated server.\n");
    return;
  }
  if (!bMultiplayer)
    NET_ClearLoopbackBuffers();
  if (g_Net.bMultiplayer != bMultiplayer) {
    g_Net.bMultiplayer = bMultiplayer;
    NET_Config();
  }
}

bool NET_IsMultiplayer() { return g_Net.bMultiplayer; }
bool NET_IsDedicated() { return g_Net.bDedicated; }

void NET_SetTime(double flRealtime) { NET_SetTimeStep(flRealtime); }

void NET_RunFrame(double flRealtime) {
  ++g_Net.nFrameCount;
  NET_SetTimeStep(flRealtime);
  NET_RunRemoteConsoleFrames();
  CL_RunRemoteConsoleClients();
  if (g_Net.bMultiplayer && !g_Net.bTCPDisabled) {
    for (int sock = 0; sock < g_Net.sockets.Count(); ++sock)
      NET_ProcessListen(sock);
    NET_ProcessPending();
  }
}

double NET_GetTime() { return g_Net.flTime; }

int NET_GetUDPPort(int sock) {
  if (sock < 0 || sock >= g_Net.sockets.Count())
    return 0;
  return g_Net.sockets[sock].nPort;
}

const netadr_t &NET_LocalAddress() { return g_Net.localAdr; }

void NET_AddNetChannel(INetSocketChannel *chan) {
  Assert(chan);
  AUTO_LOCK(s_NetChannelsLock);
  if (s_NetChannels.Find(chan) < 0)
    s_NetChannels.AddToTail(chan);
  const int sock = chan->GetSocket();
  if (sock >= 0 && sock < MAX_SOCKETS)
    NET_ClearLaggedList(sock);
}

INetSocketChannel *NET_FindNetChannel(int sock, const netadr_t &adr) {
  AUTO_LOCK(s_NetChannelsLock);
  for (int i = 0; i < s_NetChannels.Count(); ++i) {
    INetSocketChannel *chan = s_NetChannels[i];
    if (chan->GetSocket() == sock && adr.CompareAdr(chan->GetRemoteAddress()))
      return chan;
  }
  return nullptr;
}

void NET_CloseNetChannel(INetSocketChannel *chan, bool bDelete) {
  {
    AUTO_LOCK(s_NetChannelsLock);
    const int idx = s_NetChannels.Find(chan);
    if (idx < 0) {
      DevMsg(1, "NET_CloseNetChannel: unknown channel.\n");
      return;
    }
    s_NetChannels.Remove(idx);
  }
  NET_ClearQueuedPacketsForChannel(chan);
  if (bDelete)
    delete chan;
}

void NET_ForEachNetChannel(bool (*fn)(INetSocketChannel *chan, void *ctx), void *ctx, bool bLastToFirst) {
  AUTO_LOCK(s_NetChannelsLock);
  const int count = s_NetChannels.Count();
  for (int n = 0; n < count; ++n) {
    const int i = bLastToFirst ? count - 1 - n : n;
    if (i >= s_NetChannels.Count())
      continue; // fn closed channels behind this one
    if (!fn(s_NetChannels[i], ctx))
      return;
  }
}
