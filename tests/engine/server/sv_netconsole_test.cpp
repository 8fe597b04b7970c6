// The network console over real TCP on 127.0.0.1.
#include "engine/console/cbuf_test_util.h"
#include "engine/console/console_fixture.h"
#include "engine/server/tcp_test_client.h"
#include "server/sv_netconsole.h"

#include "basis0/icommandline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNotice = "This server is password protected for console access. Must send PASS command\n\r";

class NetConsoleTest : public EngineCommandTest {
protected:
  void TearDown() override {
    m_pConsole.reset();
    CommandLine()->CreateCmdLine("");
    QueuedCommands();
    EngineCommandTest::TearDown();
  }
  void Start(const std::string &options) {
    m_nPort = FreeTcpPort();
    CommandLine()->CreateCmdLine(("test -netconport " + std::to_string(m_nPort) + options).c_str());
    m_pConsole = std::make_unique<CNetConsoleMgr>();
    ASSERT_TRUE(m_pConsole->IsActive());
  }
  // Lines sent, then frames run; what was queued to run.
  std::vector<std::string> Type(TcpTestClient &user, const std::string &text) {
    user.Send(text);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
      m_pConsole->RunFrame();
    m_Printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return QueuedCommands();
  }

  std::unique_ptr<CNetConsoleMgr> m_pConsole;
  int m_nPort = 0;
  std::string m_Printed;
};

using Lines = std::vector<std::string>;

TEST_F(NetConsoleTest, WithoutPasswordEveryLineRunsAndCrLfIsOneEnd) {
  Start("");
  TcpTestClient user(m_nPort);
  EXPECT_EQ(Type(user, "echo one\r\n\r\nsv_cheats 0\n"), (Lines{"echo one", "sv_cheats 0"}));
  // An over-long line is cut (the command buffer refuses what is left of
  // it); the next line is whole.
  const Lines lines = Type(user, "echo " + std::string(3000, 'x') + "\necho after\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "echo after");
}

TEST_F(NetConsoleTest, PasswordMustComeFirstAndIsCaseSensitive) {
  Start(" -netconpassword Fen");
  TcpTestClient user(m_nPort);
  EXPECT_EQ(Type(user, "echo early\n"), Lines{});
  EXPECT_EQ(user.Receive(), kNotice);
  EXPECT_EQ(Type(user, "pass Fen\n"), Lines{}); // not the PASS command: a line of an unauthenticated user
  EXPECT_EQ(user.Receive(), kNotice);
  EXPECT_EQ(Type(user, "PASS fen\n"), Lines{});
  EXPECT_NE(m_Printed.find("Bad password attempt from net console\n"), std::string::npos);
  EXPECT_EQ(Type(user, "PASS Fen\necho in\n"), Lines{"echo in"});
}

TEST_F(NetConsoleTest, ConsoleOutputReachesAuthenticatedUsersWithCrLf) {
  Start(" -netconpassword Fen");
  TcpTestClient outsider(m_nPort);
  TcpTestClient user(m_nPort);
  Type(user, "PASS Fen\n");
  m_pConsole->SendConsoleOutput("line one\nline two");
  EXPECT_EQ(user.Receive(), "line one\r\nline two");
  EXPECT_EQ(outsider.Receive(50), "");
}

TEST_F(NetConsoleTest, NoPortLeavesTheConsoleOff) {
  CommandLine()->CreateCmdLine("test -netconport 0");
  CNetConsoleMgr console;
  EXPECT_FALSE(console.IsActive());
}

} // namespace
