// A port on 127.0.0.1 that was free a moment ago, for a program a test starts
// (a server's game port, a network console); 0 when none could be had.
#pragma once

#include "os/os_socket.h"

inline int FreeLoopbackPort(int type) {
  SOCKET s = socket(AF_INET, type, 0);
  sockaddr_in adr{};
  adr.sin_family = AF_INET;
  adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int nPort = 0;
  socklen_t length = sizeof(adr);
  if (s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr *>(&adr), &length) == 0)
    nPort = ntohs(adr.sin_port);
  if (s != INVALID_SOCKET)
    closesocket(s);
  return nPort;
}

inline int FreeUdpPort() { return FreeLoopbackPort(SOCK_DGRAM); }
