// A relay's own connection upstream, from outside: a second dedicated
// server without a level takes "tv_relay" and "tv_retry" at its console,
// refuses a game server that is no relay and reconnects only when asked;
// told a master's relay port, it relays the broadcast to its own spectators.
// The first server broadcasts with "tv_enable"; the fixture server library
// stands in for the game's own.
#include "free_port.h"
#include "relay_programs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

class BlackboxRelayUpstream : public RelayProgramsTest {
protected:
  void SetUp() override {
    RelayProgramsTest::SetUp();
    for (int *pPort : {&m_nPort, &m_nRelayPort, &m_nSecondPort, &m_nSecondRelayPort}) {
      *pPort = FreeUdpPort();
      ASSERT_NE(*pPort, 0);
    }
  }

  // The game server broadcasting on its relay port. Relays and spectators
  // are no players: without "sv_hibernate_when_empty 0" the empty server
  // sleeps and the broadcast stands still.
  ProgramRun Server() const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(m_nPort),
                                        "-maxplayers", "4", "+tv_port", std::to_string(m_nRelayPort), "+tv_enable",
                                        "1", "+sv_hibernate_when_empty", "0", "+map", "boxroom"});
  }
  // A dedicated server without a level: only a relay, once told.
  ProgramRun Relay() const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port",
                                        std::to_string(m_nSecondPort), "+tv_port",
                                        std::to_string(m_nSecondRelayPort)});
  }

  int m_nPort = 0, m_nRelayPort = 0, m_nSecondPort = 0, m_nSecondRelayPort = 0;
};

TEST_F(BlackboxRelayUpstream, ARelayConnectsUpstreamByCommandAndRefusesAGameServer) {
  RunningProgram server(Server());
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  RunningProgram relay(Relay());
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
  const std::string game = "127.0.0.1:" + std::to_string(m_nPort);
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

// The other half meets the first: a relay fed by the master's broadcast
// signs on, starts its own relay and answers queries on its own port as
// one; the master counts it as a proxy, and the game watches through it.
TEST_F(BlackboxRelayUpstream, ARelayAttachesToAMasterAndPassesTheBroadcastOn) {
  RunningProgram server(Server());
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  RunningProgram relay(Relay());
  ASSERT_TRUE(relay.StartError().empty()) << relay.StartError();
  const std::string master = "127.0.0.1:" + std::to_string(m_nRelayPort);
  size_t nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_relay " + master + "\n"));
  ASSERT_TRUE(relay.WaitForOutput("QuarnTV relay active.", kStartLimitMs, nFrom)) << relay.Output()
                                                                                  << server.Output();

  const ProgramResult probe =
      Python("/tests/wire/oob_probe.py",
             {"--probe", "127.0.0.1:" + std::to_string(m_nSecondRelayPort), "--steps", "ping,info", "--expect-type",
              "p", "--wait", "30"},
             "probe_second_relay.txt");
  EXPECT_EQ(probe.m_nExitCode, 0) << probe.m_Stdout << probe.m_Stderr;

  nFrom = relay.Output().size();
  ASSERT_TRUE(relay.Send("tv_status\n"));
  EXPECT_TRUE(relay.WaitForOutput("Relay \"", kStartLimitMs, nFrom)) << relay.Output();
  EXPECT_TRUE(relay.WaitForOutput("connect to " + master, kStartLimitMs, nFrom)) << relay.Output();
  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_status\n"));
  EXPECT_TRUE(server.WaitForOutput("Spectators 0, Proxies 1", kStartLimitMs, nFrom)) << server.Output();

  // A spectator of the second relay signs on (it says so only after its
  // first full entity update) and its "status" is answered there.
  const std::string second = "127.0.0.1:" + std::to_string(m_nSecondRelayPort);
  RunningProgram game(Spectator(second));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  ASSERT_TRUE(game.WaitForOutput("Connected to " + second, kStartLimitMs)) << game.Output() << relay.Output();
  const size_t nGameFrom = AskUntil(game, "status", "Total Slots", kStartLimitMs);
  ASSERT_NE(nGameFrom, std::string::npos) << game.Output() << "\n--- relay ---\n" << relay.Output();
  EXPECT_TRUE(game.WaitForOutput("Local Slots 64, Spectators 1, Proxies 0", kStartLimitMs, nGameFrom))
      << game.Output();

  // The relay reports its spectator upstream, and the master's totals of the
  // whole tree come back down to the spectator: both relays' slots, one
  // spectator, one proxy.
  const std::string totals = "Total Slots 128, Spectators 1, Proxies 1";
  EXPECT_NE(AskUntil(server, "tv_status", totals, kStartLimitMs), std::string::npos) << server.Output();
  const size_t nTotalsFrom = AskUntil(game, "status", totals, kStartLimitMs);
  ASSERT_NE(nTotalsFrom, std::string::npos) << game.Output();

  // Meanwhile the frames went on: the game time on air moved on with them.
  const int nFirstTime = SecondsAfter(game.Output().substr(nGameFrom), "Game Time ");
  const int nLaterTime = SecondsAfter(game.Output().substr(nTotalsFrom), "Game Time ");
  ASSERT_GE(nFirstTime, 0) << game.Output();
  EXPECT_GE(nLaterTime, nFirstTime + 2) << game.Output();
  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();

  ASSERT_TRUE(relay.Send("quit\n"));
  EXPECT_EQ(relay.Finish(kQuitLimitMs), 0) << relay.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

} // namespace
