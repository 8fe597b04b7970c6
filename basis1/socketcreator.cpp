// CSocketCreator: the listening socket, accepting, connecting and the list
// of connections.
#include "basis1/socketcreator.h"

#include "basis0/dbg.h"

#include <poll.h>

namespace {

constexpr int kListenBacklog = 2;
constexpr int kConnectTimeoutMs = 1000;

const char *LastSocketErrorString() { return SocketErrorString(WSAGetLastError()); }

void SetSocketOption(SOCKET hSocket, int level, int option) {
  const int on = 1;
  setsockopt(hSocket, level, option, &on, sizeof(on));
}

// Waits for a non-blocking connect to finish. poll rather than select:
// select's descriptor sets cannot hold descriptors past FD_SETSIZE.
bool WaitForConnect(SOCKET hSocket) {
  pollfd pfd = {hSocket, POLLOUT, 0};
  const uint32 start = Plat_MSTime();
  int ready;
  for (;;) {
    const int elapsed = int(Plat_MSTime() - start);
    ready = poll(&pfd, 1, elapsed < kConnectTimeoutMs ? kConnectTimeoutMs - elapsed : 0);
    if (ready >= 0 || WSAGetLastError() != WSAEINTR)
      break;
  }
  if (ready <= 0)
    return false;
  // A failed connect also reads as writable; its error tells them apart.
  int error = 0;
  socklen_t len = sizeof(error);
  return getsockopt(hSocket, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

} // namespace

CSocketCreator::CSocketCreator(ISocketListener *pListener)
    : m_pListener(pListener), m_hListenSocket(INVALID_SOCKET) {
  m_ListenAddress.SetType(NA_IP);
  m_ListenAddress.SetIP(0u);
  m_ListenAddress.SetPort(0);
}

CSocketCreator::~CSocketCreator() {
  CloseListenSocket();
  CloseAllAcceptedSockets();
}

void CSocketCreator::RunFrame() {
  if (m_hListenSocket != INVALID_SOCKET)
    ProcessAccept();
}

bool CSocketCreator::ConfigureSocket(SOCKET hSocket) {
  SetSocketOption(hSocket, IPPROTO_TCP, TCP_NODELAY);
  SetSocketOption(hSocket, SOL_SOCKET, SO_REUSEADDR);
  uint32 nonBlocking = 1;
  if (ioctlsocket(hSocket, FIONBIO, &nonBlocking) != 0) {
    Warning("Socket accept ioctl(FIONBIO) failed (%i)\n", WSAGetLastError());
    return false;
  }
  return true;
}

bool CSocketCreator::CreateListenSocket(const netadr_t &netAdr, bool bListenOnAllInterfaces) {
  CloseListenSocket();
  m_ListenAddress = netAdr;

  m_hListenSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_hListenSocket == INVALID_SOCKET) {
    Warning("Socket unable to create socket (%s)\n", LastSocketErrorString());
    return false;
  }
  if (!ConfigureSocket(m_hListenSocket)) {
    CloseListenSocket();
    return false;
  }

  sockaddr_in address;
  netAdr.ToSockadr(reinterpret_cast<sockaddr *>(&address));
  if (bListenOnAllInterfaces)
    address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(m_hListenSocket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == SOCKET_ERROR) {
    Warning("Socket bind failed (%s)\n", LastSocketErrorString());
    CloseListenSocket();
    return false;
  }
  if (listen(m_hListenSocket, kListenBacklog) == SOCKET_ERROR) {
    Warning("Socket listen failed (%s)\n", LastSocketErrorString());
    CloseListenSocket();
    return false;
  }
  return true;
}

void CSocketCreator::CloseListenSocket() {
  if (m_hListenSocket != INVALID_SOCKET) {
    closesocket(m_hListenSocket);
    m_hListenSocket = INVALID_SOCKET;
  }
}

int CSocketCreator::AddConnection(SOCKET hSocket, const netadr_t &netAdr) {
  if (m_pListener && !m_pListener->ShouldAccept(hSocket, netAdr)) {
    closesocket(hSocket);
    return -1;
  }
  const int index = m_hAcceptedSockets.AddToTail(AcceptedSocket_t{hSocket, netAdr, nullptr});
  if (m_pListener) {
    // Through a local, so a listener that touches the list cannot leave the
    // pointer dangling; a listener that closed the connection meanwhile
    // has been told of the close already.
    void *pData = nullptr;
    m_pListener->OnAccepted(hSocket, netAdr, &pData);
    if (index >= m_hAcceptedSockets.Count() || m_hAcceptedSockets[index].m_hSocket != hSocket)
      return -1;
    m_hAcceptedSockets[index].m_pData = pData;
  }
  return index;
}

void CSocketCreator::ProcessAccept() {
  sockaddr_in peer;
  socklen_t peerLength = sizeof(peer);
  const SOCKET hSocket = accept(m_hListenSocket, reinterpret_cast<sockaddr *>(&peer), &peerLength);
  if (hSocket == INVALID_SOCKET) {
    const int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK)
      Warning("Socket ProcessAccept Error: %s\n", SocketErrorString(error));
    return;
  }
  if (!ConfigureSocket(hSocket)) {
    closesocket(hSocket);
    return;
  }
  netadr_t address;
  address.SetFromSockadr(reinterpret_cast<const sockaddr *>(&peer));
  AddConnection(hSocket, address);
}

int CSocketCreator::ConnectToServer(const netadr_t &netAdr, bool bCloseOtherConnections) {
  if (bCloseOtherConnections)
    CloseAllAcceptedSockets();

  const SOCKET hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (hSocket == INVALID_SOCKET) {
    Warning("Unable to create socket (%s)\n", LastSocketErrorString());
    return -1;
  }
  uint32 nonBlocking = 1;
  if (ioctlsocket(hSocket, FIONBIO, &nonBlocking) != 0) {
    Warning("Socket ioctl(FIONBIO) failed (%s)\n", LastSocketErrorString());
    closesocket(hSocket);
    return -1;
  }
  SetSocketOption(hSocket, IPPROTO_TCP, TCP_NODELAY);

  sockaddr_in address;
  netAdr.ToSockadr(reinterpret_cast<sockaddr *>(&address));
  if (connect(hSocket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == SOCKET_ERROR) {
    const int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) {
      Warning("Socket connection failed (%s)\n", SocketErrorString(error));
      closesocket(hSocket);
      return -1;
    }
    if (!WaitForConnect(hSocket)) {
      closesocket(hSocket);
      return -1;
    }
  }
  return AddConnection(hSocket, netAdr);
}

void CSocketCreator::CloseAcceptedSocket(int nIndex) {
  if (nIndex < 0 || nIndex >= m_hAcceptedSockets.Count())
    return;
  const AcceptedSocket_t record = m_hAcceptedSockets[nIndex];
  if (m_pListener)
    m_pListener->OnClosed(record.m_hSocket, record.m_Address, record.m_pData);
  closesocket(record.m_hSocket);
  m_hAcceptedSockets.Remove(nIndex);
}

void CSocketCreator::CloseAllAcceptedSockets() {
  for (const AcceptedSocket_t &record : m_hAcceptedSockets) {
    if (m_pListener)
      m_pListener->OnClosed(record.m_hSocket, record.m_Address, record.m_pData);
    closesocket(record.m_hSocket);
  }
  m_hAcceptedSockets.RemoveAll();
}
