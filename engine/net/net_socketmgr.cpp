// The pass-through socket manager.
#include "net_socketmgr.h"

#include "basis1/convar.h"
#include "os/os_socket.h"

namespace {

class CPlexoSocketMgr final : public IPlexoSocketMgr {
public:
  void Init() override {}
  void Shutdown() override {}
  int GetConnectionMode() override { return 0; }
  void OpenSocket(int, int, int, int, const char *, int, bool) override {}
  void CloseSocket(int) override {}
  int SendTo(int hSocket, const unsigned char *buf, int len, int flags, const sockaddr *to, int tolen) override {
    // A peer that vanished must not raise SIGPIPE (only possible on TCP).
    return int(sendto(hSocket, buf, size_t(len), flags | MSG_NOSIGNAL, to, socklen_t(tolen)));
  }
  int RecvFrom(int hSocket, unsigned char *buf, int len, int flags, sockaddr *from, int *fromlen) override {
    socklen_t n = socklen_t(*fromlen);
    const int ret = int(recvfrom(hSocket, buf, size_t(len), flags, from, &n));
    *fromlen = int(n);
    return ret;
  }
  uint64 GetPlatformID(const netadr_t &) override { return 0; }
};

CPlexoSocketMgr s_PlexoSocketMgr;

// No platform connections exist to report on.
ConCommand net_plexocnx_status("net_plexocnx_status", [] {}, "Print status of plexo connection sockets.");

} // namespace

IPlexoSocketMgr *g_pPlexoSocketMgr = &s_PlexoSocketMgr;
