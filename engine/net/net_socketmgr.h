// The platform socket manager: the one path through which every UDP
// datagram is read and written. This system has no online-platform
// connections, so it passes datagrams straight to the sockets and answers
// "none" to every platform query. Tests may point g_pPlexoSocketMgr at a
// recorder of their own.
#pragma once

#include "basis1/netadr.h"

struct sockaddr;

class IPlexoSocketMgr {
public:
  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  virtual int GetConnectionMode() = 0;
  // Told after a slot's socket opened and when it closed.
  virtual void OpenSocket(int hSocket, int sock, int nPort, int nDefaultPort, const char *pName, int nProtocol,
                          bool bTryAny) = 0;
  virtual void CloseSocket(int sock) = 0;
  // The system's sendto and recvfrom results.
  virtual int SendTo(int hSocket, const unsigned char *buf, int len, int flags, const sockaddr *to,
                     int tolen) = 0;
  virtual int RecvFrom(int hSocket, unsigned char *buf, int len, int flags, sockaddr *from, int *fromlen) = 0;
  virtual uint64 GetPlatformID(const netadr_t &adr) = 0;

protected:
  ~IPlexoSocketMgr() = default;
};

extern IPlexoSocketMgr *g_pPlexoSocketMgr;
