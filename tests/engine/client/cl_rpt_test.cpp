// The remote performance test's commands on the two engines it links: the
// player's opt-in with a password and its connection to the tester when
// the game server says so, the tester's start and end, and the clean-up
// when the connection to the game server ends.
#include "engine/console/console_fixture.h"

#include "client/cl_rcon.h"
#include "client/client.h"
#include "host/common.h"
#include "net/net.h"
#include "server/sv_rcon.h"
#include "server/sv_rpt.h"

#include "basis0/icommandline.h"
#include "os/os_socket.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RptCommands : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    CommandLine()->CreateCmdLine("test");
    NET_Init(false);
    Run("ip 127.0.0.1\nhostport -1\nclientport -1\n");
  }
  void TearDown() override {
    RPT_EndLocalSessions();
    LeaveServer();
    NET_Shutdown();
    CommandLine()->CreateCmdLine("");
    EngineCommandTest::TearDown();
  }
  void Launch(const char *pArgs) { CommandLine()->CreateCmdLine(pArgs); }
  // Connected to a multiplayer game server, as the commands need.
  void JoinServer() {
    testing::internal::CaptureStdout();
    NET_SetMultiplayer(true);
    testing::internal::GetCapturedStdout();
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  }
  void LeaveServer() {
    testing::internal::CaptureStdout();
    NET_SetMultiplayer(false);
    testing::internal::GetCapturedStdout();
    ResetLocalClient();
  }
};

TEST_F(RptCommands, ThePasswordIsRefusedUnlessTheGameWasLaunchedForTheTest) {
  const struct {
    const char *pLaunch;
    bool bJoined;
    const char *pLine;
    const char *pPrinted;
  } cases[] = {
      {"test", true, "rpt_password secret", "This command will not work unless the game is launched with -rpt\n"},
      {"test", true, "rpt_password a b c", "This command will not work unless the game is launched with -rpt\n"},
      {"test", false, "rpt_password", "This command will not work unless the game is launched with -rpt\n"},
      {"test -rpt", true, "rpt_password a b", "Incorrect # of arguments.\n"},
      {"test -rpt", false, "rpt_password secret", "Failed!\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.pLaunch) + " / " + c.pLine);
    Launch(c.pLaunch);
    if (c.bJoined)
      JoinServer();
    EXPECT_EQ(Run(c.pLine), c.pPrinted);
    EXPECT_FALSE(RPTServer().HasPassword());
    EXPECT_TRUE(m_Systems.sent.empty());
    LeaveServer();
  }
}

TEST_F(RptCommands, ThePlayerOptsInOnceAndOutOnce) {
  Launch("test -rpt");
  JoinServer();
  const std::string enabled = Run("rpt_password secret");
  EXPECT_NE(enabled.find("Enabling...\n"), std::string::npos) << enabled;
  EXPECT_EQ(enabled.find("secret"), std::string::npos) << enabled;
  EXPECT_TRUE(RPTServer().IsPassword("secret"));
  // A new password while armed: the server already knows.
  EXPECT_EQ(Run("rpt_password other").find("Enabling"), std::string::npos);
  EXPECT_TRUE(RPTServer().IsPassword("other"));
  EXPECT_EQ(Run("rpt_password"), "Disabling...\n");
  EXPECT_FALSE(RPTServer().HasPassword());
  EXPECT_EQ(Run("rpt_password"), "");
  EXPECT_EQ(m_Systems.sent, (std::vector<std::string>{"rpt_client_enable 1", "rpt_client_enable 0"}));
}

TEST_F(RptCommands, TheTesterListensOnItsPortAndTellsTheServer) {
  JoinServer();
  EXPECT_EQ(Run("rpt_start"), "Incorrect # of arguments.\n");
  EXPECT_EQ(Run("rpt_start a 1 2"), "Incorrect # of arguments.\n");
  Run("rpt_start secret");
  ASSERT_EQ(m_Systems.sent.size(), 1u);
  const std::string &sent = m_Systems.sent[0];
  EXPECT_EQ(sent.rfind("rpt_server_enable 1 ", 0), 0u) << sent;
  EXPECT_EQ(sent.substr(sent.size() - 6), ":27036") << sent;

  EXPECT_EQ(Run("rpt_end now"), "Incorrect # of arguments.\n");
  Run("rpt_end");
  EXPECT_EQ(m_Systems.sent.back(), "rpt_server_enable 0");
}

// A tester's listening port on 127.0.0.1.
class ListeningTester {
public:
  ListeningTester() {
    m_Socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adr{};
    adr.sin_family = AF_INET;
    adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(adr);
    if (bind(m_Socket, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)) == 0 && listen(m_Socket, 2) == 0 &&
        getsockname(m_Socket, reinterpret_cast<sockaddr *>(&adr), &length) == 0)
      m_nPort = ntohs(adr.sin_port);
  }
  ~ListeningTester() { closesocket(m_Socket); }
  ListeningTester(const ListeningTester &) = delete;
  ListeningTester &operator=(const ListeningTester &) = delete;
  int Port() const { return m_nPort; }

private:
  SOCKET m_Socket = INVALID_SOCKET;
  int m_nPort = 0;
};

TEST_F(RptCommands, ThePlayerConnectsOnlyToAnAllowedTesterAndOnlyWhenLaunchedForIt) {
  ListeningTester tester;
  ASSERT_NE(tester.Port(), 0);
  const std::string port = std::to_string(tester.Port());
  const struct {
    const char *pLaunch;
    std::string line;
    int nConnections;
  } cases[] = {
      {"test -rpt", "rpt_connect 127.0.0.1:" + port, 1},
      {"test", "rpt_connect 127.0.0.1:" + port, 0},
      // Neither loopback nor in an allowed network: not even tried.
      {"test -rpt", "rpt_connect 10.9.8.7:" + port, 0},
      {"test -rpt", "rpt_connect 127.0.0.1", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.pLaunch) + " / " + c.line);
    Launch(c.pLaunch);
    Run(c.line);
    EXPECT_EQ(RPTServer().GetConnectionCount(), c.nConnections);
    // The open link counts as a running test: cheats are open meanwhile.
    EXPECT_EQ(Cmd_IsRptActive(), c.nConnections > 0);
    RPT_EndLocalSessions();
    EXPECT_EQ(RPTServer().GetConnectionCount(), 0);
    EXPECT_FALSE(Cmd_IsRptActive());
  }
}

TEST_F(RptCommands, LeavingTheGameServerEndsBothSidesOfTheTest) {
  Launch("test -rpt");
  JoinServer();
  Run("rpt_password secret");
  ASSERT_TRUE(RPTServer().HasPassword());
  GetBaseLocalClient().Disconnect(false);
  EXPECT_FALSE(RPTServer().HasPassword());
}

} // namespace
