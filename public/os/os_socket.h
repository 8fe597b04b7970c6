// Sockets under the Winsock names the rest of the system is written with,
// over BSD sockets. This is the one header outside the os layer that brings
// in the system's socket headers: code above includes it instead of them.
//
// Differences from Winsock that callers must keep in mind:
// - SOCKET is a file descriptor (int); INVALID_SOCKET is -1.
// - Writing to a connection the peer has closed raises SIGPIPE unless
//   send() is given MSG_NOSIGNAL.
// - WSAGetLastError() reads errno, so it must be called before anything
//   else that may change errno (logging included).
#pragma once

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Winsock error numbers, the values that messages name.
enum : int {
  WSAEINTR = 10004,
  WSAEBADF = 10009,
  WSAEACCES = 10013,
  WSAEFAULT = 10014,
  WSAEINVAL = 10022,
  WSAEMFILE = 10024,
  WSAEWOULDBLOCK = 10035,
  WSAEINPROGRESS = 10036,
  WSAEALREADY = 10037,
  WSAENOTSOCK = 10038,
  WSAEDESTADDRREQ = 10039,
  WSAEMSGSIZE = 10040,
  WSAEPROTOTYPE = 10041,
  WSAENOPROTOOPT = 10042,
  WSAEPROTONOSUPPORT = 10043,
  WSAESOCKTNOSUPPORT = 10044,
  WSAEOPNOTSUPP = 10045,
  WSAEPFNOSUPPORT = 10046,
  WSAEAFNOSUPPORT = 10047,
  WSAEADDRINUSE = 10048,
  WSAEADDRNOTAVAIL = 10049,
  WSAENETDOWN = 10050,
  WSAENETUNREACH = 10051,
  WSAENETRESET = 10052,
  WSAECONNABORTED = 10053,
  WSAECONNRESET = 10054,
  WSAENOBUFS = 10055,
  WSAEISCONN = 10056,
  WSAENOTCONN = 10057,
  WSAESHUTDOWN = 10058,
  WSAETOOMANYREFS = 10059,
  WSAETIMEDOUT = 10060,
  WSAECONNREFUSED = 10061,
  WSAELOOP = 10062,
  WSAENAMETOOLONG = 10063,
  WSAEHOSTDOWN = 10064,
  WSAEHOSTUNREACH = 10065,
  WSASYSNOTREADY = 10091,
  WSAVERNOTSUPPORTED = 10092,
  WSANOTINITIALISED = 10093,
  WSAEDISCON = 10101,
  WSAHOST_NOT_FOUND = 11001,
  WSATRY_AGAIN = 11002,
  WSANO_RECOVERY = 11003,
  WSANO_DATA = 11004,
};

struct WSADATA {
  uint16_t wVersion;
  uint16_t wHighVersion;
};

// Nothing to start or stop: BSD sockets need no library set-up. Always 0.
int WSAStartup(uint16_t versionRequested, WSADATA *pData);
int WSACleanup();

// The calling thread's last socket error as a Winsock number; errno values
// without a Winsock counterpart are returned unchanged. A connect still in
// progress on a non-blocking socket reads as WSAEWOULDBLOCK, as Winsock
// reports it.
int WSAGetLastError();
// Maps one errno value the same way.
int WSAErrorFromErrno(int err);

int closesocket(SOCKET s);
// FIONBIO (*argp non-zero: non-blocking) and FIONREAD (bytes waiting) only;
// other commands fail with EINVAL.
int ioctlsocket(SOCKET s, unsigned long cmd, uint32_t *argp);

namespace os {

// Looks a host name up for its first IPv4 address (the resolver, so also
// /etc/hosts and dotted text); ip gets the four bytes in network order.
bool ResolveHostIPv4(const char *name, uint8_t ip[4]);

} // namespace os
