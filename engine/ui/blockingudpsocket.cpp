#include "blockingudpsocket.h"

#include "os/os_socket.h"

#include <cstring>

CBlockingUDPSocket::CBlockingUDPSocket() {
  m_Socket = int(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (m_Socket < 0) {
    m_Socket = -1;
    return;
  }
  sockaddr_in local;
  memset(&local, 0, sizeof(local));
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  // A failed bind is left to the first send, which binds an unbound socket.
  bind(m_Socket, reinterpret_cast<const sockaddr *>(&local), sizeof(local));
}

CBlockingUDPSocket::~CBlockingUDPSocket() {
  if (m_Socket >= 0)
    closesocket(m_Socket);
}

int CBlockingUDPSocket::GetLocalPort() const {
  if (m_Socket < 0)
    return 0;
  sockaddr_in local;
  socklen_t nLength = sizeof(local);
  if (getsockname(m_Socket, reinterpret_cast<sockaddr *>(&local), &nLength) != 0 ||
      local.sin_family != AF_INET)
    return 0;
  return ntohs(local.sin_port);
}

bool CBlockingUDPSocket::SendSocketMessage(const netadr_t &to, const unsigned char *pData, int nLength) {
  if (m_Socket < 0 || !pData || nLength < 0)
    return false;
  sockaddr address;
  memset(&address, 0, sizeof(address));
  to.ToSockadr(&address);
  return sendto(m_Socket, pData, size_t(nLength), MSG_NOSIGNAL, &address, sizeof(sockaddr_in)) >= 0;
}

bool CBlockingUDPSocket::WaitForMessage(float flSeconds) {
  if (m_Socket < 0 || m_Socket >= FD_SETSIZE)
    return false;
  if (flSeconds < 0.0f)
    flSeconds = 0.0f;
  timeval timeout;
  timeout.tv_sec = long(flSeconds);
  timeout.tv_usec = long((flSeconds - float(timeout.tv_sec)) * 1000000.0f + 0.5f);
  if (timeout.tv_usec >= 1000000) {
    ++timeout.tv_sec;
    timeout.tv_usec -= 1000000;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(m_Socket, &readable);
  if (select(m_Socket + 1, &readable, nullptr, nullptr, &timeout) <= 0)
    return false;
  return FD_ISSET(m_Socket, &readable) != 0;
}

int CBlockingUDPSocket::ReceiveSocketMessage(netadr_t *pFrom, unsigned char *pBuffer, int nSize) {
  if (pFrom)
    pFrom->Clear();
  if (m_Socket < 0 || !pBuffer || nSize < 1)
    return 0;
  sockaddr_in from;
  socklen_t nFromLength = sizeof(from);
  memset(&from, 0, sizeof(from));
  // MSG_TRUNC reports the datagram's whole length, so one that was cut to
  // fit is recognised and refused.
  const ssize_t nReceived = recvfrom(m_Socket, pBuffer, size_t(nSize - 1), MSG_TRUNC,
                                     reinterpret_cast<sockaddr *>(&from), &nFromLength);
  if (nReceived < 0 || nReceived > nSize - 1) {
    pBuffer[0] = 0;
    return 0;
  }
  pBuffer[nReceived] = 0;
  if (pFrom)
    pFrom->SetFromSockadr(reinterpret_cast<const sockaddr *>(&from));
  return int(nReceived);
}
