// The multiplayer game's port probe: one datagram through the game's port at
// window creation, so that a personal firewall asks about the port before a
// game needs it rather than in the middle of one.
#include "game_window.h"

#include "os/os_netif.h"
#include "os/os_socket.h"

#include <cstring>

namespace {
constexpr uint16_t kGamePort = 27015;
} // namespace

void ProbeGamePort() {
  WSADATA wsaData;
  if (WSAStartup(0x0101, &wsaData) != 0)
    return;
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s != INVALID_SOCKET) {
    int nBroadcast = 1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &nBroadcast, sizeof(nBroadcast));
    char hostName[256] = {};
    if (os::GetHostName(hostName, sizeof(hostName))) {
      // The probe stays on this machine: it binds and sends to the loopback
      // address, never to an address the host name resolves to.
      sockaddr_in addr;
      memset(&addr, 0, sizeof(addr));
      addr.sin_family = AF_INET;
      addr.sin_port = htons(kGamePort);
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0)
        sendto(s, hostName, 1, 0, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr));
    }
    closesocket(s);
  }
  WSACleanup();
}
