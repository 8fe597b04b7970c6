// A relay's own connection upstream, from outside: a second dedicated
// server without a level takes "tv_relay" and "tv_retry" at its console,
// refuses a game server that is no relay and reconnects only when asked.
// The first server broadcasts with "tv_enable"; the fixture server library
// stands in for the game's own.
#include "free_port.h"
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

class BlackboxRelayUpstream : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  ProgramRun Server(int nPort, int nRelayPort) const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(nPort),
                                        "-maxplayers", "4", "+tv_port", std::to_string(nRelayPort), "+tv_enable",
                                        "1", "+map", "boxroom"});
  }
};

TEST_F(BlackboxRelayUpstream, ARelayConnectsUpstreamByCommandAndRefusesAGameServer) {
  const int nPort = FreeUdpPort();
  const int nRelayPort = FreeUdpPort();
  const int nSecondPort = FreeUdpPort();
  const int nSecondRelayPort = FreeUdpPort();
  ASSERT_NE(nPort, 0);
  ASSERT_NE(nRelayPort, 0);
  ASSERT_NE(nSecondPort, 0);
  ASSERT_NE(nSecondRelayPort, 0);

  RunningProgram server(Server(nPort, nRelayPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  // A second dedicated server without a level: only a relay, once told.
  RunningProgram relay(ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port",
                                                    std::to_string(nSecondPort), "+tv_port",
                                                    std::to_string(nSecondRelayPort)}));
  ASSERT_TRUE(relay.StartError().empty()) << relay.StartError();
  size_t nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_retry\n"));
  ASSERT_TRUE(relay.WaitForOutput("QuarnTV not active.", kStartLimitMs, nFrom)) << relay.Output();

  const struct {
    const char *pCommand;
    const char *pAnswer;
  } refusals[] = {
      {"tv_relay\n", "Usage:  tv_relay <ip:port>"},
      {"tv_relay localhost:27020\n", "QuarnTV can't connect to localhost."},
  };
  for (const auto &c : refusals) {
    nFrom = relay.Output().size();
    ASSERT_TRUE(relay.Send(c.pCommand));
    EXPECT_TRUE(relay.WaitForOutput(c.pAnswer, kStartLimitMs, nFrom)) << c.pCommand << relay.Output();
  }

  // The game server's own port answers as a game, not as a relay.
  const std::string game = "127.0.0.1:" + std::to_string(nPort);
  nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_relay " + game + "\n"));
  EXPECT_TRUE(relay.WaitForOutput("Server (" + game + ") is not a QuarnTV proxy.", kStartLimitMs, nFrom))
      << relay.Output();
  // The refused upstream is remembered for a retry, and not retried alone.
  nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_retry\n"));
  EXPECT_TRUE(relay.WaitForOutput("Commencing QuarnTV connection retry to " + game, kStartLimitMs, nFrom))
      << relay.Output();
  EXPECT_TRUE(relay.WaitForOutput("Server (" + game + ") is not a QuarnTV proxy.", kStartLimitMs, nFrom))
      << relay.Output();
  nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_status\n"));
  EXPECT_TRUE(relay.WaitForOutput("QuarnTV not active.", kStartLimitMs, nFrom)) << relay.Output();

  ASSERT_TRUE(relay.Send("quit\n"));
  EXPECT_EQ(relay.Finish(kQuitLimitMs), 0) << relay.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

} // namespace
