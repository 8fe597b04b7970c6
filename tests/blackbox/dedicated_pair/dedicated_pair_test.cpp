// The dedicated server and the game in two processes of one run tree: the
// server starts "boxroom" on a free UDP port, the game connects to it over
// 127.0.0.1, both consoles show the sign-on, and the server's "status" lists
// the game's player as active. Every wait is for a text on a console, each
// with its own time limit.
#include "shipped_game.h"

#include "os/os_socket.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kSignonLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

int FreeUdpPort() {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in adr{};
  adr.sin_family = AF_INET;
  adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int nPort = 0;
  socklen_t length = sizeof(adr);
  if (s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr *>(&adr), &length) == 0)
    nPort = ntohs(adr.sin_port);
  if (s != INVALID_SOCKET)
    closesocket(s);
  return nPort;
}

// The client rows of one "status" answer: "# <userid> <slot> "<name>" ...".
std::vector<std::string> StatusClientRows(const std::string &answer) {
  std::vector<std::string> rows;
  std::istringstream in(answer);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# ", 0) == 0 && line.find('"') != std::string::npos)
      rows.push_back(line);
  return rows;
}

class BlackboxDedicatedPair : public ShippedGameTest {};

TEST_F(BlackboxDedicatedPair, TheGameSignsOnToADedicatedServerOverUdp) {
  const int nPort = FreeUdpPort();
  ASSERT_NE(nPort, 0);
  const std::string address = "127.0.0.1:" + std::to_string(nPort);

  RunningProgram server(ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port",
                                                     std::to_string(nPort), "+map", "boxroom"}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();

  // The game without -condebug: the two processes share the tree's log.
  RunningProgram game(ProgramOf(
      "marrowfen.x86_64", {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "+connect", address}));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();

  // The sign-on on both consoles.
  EXPECT_TRUE(game.WaitForOutput("Connected to " + address, kSignonLimitMs)) << game.Output();
  EXPECT_TRUE(server.WaitForOutput("connected (127.0.0.1:", kSignonLimitMs)) << server.Output();

  // "status" until it lists the player as active (one answer at a time, each
  // ended by "#end"), within the sign-on's limit.
  std::vector<std::string> rows;
  bool bActive = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSignonLimitMs);
  while (!bActive && std::chrono::steady_clock::now() < deadline) {
    const size_t nFrom = server.Output().size();
    ASSERT_TRUE(server.Send("status\n"));
    ASSERT_TRUE(server.WaitForOutput("#end", kSignonLimitMs, nFrom)) << server.Output();
    rows = StatusClientRows(server.Output().substr(nFrom));
    bActive = rows.size() == 1 && rows[0].find(" active ") != std::string::npos;
  }
  EXPECT_TRUE(bActive) << server.Output() << "\n--- game ---\n" << game.Output();
  if (!rows.empty()) {
    EXPECT_NE(rows[0].find("127.0.0.1:"), std::string::npos) << rows[0];
  }

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

} // namespace
