// Opening and closing the slots' sockets, the addresses to bind them to,
// and address text parsing.
#include "net_local.h"

#include "net_socketmgr.h"
#include "net_stream.h"

#include "basis0/icommandline.h"
#include "basis1/socketcreator.h"
#include "basis1/strtools.h"
#include "basis1/utlstring.h"
#include "os/os_netif.h"
#include "os/os_socket.h"

#include <cctype>
#include <cstring>


namespace {

constexpr int MAX_BIND_ADAPTERS = 64;

bool s_bBindAddressesBuilt = false;
CUtlVector<CUtlString> s_BindAddresses;

const CUtlVector<CUtlString> &NET_GetBindAddresses() {
  if (s_bBindAddressesBuilt)
    return s_BindAddresses;
  s_bBindAddressesBuilt = true;
  os::NetInterfaceAddress_t adapters[MAX_BIND_ADAPTERS];
  const int n = os::GetNetInterfaceAddresses(adapters, MAX_BIND_ADAPTERS);
  for (int i = 0; i < n; ++i) {
    Msg("NET_GetBindAddresses found %s: '%s'\n", adapters[i].szAddress, adapters[i].szDescription);
    s_BindAddresses.AddToTail(CUtlString(adapters[i].szAddress));
  }
  return s_BindAddresses;
}

const char *ErrorName(int err) { return SocketErrorString(err); }

// 0 stands for "no socket" throughout; the descriptor 0 is the standard
// input and never handed out while that is open.
void CloseHandle(SOCKET s) {
  if (s > 0)
    closesocket(s);
}

bool SetIntOption(SOCKET s, int level, int name, int value, const char *pWarning) {
  if (setsockopt(s, level, name, &value, sizeof(value)) == SOCKET_ERROR) {
    Warning(pWarning, ErrorName(WSAGetLastError()));
    return false;
  }
  return true;
}

int BoundPort(SOCKET s) {
  sockaddr_in sin;
  socklen_t len = sizeof(sin);
  if (getsockname(s, reinterpret_cast<sockaddr *>(&sin), &len) != 0)
    return 0;
  return ntohs(sin.sin_port);
}

void NET_OpenSocketSlot(int sock, int nPort, int nDefaultPort, const char *pName, int nProtocol, bool bTryAny) {
  CUtlVector<CUtlString> addresses;
  addresses.AddToTail(CUtlString(ip.GetString()));
  addresses.AddVectorToTail(NET_GetBindAddresses());

  int port = nPort ? nPort : nDefaultPort;
  if (nProtocol != PROTO_UDP && nProtocol != PROTO_TCP)
    Error("Unrecognized protocol type %d", nProtocol);

  netsocket_t &slot = g_Net.sockets[sock];
  if (slot.nPort) {
    Msg("WARNING: NET_OpenSockets: %s port %i already open.\n", pName, slot.nPort);
    g_pPlexoSocketMgr->OpenSocket(slot.hUDP, sock, nPort, nDefaultPort, pName, nProtocol, bTryAny);
    return;
  }

  for (int i = 0; i < addresses.Count(); ++i) {
    if (i > 0)
      Msg("Trying to open socket on %s\n", addresses[i].Get());
    int tryPort = port;
    int handle = NET_OpenSocket(addresses[i].Get(), tryPort, nProtocol);
    if (!handle && bTryAny) {
      tryPort = -1;
      handle = NET_OpenSocket(addresses[i].Get(), tryPort, nProtocol);
    }
    if (handle) {
      slot.hUDP = handle;
      slot.nPort = tryPort;
      g_pPlexoSocketMgr->OpenSocket(handle, sock, nPort, nDefaultPort, pName, nProtocol, bTryAny);
      return;
    }
  }
  Error("Couldn't allocate any %s IP port, tried %d addresses", pName, addresses.Count());
}

} // namespace

void NET_SetBindAddresses(const char *const *ppAddresses, int nCount) {
  s_bBindAddressesBuilt = true;
  s_BindAddresses.Purge();
  for (int i = 0; i < nCount; ++i)
    s_BindAddresses.AddToTail(CUtlString(ppAddresses[i]));
}

int NET_OpenSocket(const char *net_interface, int &port, int protocol) {
  const bool bTCP = protocol == PROTO_TCP;
  const SOCKET s = socket(AF_INET, bTCP ? SOCK_STREAM : SOCK_DGRAM, bTCP ? IPPROTO_TCP : IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    const int err = WSAGetLastError();
    if (err != WSAEAFNOSUPPORT)
      Warning("WARNING: NET_OpenSockett: socket failed: %s", ErrorName(err));
    return 0;
  }

  uint32 nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) == SOCKET_ERROR)
    Warning("WARNING: NET_OpenSocket: ioctl FIONBIO: %s\n", ErrorName(WSAGetLastError()));

  if (bTCP) {
    linger lin = {};
    const bool ok =
        SetIntOption(s, SOL_SOCKET, SO_KEEPALIVE, 1, "WARNING: NET_OpenSocket: setsockopt SO_KEEPALIVE: %s\n") &&
        (setsockopt(s, SOL_SOCKET, SO_LINGER, &lin, sizeof(lin)) != SOCKET_ERROR ||
         (Warning("WARNING: NET_OpenSocket: setsockopt SO_LINGER: %s\n", ErrorName(WSAGetLastError())), false)) &&
        SetIntOption(s, IPPROTO_TCP, TCP_NODELAY, 1, "WARNING: NET_OpenSocket: setsockopt TCP_NODELAY: %s\n") &&
        SetIntOption(s, SOL_SOCKET, SO_SNDBUF, NET_MAX_MESSAGE, "WARNING: NET_OpenSocket: setsockopt SO_SNDBUF: %s\n") &&
        SetIntOption(s, SOL_SOCKET, SO_RCVBUF, NET_MAX_MESSAGE, "WARNING: NET_OpenSocket: setsockopt SO_RCVBUF: %s\n");
    if (!ok) {
      CloseHandle(s);
      return 0;
    }
    return s; // bound by the reliable stream's own code
  }

  if (!SetIntOption(s, SOL_SOCKET, SO_BROADCAST, 1, "WARNING: NET_OpenSocket: setsockopt SO_BROADCAST: %s\n") ||
      (CommandLine()->CheckParm("-reuse") &&
       !SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1, "WARNING: NET_OpenSocket: setsockopt SO_REUSEADDR: %s\n"))) {
    CloseHandle(s);
    return 0;
  }

  sockaddr_in address;
  memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  if (!net_interface || !net_interface[0] || !Q_stricmp(net_interface, "localhost"))
    address.sin_addr.s_addr = INADDR_ANY;
  else
    NET_StringToSockaddr(net_interface, reinterpret_cast<sockaddr *>(&address));

  const int attempts = NET_DedicatedChildNumber() > 0 ? 150 : 10;
  for (int i = 0; i < attempts; ++i) {
    address.sin_port = port == -1 ? 0 : htons(uint16(port + i));
    if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != SOCKET_ERROR) {
      if (port == -1) {
        port = BoundPort(s);
      } else if (i > 0) {
        port += i;
        DevMsg("Socket bound to non-default port %i because original port was already in use.\n", port);
      }
      return s;
    }
    const int err = WSAGetLastError();
    if (err != WSAEADDRINUSE || port == -1) {
      Warning("WARNING: NET_OpenSocket: bind: %s\n", ErrorName(err));
      CloseHandle(s);
      return 0;
    }
  }
  Warning("WARNING: UDP_OpenSocket: unable to bind socket\n");
  CloseHandle(s);
  return 0;
}

void NET_OpenSockets() {
  NET_OpenSocketSlot(NS_SERVER, hostport.GetInt(), 27015, "server", PROTO_UDP, false);
  NET_OpenSocketSlot(NS_CLIENT, clientport.GetInt(), 27015, "client", PROTO_UDP, true);
  if (!g_Net.bNoGVTV)
    NET_OpenSocketSlot(NS_GVTV, tv_port.GetInt(), 27020, "gvtv", PROTO_UDP, false);
}

void NET_CloseSocket(int hSocket, int sock) {
  if (!hSocket)
    return;
  if (closesocket(hSocket) == SOCKET_ERROR)
    ConMsg("WARNING! NET_CloseSocket: %s\n", ErrorName(WSAGetLastError()));
  if (sock >= 0 && sock < g_Net.sockets.Count()) {
    if (g_Net.sockets[sock].hTCP == hSocket) {
      g_Net.sockets[sock].hTCP = 0;
      g_Net.sockets[sock].bListening = false;
    }
    g_pPlexoSocketMgr->CloseSocket(sock);
  }
}

void NET_CloseAllSockets() {
  for (int i = 0; i < g_Net.sockets.Count(); ++i) {
    netsocket_t &slot = g_Net.sockets[i];
    if (!slot.nPort)
      continue;
    NET_CloseSocket(slot.hUDP, i);
    NET_CloseSocket(slot.hTCP, i);
    slot = netsocket_t();
  }
  NET_ClosePendingStreams();
  g_pPlexoSocketMgr->Shutdown();
  g_pPlexoSocketMgr->Init();
}

bool NET_StringToSockaddr(const char *s, sockaddr *sadr) {
  if (!s || !sadr)
    return false;
  char copy[128];
  Q_strncpy(copy, s, sizeof(copy));

  sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  char *colon = strchr(copy, ':');
  if (colon) {
    *colon = '\0';
    sin.sin_port = htons(uint16(atoi(colon + 1)));
  }

  if (isdigit(static_cast<unsigned char>(copy[0])) && strchr(copy, '.')) {
    in_addr parsed;
    if (inet_pton(AF_INET, copy, &parsed) != 1)
      return false;
    sin.sin_addr = parsed;
  } else {
    if (g_Net.bNoDNS)
      return false;
    uint8 octets[4];
    if (!os::ResolveHostIPv4(copy, octets))
      return false;
    memcpy(&sin.sin_addr.s_addr, octets, 4);
  }
  memcpy(sadr, &sin, sizeof(sin));
  return true;
}

bool NET_StringToAdr(const char *s, netadr_t *a) {
  if (!s || !a)
    return false;
  char text[128];
  if (!Q_strcmp(s, "localhost") || !Q_strncmp(s, "localhost:", 10)) {
    Q_snprintf(text, sizeof(text), "127.0.0.1%s", s + 9);
  } else {
    Q_strncpy(text, s, sizeof(text));
  }
  sockaddr_storage sadr;
  memset(&sadr, 0, sizeof(sadr));
  if (!NET_StringToSockaddr(text, reinterpret_cast<sockaddr *>(&sadr)))
    return false;
  return a->SetFromSockadr(reinterpret_cast<sockaddr *>(&sadr));
}

void NET_GetLocalAddress() {
  g_Net.localAdr.Clear();
  if (g_Net.bNoIP) {
    Msg("TCP/UDP Disabled.\n");
    return;
  }
  char name[512];
  if (Q_strcmp(ip.GetString(), "localhost") != 0)
    Q_strncpy(name, ip.GetString(), sizeof(name));
  else if (!os::GetHostName(name, sizeof(name)))
    name[0] = '\0';
  NET_StringToAdr(name, &g_Net.localAdr);
  hostip.SetValue(int(g_Net.localAdr.GetIPHostByteOrder()));
}

bool NET_GetPublicAdr(netadr_t *pAdr) {
  if (!pAdr || !net_public_adr.GetString()[0])
    return false;
  if (!NET_StringToAdr(net_public_adr.GetString(), pAdr))
    return false;
  if (!pAdr->GetPort())
    pAdr->SetPort(uint16(NET_GetUDPPort(NS_SERVER)));
  return true;
}

void NET_Sleep(int msec) {
  const int hServer = g_Net.sockets.Count() > NS_SERVER ? g_Net.sockets[NS_SERVER].hUDP : 0;
  if (!hServer) {
    ThreadSleep(unsigned(msec > 0 ? msec : 0));
    return;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(hServer, &readable);
  timeval tv;
  tv.tv_sec = msec / 1000;
  tv.tv_usec = (msec % 1000) * 1000;
  select(hServer + 1, &readable, nullptr, nullptr, &tv);
}
