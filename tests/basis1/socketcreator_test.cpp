// CSocketCreator over 127.0.0.1: accepting one connection per frame,
// refusals, the connection list and error names. Nothing sleeps: accepts
// are polled with a bounded number of frames.
#include "basis1/socketcreator.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <poll.h>
#include <vector>

namespace {

constexpr int kMaxFrames = 100000;

// A port that nothing listens on right now: bound to 127.0.0.1:0 by the
// kernel's choice, then released.
uint16 FreeLoopbackPort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr *>(&sin), sizeof(sin)), 0);
  socklen_t len = sizeof(sin);
  getsockname(s, reinterpret_cast<sockaddr *>(&sin), &len);
  closesocket(s);
  return ntohs(sin.sin_port);
}

netadr_t Loopback(uint16 port) {
  netadr_t a;
  a.SetType(NA_IP);
  a.SetIP(127, 0, 0, 1);
  a.SetPort(port);
  return a;
}

struct RecordingListener : ISocketListener {
  bool accept = true;
  int shouldAcceptCalls = 0;
  std::vector<SOCKET> accepted, closed;
  std::vector<void *> closedData;
  // Each accepted connection's data is a distinct tag.
  char tags[16];

  bool ShouldAccept(SOCKET, const netadr_t &adr) override {
    ++shouldAcceptCalls;
    EXPECT_TRUE(adr.IsLocalhost());
    return accept;
  }
  void OnAccepted(SOCKET s, const netadr_t &, void **ppData) override {
    EXPECT_EQ(*ppData, nullptr);
    *ppData = &tags[accepted.size() % sizeof(tags)];
    accepted.push_back(s);
  }
  void OnClosed(SOCKET s, const netadr_t &, void *pData) override {
    closed.push_back(s);
    closedData.push_back(pData);
  }
};

class SocketCreatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_port = FreeLoopbackPort();
    ASSERT_TRUE(m_server.CreateListenSocket(Loopback(m_port)));
  }

  // Runs frames until the server holds count connections or the ShouldAccept
  // calls reach count; false when the bound runs out.
  bool RunUntil(int count, std::vector<int> *perFrameCounts = nullptr) {
    for (int i = 0; i < kMaxFrames; ++i) {
      if (m_server.GetAcceptedSocketCount() >= count || m_serverListener.shouldAcceptCalls >= count)
        return true;
      m_server.RunFrame();
      if (perFrameCounts)
        perFrameCounts->push_back(m_server.GetAcceptedSocketCount());
    }
    return false;
  }

  uint16 m_port = 0;
  RecordingListener m_serverListener;
  CSocketCreator m_server{&m_serverListener};
  CSocketCreator m_client;
};

// True once the peer has closed the connection (end of stream or reset);
// the wait ends as soon as the socket turns readable.
bool PeerClosed(SOCKET s) {
  pollfd pfd = {s, POLLIN, 0};
  if (poll(&pfd, 1, 10000) != 1)
    return false;
  char byte;
  const ssize_t got = recv(s, &byte, 1, 0);
  return got == 0 || (got < 0 && WSAGetLastError() == WSAECONNRESET);
}

TEST_F(SocketCreatorTest, AcceptsOneConnectionPerFrame) {
  ASSERT_EQ(m_client.ConnectToServer(Loopback(m_port), false), 0);
  ASSERT_EQ(m_client.ConnectToServer(Loopback(m_port), false), 1);

  std::vector<int> counts;
  ASSERT_TRUE(RunUntil(2, &counts));
  ASSERT_GE(counts.size(), 2u);
  for (size_t i = 1; i < counts.size(); ++i)
    EXPECT_LE(counts[i] - counts[i - 1], 1) << "frame " << i;
  EXPECT_LE(counts[0], 1);

  ASSERT_EQ(m_serverListener.accepted.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m_server.GetAcceptedSocketHandle(i), m_serverListener.accepted[i]);
    EXPECT_EQ(m_server.GetAcceptedSocketData(i), &m_serverListener.tags[i]);
    EXPECT_TRUE(m_server.GetAcceptedSocketAddress(i).IsLocalhost());
    EXPECT_EQ(m_server.GetAcceptedSocketAddress(i).GetType(), NA_IP);
    EXPECT_NE(m_server.GetAcceptedSocketAddress(i).GetPort(), 0);
  }
  EXPECT_TRUE(m_client.GetAcceptedSocketAddress(0).CompareAdr(Loopback(m_port)));
}

TEST_F(SocketCreatorTest, RefusedConnectionIsClosedAtOnce) {
  m_serverListener.accept = false;
  ASSERT_EQ(m_client.ConnectToServer(Loopback(m_port), false), 0);
  ASSERT_TRUE(RunUntil(1));
  EXPECT_EQ(m_server.GetAcceptedSocketCount(), 0);
  EXPECT_TRUE(m_serverListener.accepted.empty());
  EXPECT_TRUE(PeerClosed(m_client.GetAcceptedSocketHandle(0)));
}

TEST_F(SocketCreatorTest, ClosingARecordMovesTheLaterOnesDown) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(m_client.ConnectToServer(Loopback(m_port), false), i);
    ASSERT_TRUE(RunUntil(i + 1));
  }
  const SOCKET second = m_server.GetAcceptedSocketHandle(1), third = m_server.GetAcceptedSocketHandle(2);
  const SOCKET first = m_server.GetAcceptedSocketHandle(0);

  m_server.CloseAcceptedSocket(3); // past the end: ignored
  m_server.CloseAcceptedSocket(-1);
  EXPECT_EQ(m_server.GetAcceptedSocketCount(), 3);

  m_server.CloseAcceptedSocket(0);
  ASSERT_EQ(m_server.GetAcceptedSocketCount(), 2);
  EXPECT_EQ(m_server.GetAcceptedSocketHandle(0), second);
  EXPECT_EQ(m_server.GetAcceptedSocketHandle(1), third);
  EXPECT_EQ(m_server.GetAcceptedSocketData(0), &m_serverListener.tags[1]);
  ASSERT_EQ(m_serverListener.closed.size(), 1u);
  EXPECT_EQ(m_serverListener.closed[0], first);
  EXPECT_EQ(m_serverListener.closedData[0], &m_serverListener.tags[0]);
  EXPECT_TRUE(PeerClosed(m_client.GetAcceptedSocketHandle(0)));

  m_server.CloseAllAcceptedSockets();
  EXPECT_EQ(m_server.GetAcceptedSocketCount(), 0);
  EXPECT_EQ(m_serverListener.closed, (std::vector<SOCKET>{first, second, third}));
}

TEST_F(SocketCreatorTest, ConnectingCanCloseOtherConnections) {
  RecordingListener clientListener;
  CSocketCreator client(&clientListener);
  // The server accepts after each connect so that its short backlog never
  // fills (a full backlog would make a connect wait for its time-out).
  ASSERT_EQ(client.ConnectToServer(Loopback(m_port), false), 0);
  ASSERT_TRUE(RunUntil(1));
  ASSERT_EQ(client.ConnectToServer(Loopback(m_port), false), 1);
  ASSERT_TRUE(RunUntil(2));
  ASSERT_EQ(client.ConnectToServer(Loopback(m_port), true), 0);
  ASSERT_TRUE(RunUntil(3));
  EXPECT_EQ(client.GetAcceptedSocketCount(), 1);
  EXPECT_EQ(clientListener.closed.size(), 2u);
  EXPECT_EQ(clientListener.accepted.size(), 3u);

  // A client-side refusal closes the new connection: the server sees it end.
  clientListener.accept = false;
  EXPECT_EQ(client.ConnectToServer(Loopback(m_port), false), -1);
  EXPECT_EQ(client.GetAcceptedSocketCount(), 1);
  EXPECT_EQ(clientListener.shouldAcceptCalls, 4);
  ASSERT_TRUE(RunUntil(4));
  EXPECT_TRUE(PeerClosed(m_server.GetAcceptedSocketHandle(3)));
}

TEST_F(SocketCreatorTest, DestructionReportsEveryConnectionClosed) {
  RecordingListener clientListener;
  {
    CSocketCreator client(&clientListener);
    ASSERT_EQ(client.ConnectToServer(Loopback(m_port), false), 0);
    ASSERT_EQ(client.ConnectToServer(Loopback(m_port), false), 1);
  }
  EXPECT_EQ(clientListener.closed, clientListener.accepted);
}

TEST(SocketCreator, ConnectionRefusedGivesMinusOne) {
  CSocketCreator client;
  EXPECT_EQ(client.ConnectToServer(Loopback(FreeLoopbackPort()), false), -1);
  EXPECT_EQ(client.GetAcceptedSocketCount(), 0);
}

TEST(SocketCreator, ListenFailuresAndAllInterfaces) {
  const uint16 port = FreeLoopbackPort();
  CSocketCreator first, second;
  ASSERT_TRUE(first.CreateListenSocket(Loopback(port)));
  // The address is taken while the first one listens.
  EXPECT_FALSE(second.CreateListenSocket(Loopback(port)));

  // Listening again replaces the old socket; on every interface it still
  // answers on loopback.
  ASSERT_TRUE(first.CreateListenSocket(Loopback(port), true));
  CSocketCreator client;
  ASSERT_EQ(client.ConnectToServer(Loopback(port), false), 0);
  for (int i = 0; i < kMaxFrames && first.GetAcceptedSocketCount() == 0; ++i)
    first.RunFrame();
  EXPECT_EQ(first.GetAcceptedSocketCount(), 1);

  // Without a listening socket frames do nothing.
  first.CloseListenSocket();
  first.RunFrame();
  EXPECT_EQ(first.GetAcceptedSocketCount(), 1);
}

TEST(SocketCreator, ErrorNames) {
  struct Case {
    int code;
    const char *name;
  } cases[] = {
      {10004, "WSAEINTR"},      {10035, "WSAEWOULDBLOCK"},
      {10040, "WSAEMSGSIZE"},   {10053, "WSAECONNABORTED"},
      {10054, "WSAECONNRESET"}, {10061, "WSAECONNREFUSED"},
      {10064, "WSAEHOSTDOWN"},  {10093, "WSANOTINITIALISED"},
      {10101, "WSAEDISCON"},    {11001, "WSAHOST_NOT_FOUND"},
      {11004, "WSANO_DATA"},    {10065, "UNKNOWN ERROR"}, // named by Winsock but not in the table
      {12345, "UNKNOWN ERROR"}, {0, "UNKNOWN ERROR"},
  };
  for (const Case &c : cases)
    EXPECT_STREQ(SocketErrorString(c.code), c.name) << c.code;

  errno = EAGAIN;
  EXPECT_TRUE(SocketWouldBlock());
  errno = ECONNRESET;
  EXPECT_FALSE(SocketWouldBlock());
}

} // namespace
