// The socket side of the reliable TCP stream: connecting, sending and
// receiving, the slots' listeners, the accepted connections waiting to
// authenticate, and the per-frame pump of every channel's stream.
#include "net_stream.h"

#include "net_local.h"

#include "basis1/socketcreator.h"
#include "basis1/strtools.h"
#include "inetchannel.h"
#include "os/os_socket.h"

#include <cstring>

namespace {

// An accepted connection that has not yet named the channel it belongs to.
struct PendingStream_t {
  int hSocket = 0;
  int sock = 0;
  double flAccepted = 0.0; // network time
  netadr_t peer;
  unsigned char request[5] = {}; // command byte and challenge number
  int nRequestBytes = 0;
};

CThreadFastMutex s_PendingLock;
CUtlVector<PendingStream_t> s_Pending;

bool ValidSlot(int sock) { return sock >= 0 && sock < g_Net.sockets.Count(); }

bool SetNonBlocking(int hSocket) {
  uint32 on = 1;
  return ioctlsocket(hSocket, FIONBIO, &on) != SOCKET_ERROR;
}

// Gives the accepted socket to the channel of its slot that waits for this
// challenge number from this IP address; false when none does.
bool AttachToChannel(const PendingStream_t &pending, uint32 challengeNr) {
  bool bTaken = false;
  NET_ForEachNetChannel([&](INetSocketChannel *chan) {
    CNetStream *pStream = chan->GetNetStream();
    if (chan->GetSocket() != pending.sock || !pStream || pStream->GetSocket() ||
        pStream->GetChallengeNr() != challengeNr)
      return true;
    const netadr_t &remote = chan->GetRemoteAddress();
    if (pending.peer.GetIPHostByteOrder() != remote.GetIPHostByteOrder() || pending.peer.GetType() != remote.GetType()) {
      Msg("TCP <- %s: IP address mismatch.\n", pending.peer.ToString());
      return true;
    }
    pStream->Attach(pending.sock, pending.hSocket, remote);
    if (net_showtcp.GetInt())
      Msg("TCP <- %s: connection accepted\n", pending.peer.ToString());
    bTaken = true;
    return false;
  });
  return bTaken;
}

// True when the record is finished with (its socket attached or closed).
bool ProcessPendingStream(PendingStream_t &pending) {
  if (NET_GetTime() - pending.flAccepted > NET_STREAM_PENDING_TIMEOUT) {
    NET_CloseSocket(pending.hSocket);
    return true;
  }
  const int want = int(sizeof(pending.request)) - pending.nRequestBytes;
  const int n = NET_ReceiveStream(pending.hSocket, pending.request + pending.nRequestBytes, want, 0);
  if (n < 0) {
    NET_CloseSocket(pending.hSocket);
    return true;
  }
  pending.nRequestBytes += n;
  if (pending.nRequestBytes < int(sizeof(pending.request)))
    return false; // keep waiting for the whole request
  if (pending.request[0] != STREAM_CMD_ACKN || !AttachToChannel(pending, NET_StreamReadU32(pending.request + 1))) {
    Msg("TCP <- %s: invalid connection request.\n", pending.peer.ToString());
    NET_CloseSocket(pending.hSocket);
  }
  return true;
}

} // namespace

int NET_ConnectSocket(int sock, const netadr_t &addr) {
  if (!ValidSlot(sock))
    return 0;
  netsocket_t &slot = g_Net.sockets[sock];
  if (slot.hTCP)
    NET_CloseSocket(slot.hTCP, sock);
  if (g_Net.bTCPDisabled)
    return 0;

  int port = -1;
  const int hSocket = NET_OpenSocket(ip.GetString(), port, PROTO_TCP);
  if (!hSocket) {
    Msg("Warning! NET_ConnectSocket failed opening socket %i, port %i.\n", sock, slot.nPort);
    return 0;
  }
  sockaddr_storage to;
  memset(&to, 0, sizeof(to));
  addr.ToSockadr(reinterpret_cast<sockaddr *>(&to));
  if (connect(hSocket, reinterpret_cast<sockaddr *>(&to), sizeof(sockaddr_in)) == SOCKET_ERROR) {
    const int err = WSAGetLastError();
    if (err != WSAEWOULDBLOCK) {
      Msg("NET_ConnectSocket: %s\n", SocketErrorString(err));
      NET_CloseSocket(hSocket);
      return 0;
    }
  }
  slot.hTCP = hSocket;
  return hSocket;
}

int NET_SendStream(int hSocket, const unsigned char *pData, int nBytes, int flags) {
  const int ret = int(send(hSocket, pData, size_t(nBytes), flags | MSG_NOSIGNAL));
  if (ret >= 0)
    return ret;
  const int err = WSAGetLastError();
  if (err == WSAEWOULDBLOCK)
    return 0;
  Msg("NET_SendStream: %s\n", SocketErrorString(err));
  return -1;
}

int NET_ReceiveStream(int hSocket, unsigned char *pBuffer, int nBytes, int flags) {
  if (nBytes <= 0)
    return 0;
  const int ret = int(recv(hSocket, pBuffer, size_t(nBytes), flags));
  if (ret == 0) {
    // The peer closed: nothing it sent after this can arrive, so a block
    // cut short would otherwise wait for ever.
    Msg("NET_ReceiveStream: %s\n", SocketErrorString(WSAEDISCON));
    return -1;
  }
  if (ret > 0)
    return ret;
  const int err = WSAGetLastError();
  if (err == WSAEWOULDBLOCK || err == WSAENOTCONN)
    return 0;
  Msg("NET_ReceiveStream: %s\n", SocketErrorString(err));
  return -1;
}

void NET_ListenSocket(int sock, bool bListen) {
  if (!ValidSlot(sock))
    return;
  netsocket_t &slot = g_Net.sockets[sock];
  if (slot.hTCP)
    NET_CloseSocket(slot.hTCP, sock);
  if (!g_Net.bMultiplayer || g_Net.bTCPDisabled || !bListen)
    return;

  int port = slot.nPort;
  const int hSocket = NET_OpenSocket(ip.GetString(), port, PROTO_TCP);
  if (!hSocket) {
    Msg("Warning! NET_ListenSocket failed opening socket %i, port %i.\n", sock, slot.nPort);
    return;
  }
  // A restarted listener must not wait out the previous one's closed
  // connections.
  const int reuse = 1;
  setsockopt(hSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));

  sockaddr_in address;
  memset(&address, 0, sizeof(address));
  const char *pInterface = ip.GetString();
  if (!pInterface[0] || !Q_stricmp(pInterface, "localhost") ||
      !NET_StringToSockaddr(pInterface, reinterpret_cast<sockaddr *>(&address))) {
    memset(&address, 0, sizeof(address));
    address.sin_addr.s_addr = INADDR_ANY;
  }
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16(slot.nPort));
  if (bind(hSocket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == SOCKET_ERROR) {
    Msg("WARNING: NET_ListenSocket bind failed on socket %i, port %i.\n", sock, slot.nPort);
    NET_CloseSocket(hSocket);
    return;
  }
  if (listen(hSocket, NET_STREAM_LISTEN_BACKLOG) == SOCKET_ERROR) {
    Msg("WARNING: NET_ListenSocket listen failed on socket %i, port %i.\n", sock, slot.nPort);
    NET_CloseSocket(hSocket);
    return;
  }
  slot.hTCP = hSocket;
  slot.bListening = true;
}

void NET_ProcessListen(int sock) {
  if (!ValidSlot(sock) || !g_Net.sockets[sock].bListening || !g_Net.sockets[sock].hTCP)
    return;
  sockaddr_storage from;
  socklen_t fromlen = sizeof(from);
  memset(&from, 0, sizeof(from));
  const int hSocket = accept(g_Net.sockets[sock].hTCP, reinterpret_cast<sockaddr *>(&from), &fromlen);
  if (hSocket == INVALID_SOCKET) {
    const int err = WSAGetLastError();
    if (err != WSAEWOULDBLOCK)
      DevMsg("NET_ThreadListen: %s\n", SocketErrorString(err));
    return;
  }
  // Accepted sockets do not inherit the listener's non-blocking mode here.
  if (!SetNonBlocking(hSocket)) {
    DevMsg("NET_ThreadListen: %s\n", SocketErrorString(WSAGetLastError()));
    closesocket(hSocket);
    return;
  }
  PendingStream_t pending;
  pending.hSocket = hSocket;
  pending.sock = sock;
  pending.flAccepted = NET_GetTime();
  pending.peer.SetFromSockadr(reinterpret_cast<sockaddr *>(&from));
  {
    AUTO_LOCK(s_PendingLock);
    s_Pending.AddToTail(pending);
  }
  const unsigned char auth = STREAM_CMD_AUTH;
  NET_SendStream(hSocket, &auth, 1, 0);
  if (net_showtcp.GetInt())
    Msg("TCP <- %s: connection request.\n", pending.peer.ToString());
}

void NET_ProcessPending() {
  AUTO_LOCK(s_PendingLock);
  for (int i = s_Pending.Count() - 1; i >= 0; --i) {
    if (ProcessPendingStream(s_Pending[i]))
      s_Pending.Remove(i);
  }
}

void NET_ClosePendingStreams() {
  AUTO_LOCK(s_PendingLock);
  for (const PendingStream_t &pending : s_Pending)
    NET_CloseSocket(pending.hSocket);
  s_Pending.Purge();
}

int NET_PendingStreamCount() {
  AUTO_LOCK(s_PendingLock);
  return s_Pending.Count();
}

void NET_ProcessStreams(int sock) {
  NET_ForEachNetChannel(
      [sock](INetSocketChannel *chan) {
        if (chan->GetSocket() != sock)
          return true;
        INetChannel *pChannel = chan->GetNetChannel();
        if (pChannel && !pChannel->ProcessStream()) {
          if (INetChannelHandler *pHandler = pChannel->GetMsgHandler())
            pHandler->ConnectionCrashed("TCP connection failed.");
        }
        return true;
      },
      true);
}
