// The Winsock names over BSD sockets: errno becomes a Winsock error number
// and the few calls whose form differs are wrapped.
#include "os/os_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int WSAStartup(uint16_t versionRequested, WSADATA *pData) {
  if (pData) {
    pData->wVersion = versionRequested;
    pData->wHighVersion = versionRequested;
  }
  return 0;
}

int WSACleanup() { return 0; }

int WSAErrorFromErrno(int err) {
  switch (err) {
  case 0:
    return 0;
  case EINTR:
    return WSAEINTR;
  case EBADF:
    return WSAEBADF;
  case EACCES:
  case EPERM:
    return WSAEACCES;
  case EFAULT:
    return WSAEFAULT;
  case EINVAL:
    return WSAEINVAL;
  case EMFILE:
  case ENFILE:
    return WSAEMFILE;
  case EWOULDBLOCK:
#if EAGAIN != EWOULDBLOCK
  case EAGAIN:
#endif
  case EINPROGRESS: // a non-blocking connect under way: Winsock says would-block
    return WSAEWOULDBLOCK;
  case EALREADY:
    return WSAEALREADY;
  case ENOTSOCK:
    return WSAENOTSOCK;
  case EDESTADDRREQ:
    return WSAEDESTADDRREQ;
  case EMSGSIZE:
    return WSAEMSGSIZE;
  case EPROTOTYPE:
    return WSAEPROTOTYPE;
  case ENOPROTOOPT:
    return WSAENOPROTOOPT;
  case EPROTONOSUPPORT:
    return WSAEPROTONOSUPPORT;
  case ESOCKTNOSUPPORT:
    return WSAESOCKTNOSUPPORT;
  case EOPNOTSUPP:
    return WSAEOPNOTSUPP;
  case EPFNOSUPPORT:
    return WSAEPFNOSUPPORT;
  case EAFNOSUPPORT:
    return WSAEAFNOSUPPORT;
  case EADDRINUSE:
    return WSAEADDRINUSE;
  case EADDRNOTAVAIL:
    return WSAEADDRNOTAVAIL;
  case ENETDOWN:
    return WSAENETDOWN;
  case ENETUNREACH:
    return WSAENETUNREACH;
  case ENETRESET:
    return WSAENETRESET;
  case ECONNABORTED:
    return WSAECONNABORTED;
  case ECONNRESET:
  case EPIPE: // writing after the peer closed: Winsock reports a reset
    return WSAECONNRESET;
  case ENOBUFS:
  case ENOMEM:
    return WSAENOBUFS;
  case EISCONN:
    return WSAEISCONN;
  case ENOTCONN:
    return WSAENOTCONN;
  case ESHUTDOWN:
    return WSAESHUTDOWN;
  case ETOOMANYREFS:
    return WSAETOOMANYREFS;
  case ETIMEDOUT:
    return WSAETIMEDOUT;
  case ECONNREFUSED:
    return WSAECONNREFUSED;
  case ELOOP:
    return WSAELOOP;
  case ENAMETOOLONG:
    return WSAENAMETOOLONG;
  case EHOSTDOWN:
    return WSAEHOSTDOWN;
  case EHOSTUNREACH:
    return WSAEHOSTUNREACH;
  default:
    return err;
  }
}

int WSAGetLastError() { return WSAErrorFromErrno(errno); }

int closesocket(SOCKET s) { return close(s); }

int ioctlsocket(SOCKET s, unsigned long cmd, uint32_t *argp) {
  if (cmd == FIONBIO) {
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags == -1)
      return SOCKET_ERROR;
    const int wanted = *argp ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return fcntl(s, F_SETFL, wanted) == -1 ? SOCKET_ERROR : 0;
  }
  if (cmd == FIONREAD) {
    int waiting = 0;
    if (ioctl(s, FIONREAD, &waiting) == -1)
      return SOCKET_ERROR;
    *argp = uint32_t(waiting);
    return 0;
  }
  errno = EINVAL;
  return SOCKET_ERROR;
}

namespace os {

bool ResolveHostIPv4(const char *name, uint8_t ip[4]) {
  addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM; // one entry per address, not one per socket type
  addrinfo *result = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result)
    return false;
  bool found = false;
  for (const addrinfo *ai = result; ai; ai = ai->ai_next) {
    if (ai->ai_family == AF_INET && ai->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sin;
      memcpy(&sin, ai->ai_addr, sizeof(sin));
      memcpy(ip, &sin.sin_addr.s_addr, 4);
      found = true;
      break;
    }
  }
  freeaddrinfo(result);
  return found;
}

} // namespace os
