// State and helpers shared by the socket layer's files (net_*.cpp); not for
// the rest of the engine, which uses net.h.
#pragma once

#include "net_cvars.h"

#include "net.h"

#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "basis1/utlvector.h"

struct sockaddr;

// One socket slot. Handles are 0 when closed.
struct netsocket_t {
  int nPort = 0; // the port actually bound
  bool bListening = false;
  int hUDP = 0;
  int hTCP = 0;
};

// Process-wide state of the socket layer (main thread).
struct CNetState {
  bool bMultiplayer = false;
  bool bDedicated = false;
  bool bNoIP = false;
  bool bNoDNS = false;
  bool bTCPDisabled = true;
  bool bNoGVTV = false;
  // Console-station framing: read from the command line and kept inert,
  // since no such clients exist here.
  bool bXLSP = false;
  bool bXLSPInsecure = false;
  double flTime = 0.0;
  double flLastRealTime = 0.0;
  netadr_t localAdr;
  CUtlVector<netsocket_t> sockets;
  int nFrameCount = 0; // NET_RunFrame calls: one per host frame
};
extern CNetState g_Net;

// "cl", "sv", "gtv" for traces.
const char *NET_SocketShortName(int sock);
bool NET_IsQueueTraceOn();

// Sockets (net_sockets.cpp).
void NET_OpenSockets();
int NET_OpenSocket(const char *net_interface, int &port, int protocol);
void NET_CloseSocket(int hSocket, int sock = -1);
// Replaces the interface addresses tried after "ip" (built from the
// system's list on first use otherwise).
void NET_SetBindAddresses(const char *const *ppAddresses, int nCount);

// Receiving (net_receive.cpp), reassembly (net_split.cpp), lag (net_lag.cpp).
bool NET_GetLong(int sock, recvpacket_t *packet);
void NET_DiscardStaleSplitpackets(int sock);
void NET_ClearSplitPackets();
int NET_SplitPacketEntryCount(int sock);
void NET_FreeReceiveBuffers();
bool NET_LagPacket(bool newdata, recvpacket_t *packet);
void NET_AdjustLag();
void NET_ClearLaggedList(int sock);
void NET_ClearLagData();
void NET_ResetLagState();

// Sending (net_send.cpp). The payload goes out through the platform socket
// manager; gameDataLength is for the inert console-station framing.
int NET_SendToImpl(int hSocket, const unsigned char *data, int length, const sockaddr *to, int tolen,
                   int gameDataLength);
void NET_ClearQueuedPackets();

// What the socket layer asks of systems not built yet; answered by
// seams/net_local_seam.cpp until they land.
float NET_ServerTimescale();         // the game server's time scale, 1 without one
int NET_SplitScreenUserCount();      // local split-screen users, 1 here
bool NET_LocalServerIsSinglePlayer(); // local server active or paused with < 2 slots
void NET_RunRemoteConsoleFrames();   // remote console, perf-test and network console frames
// Starts the remote console listener on a dedicated server or with -usercon
// (server/sv_rcon.cpp).
void NET_StartRemoteConsole();
// The number of a child server under a managing process (0 when none), as
// the dedicated-server program set it: engine_dll/sys_dedicatedapi.cpp.
int NET_DedicatedChildNumber();
