// The remote performance test between two shipped games on one dedicated
// server, all on 127.0.0.1: the player opts in with a password, the tester
// asks the server for the link, the server sends the player's engine to the
// tester's listening port, and the tester's commands run on the player's
// engine with their output coming back. The server stands in for a maker's
// machine with the platform identity 2 ("-plexouser", the platform client
// being absent); the processes run the fixture game libraries.
#include "free_port.h"
#include "shipped_game.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kSignonLimitMs = 60000;
constexpr int kLinkLimitMs = 30000;
constexpr int kQuitLimitMs = 60000;

int ActivePlayers(const std::string &statusAnswer) {
  int nActive = 0;
  std::istringstream in(statusAnswer);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# ", 0) == 0 && line.find('"') != std::string::npos && line.find(" active ") != std::string::npos)
      ++nActive;
  return nActive;
}

class BlackboxRptSession : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }
  ProgramRun Server(int nPort) const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(nPort),
                                        "-plexouser", "2", "-maxplayers", "4", "+map", "boxroom"});
  }
  ProgramRun Game(const std::string &address, std::vector<std::string> extra) const {
    std::vector<std::string> args = {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "-ip",
                                     "127.0.0.1"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"+connect", address});
    return ProgramOf("marrowfen.x86_64", args);
  }
};

// "status" on the server until it lists the count of active players.
bool WaitForActivePlayers(RunningProgram &server, int nCount) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSignonLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const size_t nFrom = server.Output().size();
    if (!server.Send("status\n") || !server.WaitForOutput("#end", kSignonLimitMs, nFrom))
      return false;
    if (ActivePlayers(server.Output().substr(nFrom)) == nCount)
      return true;
  }
  return false;
}

TEST_F(BlackboxRptSession, TheTestersCommandRunsOnThePlayersEngine) {
  const int nPort = FreeUdpPort();
  const int nRptPort = FreeLoopbackPort(SOCK_STREAM);
  ASSERT_NE(nPort, 0);
  ASSERT_NE(nRptPort, 0);
  const std::string address = "127.0.0.1:" + std::to_string(nPort);

  RunningProgram server(Server(nPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();

  RunningProgram player(Game(address, {"-rpt"}));
  ASSERT_TRUE(player.StartError().empty()) << player.StartError();
  ASSERT_TRUE(player.WaitForOutput("Connected to " + address, kSignonLimitMs)) << player.Output();
  RunningProgram tester(Game(address, {}));
  ASSERT_TRUE(tester.StartError().empty()) << tester.StartError();
  ASSERT_TRUE(tester.WaitForOutput("Connected to " + address, kSignonLimitMs)) << tester.Output();
  ASSERT_TRUE(WaitForActivePlayers(server, 2)) << server.Output();

  // The tester's engine refuses the player's command: it was not started
  // for the test.
  ASSERT_TRUE(tester.Send("rpt_password secret\n"));
  EXPECT_TRUE(tester.WaitForOutput("unless the game is launched with -rpt", kLinkLimitMs)) << tester.Output();

  ASSERT_TRUE(player.Send("rpt_password secret\n"));
  ASSERT_TRUE(player.WaitForOutput("Enabling...", kLinkLimitMs)) << player.Output();

  // The tester starts listening and asks the server for the link. The
  // player's opt-in and the tester's request travel on two channels, so the
  // server may see the request first and refuse it; a command sent before
  // the player's engine has called goes nowhere. So the tester sends its
  // command until it comes back answered, and starts over now and then.
  const std::string start = "rpt_start secret " + std::to_string(nRptPort) + "\n";
  ASSERT_TRUE(tester.Send(start));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLinkLimitMs);
  bool bAnswered = false;
  for (int nTry = 1; !bAnswered && std::chrono::steady_clock::now() < deadline; ++nTry) {
    const size_t nFrom = tester.Output().size();
    ASSERT_TRUE(tester.Send("rpt echo rpt_hello_from_player\n"));
    // The echo's own line, not the player's log of the command it ran.
    bAnswered = tester.WaitForOutput("rpt_hello_from_player \n", 1000, nFrom);
    if (!bAnswered && nTry % 4 == 0)
      ASSERT_TRUE(tester.Send("rpt_end\n" + start));
  }
  EXPECT_TRUE(bAnswered) << "--- tester ---\n"
                         << tester.Output() << "\n--- player ---\n"
                         << player.Output() << "\n--- server ---\n"
                         << server.Output();

  ASSERT_TRUE(tester.Send("rpt_end\n"));
  ASSERT_TRUE(tester.Send("quit\n"));
  EXPECT_EQ(tester.Finish(kQuitLimitMs), 0) << tester.Output();
  ASSERT_TRUE(player.Send("quit\n"));
  EXPECT_EQ(player.Finish(kQuitLimitMs), 0) << player.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

} // namespace
