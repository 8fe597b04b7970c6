// The Winsock names over BSD sockets: error numbers and ioctlsocket.
#include "os/os_socket.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

TEST(OsSocket, ErrnoBecomesWinsockNumbers) {
  struct Case {
    int err, wsa;
  } cases[] = {
      {0, 0},
      {EWOULDBLOCK, WSAEWOULDBLOCK},
      {EAGAIN, WSAEWOULDBLOCK},
      {EINPROGRESS, WSAEWOULDBLOCK},
      {ECONNRESET, WSAECONNRESET},
      {EPIPE, WSAECONNRESET},
      {ECONNREFUSED, WSAECONNREFUSED},
      {EMSGSIZE, WSAEMSGSIZE},
      {ECONNABORTED, WSAECONNABORTED},
      {EADDRINUSE, WSAEADDRINUSE},
      {ENOTSOCK, WSAENOTSOCK},
      {ETIMEDOUT, WSAETIMEDOUT},
      {EDOM, EDOM}, // no Winsock counterpart: passed through
  };
  for (const Case &c : cases)
    EXPECT_EQ(WSAErrorFromErrno(c.err), c.wsa) << "errno " << c.err;
  errno = ECONNREFUSED;
  EXPECT_EQ(WSAGetLastError(), 10061);
}

TEST(OsSocket, IoctlSocketSwitchesNonBlockingMode) {
  WSADATA data;
  EXPECT_EQ(WSAStartup(0x0202, &data), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  uint32_t on = 1, off = 0;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  EXPECT_TRUE(fcntl(s, F_GETFL) & O_NONBLOCK);
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &off), 0);
  EXPECT_FALSE(fcntl(s, F_GETFL) & O_NONBLOCK);
  uint32_t waiting = 99;
  EXPECT_EQ(ioctlsocket(s, 0x7FFF, &waiting), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEBADF);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST(OsSocket, ResolvesLocalhostAndDottedText) {
  uint8_t ip[4] = {};
  ASSERT_TRUE(os::ResolveHostIPv4("localhost", ip));
  EXPECT_EQ(ip[0], 127);
  ASSERT_TRUE(os::ResolveHostIPv4("10.1.2.3", ip));
  EXPECT_EQ(ip[0], 10);
  EXPECT_EQ(ip[3], 3);
  EXPECT_FALSE(os::ResolveHostIPv4("", ip));
}

} // namespace
