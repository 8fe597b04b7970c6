// A blocking TCP client on 127.0.0.1 for the tests of the engine's TCP
// servers, and a free port to give them. Reads wait on the socket (poll),
// never on the clock, and give up after a short bound.
#pragma once

#include "os/os_socket.h"

#include <poll.h>
#include <unistd.h>

#include <string>

// A port no socket on 127.0.0.1 uses right now.
inline int FreeTcpPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

class TcpTestClient {
public:
  explicit TcpTestClient(int nPort) {
    m_hSocket = socket(AF_INET, SOCK_STREAM, 0);
    // Each Send goes out at once: no waiting for the last one's ack.
    int nNoDelay = 1;
    setsockopt(m_hSocket, IPPROTO_TCP, TCP_NODELAY, &nNoDelay, sizeof(nNoDelay));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(nPort));
    m_bConnected = connect(m_hSocket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
  }
  ~TcpTestClient() { close(m_hSocket); }
  TcpTestClient(const TcpTestClient &) = delete;
  TcpTestClient &operator=(const TcpTestClient &) = delete;

  bool IsConnected() const { return m_bConnected; }
  void Send(const std::string &bytes) { send(m_hSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Whatever has arrived, after waiting up to nWaitMs for the first byte.
  std::string Receive(int nWaitMs = 500) {
    std::string out;
    pollfd fd{m_hSocket, POLLIN, 0};
    if (poll(&fd, 1, nWaitMs) <= 0)
      return out;
    char buffer[8192];
    for (;;) {
      const ssize_t n = recv(m_hSocket, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n <= 0) {
        m_bClosed = n == 0;
        return out;
      }
      out.append(buffer, size_t(n));
    }
  }
  // The peer closed the connection (reads end of stream).
  bool PeerClosed(int nWaitMs = 500) {
    Receive(nWaitMs);
    return m_bClosed;
  }

private:
  int m_hSocket;
  bool m_bConnected = false;
  bool m_bClosed = false;
};
