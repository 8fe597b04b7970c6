// The remote console client against a server socket on loopback: the
// authentication in front of the first request, answers that arrive in
// pieces, refused passwords, saved screenshots and logs, profiler blocks,
// and streams that cannot be framed.
#include "engine/console/console_fixture.h"

#include "client/cl_rcon.h"
#include "net/rcon_framing.h"

#include "basis1/zip_memory.h"
#include "os/os_socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One listening socket on 127.0.0.1 and the connection it accepted.
class FakeRconServer {
public:
  FakeRconServer() {
    m_Listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adr{};
    adr.sin_family = AF_INET;
    adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(adr);
    if (bind(m_Listen, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)) == 0 && listen(m_Listen, 2) == 0 &&
        getsockname(m_Listen, reinterpret_cast<sockaddr *>(&adr), &length) == 0)
      m_nPort = ntohs(adr.sin_port);
  }
  ~FakeRconServer() {
    if (m_Conn != INVALID_SOCKET)
      closesocket(m_Conn);
    closesocket(m_Listen);
  }
  netadr_t Address() const {
    netadr_t adr;
    adr.SetFromString("127.0.0.1");
    adr.SetPort(uint16(m_nPort));
    return adr;
  }
  // The client has connected by now: its connect waits for the handshake.
  bool Accept() {
    m_Conn = accept(m_Listen, nullptr, nullptr);
    // Every piece goes out as it is sent.
    int nNoDelay = 1;
    setsockopt(m_Conn, IPPROTO_TCP, TCP_NODELAY, &nNoDelay, sizeof(nNoDelay));
    return m_Conn != INVALID_SOCKET;
  }
  void Send(const std::vector<uint8> &bytes) const { send(m_Conn, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Close() {
    closesocket(m_Conn);
    m_Conn = INVALID_SOCKET;
  }
  // Every whole packet received so far: id, type and the two strings.
  struct Request {
    int32 id, type;
    std::string first, second;
  };
  std::vector<Request> Requests() {
    uint8 buffer[4096];
    for (;;) {
      const ssize_t n = recv(m_Conn, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n <= 0)
        break;
      m_Pending.insert(m_Pending.end(), buffer, buffer + n);
    }
    std::vector<Request> requests;
    int nBody = 0;
    while (Rcon_FrontPacket(m_Pending.data(), int(m_Pending.size()), 1 << 20, &nBody) ==
           RconFrame_t::Packet) {
      const uint8 *p = m_Pending.data() + 4;
      Request request{};
      int nNext = 0;
      Rcon_ReadInt32(p, nBody, 0, &request.id);
      Rcon_ReadInt32(p, nBody, 4, &request.type);
      Rcon_ReadText(p, nBody, 8, nBody, &request.first, &nNext);
      Rcon_ReadText(p, nBody, nNext, nBody, &request.second, &nNext);
      requests.push_back(request);
      m_Pending.erase(m_Pending.begin(), m_Pending.begin() + 4 + nBody);
    }
    return requests;
  }

private:
  SOCKET m_Listen = INVALID_SOCKET;
  SOCKET m_Conn = INVALID_SOCKET;
  int m_nPort = 0;
  std::vector<uint8> m_Pending;
};

std::vector<uint8> Packet(int32 id, int32 type, const std::vector<uint8> &rest) {
  std::vector<uint8> body;
  Rcon_AppendInt32(body, id);
  Rcon_AppendInt32(body, type);
  body.insert(body.end(), rest.begin(), rest.end());
  std::vector<uint8> packet;
  Rcon_AppendPacket(packet, body.data(), int(body.size()));
  return packet;
}

std::vector<uint8> Texts(const char *pFirst, const char *pSecond = nullptr) {
  std::vector<uint8> out;
  Rcon_AppendText(out, pFirst);
  if (pSecond)
    Rcon_AppendText(out, pSecond);
  return out;
}

std::vector<uint8> LengthAnd(const std::vector<uint8> &data) {
  std::vector<uint8> out;
  Rcon_AppendInt32(out, int32(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8> ZipOf(const char *pName, const std::string &contents) {
  CZipWriter zip;
  zip.AddFileFromMemory(pName, contents.data(), int(contents.size()));
  CUtlBuffer buf;
  zip.TakeMemory(buf);
  const auto *p = static_cast<const uint8 *>(buf.Base());
  return std::vector<uint8>(p, p + buf.TellPut());
}

class RconClientTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    ASSERT_NE(m_Server.Address().GetPort(), 0);
    m_Client.SetAddress(m_Server.Address());
    m_Client.SetPassword("secret");
  }
  // Sends a command and accepts the connection it opened.
  void Connect(const char *pCommand = "status") {
    m_Client.SendCommand(pCommand);
    ASSERT_TRUE(m_Server.Accept());
  }
  std::string Frame() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m_Client.RunFrame();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  FakeRconServer m_Server;
  CRConClient m_Client;
};

TEST_F(RconClientTest, AuthenticationGoesFirstAndARefusalStillSendsTheQueuedRequest) {
  Connect();
  Frame();
  auto requests = m_Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].type, RCON_REQUEST_AUTH);
  EXPECT_EQ(requests[0].id, 2);
  EXPECT_EQ(requests[0].first, "secret");
  EXPECT_EQ(requests[0].second, ""); // not in a game: no user id
  EXPECT_EQ(requests[1].type, RCON_REQUEST_EXECCOMMAND);
  EXPECT_EQ(requests[1].id, 0);
  EXPECT_EQ(requests[1].first, "status");

  m_Server.Send(Packet(-1, RCON_RESPONSE_AUTH, Texts("", "")));
  EXPECT_NE(Frame().find("Bad RCON password"), std::string::npos);
  EXPECT_FALSE(m_Client.IsAuthenticated());

  // Still not authenticated: the next request authenticates again, with the
  // next ids of both counters.
  m_Client.SendCommand("echo hi");
  Frame();
  requests = m_Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].id, 3);
  EXPECT_EQ(requests[1].id, 1);
  m_Server.Send(Packet(3, RCON_RESPONSE_AUTH, Texts("", "")));
  Frame();
  EXPECT_TRUE(m_Client.IsAuthenticated());
  m_Client.RequestConsoleLog();
  requests = m_Server.Requests();
  ASSERT_EQ(requests.size(), 1u); // authenticated: no authentication in front
  EXPECT_EQ(requests[0].type, RCON_REQUEST_CONSOLE_LOG);
  EXPECT_EQ(requests[0].id, 2);
}

TEST_F(RconClientTest, AnAnswerInPiecesIsHandledWhenWhole) {
  Connect();
  const std::vector<uint8> output = Packet(0, RCON_RESPONSE_VALUE, Texts("joined output\n", ""));
  const std::vector<uint8> message = Packet(0, RCON_RESPONSE_STRING, Texts("a message\n"));
  std::vector<uint8> stream = output;
  stream.insert(stream.end(), message.begin(), message.end());
  // Cuts: inside the first size, inside a body, and a last piece of three
  // bytes (short enough that waiting for more would hold the answer back).
  const size_t cuts[] = {3, output.size() + 6, stream.size() - 3, stream.size()};
  size_t start = 0;
  std::string printed;
  for (size_t cut : cuts) {
    m_Server.Send(
        std::vector<uint8>(stream.begin() + std::ptrdiff_t(start), stream.begin() + std::ptrdiff_t(cut)));
    start = cut;
    printed += Frame();
    if (cut < output.size()) {
      EXPECT_EQ(printed.find("joined output"), std::string::npos);
    }
  }
  EXPECT_NE(printed.find("joined output"), std::string::npos);
  EXPECT_NE(printed.find("a message"), std::string::npos);
  EXPECT_TRUE(m_Client.IsConnected());
}

TEST_F(RconClientTest, ScreenshotsAndLogsTakeTheNextFreeNumber) {
  m_Client.SetRemoteFileDirectory("received");
  WriteGameFile("received/screenshot0000.jpg", "old");
  WriteGameFile("received/screenshot0001.jpg", "old");
  Connect();
  m_Server.Send(Packet(0, RCON_RESPONSE_SCREENSHOT, LengthAnd(ZipOf("SCREENSHOT.jpg", "picture"))));
  m_Server.Send(Packet(0, RCON_RESPONSE_CONSOLE_LOG, LengthAnd(ZipOf("console.log", "log text"))));
  m_Server.Send(Packet(0, RCON_RESPONSE_CONSOLE_LOG, LengthAnd(ZipOf("other.txt", "x"))));
  std::vector<uint8> damaged = ZipOf("console.log", "damaged text");
  damaged[30 + strlen("console.log") + 2] ^= 0xff; // in the stored entry's bytes
  m_Server.Send(Packet(0, RCON_RESPONSE_CONSOLE_LOG, LengthAnd(damaged)));
  Frame();
  EXPECT_EQ(ReadGameFile("received/screenshot0002.jpg"), "picture");
  EXPECT_EQ(ReadGameFile("received/screenshot0000.jpg"), "old");
  EXPECT_EQ(ReadGameFile("received/console0000.log"), "log text");
  EXPECT_FALSE(GameFileExists("received/console0001.log")); // no entry, then a damaged archive
  EXPECT_TRUE(m_Client.IsConnected());
}

TEST_F(RconClientTest, ProfilerBlocksFillTheExport) {
  Connect();
  std::vector<uint8> groups;
  Rcon_AppendInt32(groups, 0);
  Rcon_AppendInt32(groups, 2);
  for (const char *pName : {"Rendering", "Sound"}) {
    groups.insert(groups.end(), {1, 2, 3, 4});
    Rcon_AppendText(groups, pName);
  }
  std::vector<uint8> times;
  for (float f : {1.5f, 2.5f, 3.5f}) {
    int32 bits;
    memcpy(&bits, &f, 4);
    Rcon_AppendInt32(times, bits);
  }
  times.push_back(9); // a partial value is dropped
  m_Server.Send(Packet(0, RCON_RESPONSE_PROFILE_FINAL, LengthAnd(groups)));
  m_Server.Send(Packet(0, RCON_RESPONSE_PROFILE, LengthAnd(times)));
  Frame();
  const CRConMProfExport &exported = m_Client.ProfilerExport();
  ASSERT_EQ(exported.GetGroupCount(), 2);
  EXPECT_EQ(exported.GetGroupInfos()[1].m_Name, "Sound");
  EXPECT_EQ(exported.GetGroupInfos()[0].m_Color[3], 4);
  std::vector<float> got;
  exported.GetGroupTimes(got);
  EXPECT_EQ(got, (std::vector<float>{1.5f, 2.5f, 0.0f})); // three times, two groups
}

TEST_F(RconClientTest, StreamsThatCannotBeFramedCloseTheConnection) {
  const std::vector<std::vector<uint8>> cases = {
      {0, 0, 0, 0, 'x', 'y', 'z', 'w'},                              // size 0
      {3, 0, 0, 0, 1, 2, 3},                                         // too short for id and type
      Packet(0, RCON_RESPONSE_SCREENSHOT, {0xff, 0xff, 0xff, 0x7f}), // length past the packet
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    FakeRconServer server;
    m_Client.SetAddress(server.Address());
    m_Client.SendCommand("status");
    ASSERT_TRUE(server.Accept());
    server.Send(cases[i]);
    Frame();
    EXPECT_EQ(m_Client.IsConnected(), i == 2) << i; // a bad length only drops its packet
  }
}

TEST_F(RconClientTest, RemoteBugPathsCannotCarryCommands) {
  Connect();
  m_Server.Send(Packet(0, RCON_RESPONSE_BUG, Texts("c:\\bugs\\1;quit")));
  EXPECT_NE(Frame().find("refused a remote bug path"), std::string::npos);
}

TEST_F(RconClientTest, PeerCloseAndUnreachableServer) {
  Connect();
  m_Server.Close();
  Frame();
  EXPECT_FALSE(m_Client.IsConnected());

  netadr_t noPort;
  noPort.SetFromString("127.0.0.1");
  noPort.SetPort(0);
  m_Client.SetAddress(noPort);
  EXPECT_EQ(m_Client.GetAddress().GetPort(), 27015);
}

TEST(RconJoinArguments, QuotesAndLimits) {
  const struct {
    const char *m_pLine;
    std::string m_Joined;
  } cases[] = {
      {"rcon status", "status"},
      {"rcon say \"hello there\" now", "say \"hello there\" now"},
      {"rcon kick \"\"", "kick \"\""},
  };
  for (const auto &c : cases) {
    CCommand args;
    args.Tokenize(c.m_pLine);
    EXPECT_EQ(RCon_JoinArguments(args), c.m_Joined) << c.m_pLine;
  }
  // A command line holds at most 511 characters, so only the quoted cut
  // shows here.
  CCommand longArgs;
  longArgs.Tokenize(("rcon \"" + std::string(300, 'a') + " b\" c").c_str());
  EXPECT_EQ(RCon_JoinArguments(longArgs), "\"" + std::string(254, 'a') + " c");
}

} // namespace
