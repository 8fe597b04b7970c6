// The dedicated server and the game in two processes of one run tree: the
// server starts "boxroom" on a free UDP port, the game connects to it over
// 127.0.0.1, both consoles show the sign-on, and the server's "status" lists
// the game's player as active. Every wait is for a text on a console, each
// with its own time limit. The same sign-on through a recording relay is
// checked by the independent wire decoder. Both processes run the fixture server and client
// libraries in the place of the game's own, which do not hold their game's
// classes yet.
#include "free_port.h"
#include "shipped_game.h"

#include "os/os_socket.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kSignonLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

// The client rows of one "status" answer: "# <userid> <slot> "<name>" ...".
std::vector<std::string> StatusClientRows(const std::string &answer) {
  std::vector<std::string> rows;
  std::istringstream in(answer);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# ", 0) == 0 && line.find('"') != std::string::npos)
      rows.push_back(line);
  return rows;
}

class BlackboxDedicatedPair : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  ProgramRun Server(int nPort) const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(nPort),
                                        "+map", "boxroom"});
  }
  // The game without -condebug: the two processes share the tree's log.
  ProgramRun Game(const std::string &address) const {
    return ProgramOf("marrowfen.x86_64",
                     {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "+connect", address});
  }
  // A tool of the independent wire checks, run by the interpreter.
  ProgramRun WireTool(const std::string &script, const std::vector<std::string> &args) const {
    ProgramRun run = ProgramOf("marrowfen.x86_64", {});
    run.m_Exe = QUARN_PYTHON;
    run.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + "/tests/wire/" + script};
    run.m_Args.insert(run.m_Args.end(), args.begin(), args.end());
    return run;
  }
};

// "status" on the server until it lists one player as active (one answer at
// a time, each ended by "#end"), within the sign-on's limit; that player's
// row, or empty.
std::string WaitForActivePlayer(RunningProgram &server) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSignonLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const size_t nFrom = server.Output().size();
    if (!server.Send("status\n") || !server.WaitForOutput("#end", kSignonLimitMs, nFrom))
      return {};
    const std::vector<std::string> rows = StatusClientRows(server.Output().substr(nFrom));
    if (rows.size() == 1 && rows[0].find(" active ") != std::string::npos)
      return rows[0];
  }
  return {};
}

TEST_F(BlackboxDedicatedPair, TheGameSignsOnToADedicatedServerOverUdp) {
  const int nPort = FreeUdpPort();
  ASSERT_NE(nPort, 0);
  const std::string address = "127.0.0.1:" + std::to_string(nPort);

  RunningProgram server(Server(nPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();

  RunningProgram game(Game(address));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();

  // The sign-on on both consoles.
  EXPECT_TRUE(game.WaitForOutput("Connected to " + address, kSignonLimitMs)) << game.Output();
  EXPECT_TRUE(server.WaitForOutput("connected (127.0.0.1:", kSignonLimitMs)) << server.Output();

  const std::string row = WaitForActivePlayer(server);
  EXPECT_NE(row.find("127.0.0.1:"), std::string::npos) << server.Output() << "\n--- game ---\n"
                                                       << game.Output();

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

// The same sign-on through a relay that records every datagram; the
// independent decoder takes the capture apart (handshake, checksums, reliable
// subchannels, every message) and finds the sign-on's steps in order.
TEST_F(BlackboxDedicatedPair, TheSignonAsCapturedOnTheWireDecodesIndependently) {
  const int nPort = FreeUdpPort();
  ASSERT_NE(nPort, 0);
  const std::filesystem::path capture = m_Temp / "signon_capture.txt";

  RunningProgram server(Server(nPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();

  std::optional<RunningProgram> relay;
  relay.emplace(
      WireTool("udp_relay.py", {"--listen", "127.0.0.1:0", "--forward", "127.0.0.1:" + std::to_string(nPort),
                                "--capture", capture.string()}));
  ASSERT_TRUE(relay->StartError().empty()) << relay->StartError();
  ASSERT_TRUE(relay->WaitForOutput(", forwarding to", kStartLimitMs)) << relay->Output();
  const std::string listening = "listening on ";
  const size_t nAt = relay->Output().find(listening);
  ASSERT_NE(nAt, std::string::npos) << relay->Output();
  const size_t nFrom = nAt + listening.size();
  const std::string relayAddress = relay->Output().substr(nFrom, relay->Output().find(',', nFrom) - nFrom);

  RunningProgram game(Game(relayAddress));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  EXPECT_TRUE(game.WaitForOutput("Connected to " + relayAddress, kSignonLimitMs)) << game.Output();
  EXPECT_FALSE(WaitForActivePlayer(server).empty()) << server.Output() << "\n--- game ---\n" << game.Output();
  // One more answer, so that the game's first moves have passed too.
  const size_t nStatusFrom = server.Output().size();
  ASSERT_TRUE(server.Send("status\n"));
  ASSERT_TRUE(server.WaitForOutput("#end", kSignonLimitMs, nStatusFrom)) << server.Output();
  // The capture ends with the game running: a datagram that closes the
  // channel is not read to its end by the receiver, so the decoder cannot
  // check it whole.
  relay.reset();

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();

  // The relay wrote each datagram as it passed: the capture is whole.
  ProgramRun decode = WireTool("chan_decode.py", {"capture", capture.string(), "--expect", "signon"});
  decode.m_StdoutFile = m_Temp / "decode.txt";
  decode.m_StderrFile = decode.m_StdoutFile;
  const ProgramResult decoded = RunProgram(decode);
  EXPECT_EQ(decoded.m_nExitCode, 0) << decoded.m_Stdout;
}

} // namespace
