// "connect" in the shipped game to a port where nothing answers: the game
// says whom it connects to, retries on its resend timer and gives up after
// the retry limit. The engine's clock is driven fast (host_timescale, with
// cheats on), so a minute of the game's network time passes in a fraction
// of a second; a test script runs frames until then and quits. The port is
// one this test holds open and never answers on, so it also sees what
// arrived there (the game sends to 127.0.0.1 over its sockets only with
// "net_usesocketsforloopback"; otherwise such packets stay in the process).
#include "shipped_game.h"

#include "os/os_socket.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A UDP port on 127.0.0.1 that receives and never replies.
class SilentPort {
public:
  SilentPort() {
    m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in adr{};
    adr.sin_family = AF_INET;
    adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adr.sin_port = 0;
    if (m_Socket == INVALID_SOCKET || bind(m_Socket, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)) != 0)
      return;
    socklen_t length = sizeof(adr);
    if (getsockname(m_Socket, reinterpret_cast<sockaddr *>(&adr), &length) == 0)
      m_nPort = ntohs(adr.sin_port);
  }
  ~SilentPort() {
    if (m_Socket != INVALID_SOCKET)
      closesocket(m_Socket);
  }
  SilentPort(const SilentPort &) = delete;
  SilentPort &operator=(const SilentPort &) = delete;

  int Port() const { return m_nPort; }
  // Every datagram waiting, without waiting for more.
  std::vector<std::string> Received() const {
    std::vector<std::string> datagrams;
    char buffer[2048];
    for (;;) {
      const ssize_t n = recv(m_Socket, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n < 0)
        break;
      datagrams.emplace_back(buffer, size_t(n));
    }
    return datagrams;
  }

private:
  SOCKET m_Socket = INVALID_SOCKET;
  int m_nPort = 0;
};

class BlackboxConnect : public ShippedGameTest {};

TEST_F(BlackboxConnect, ASilentServerGetsTenRequestsThenTheConnectionFails) {
  SilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  const std::string address = "127.0.0.1:" + std::to_string(silent.Port());
  WriteTreeFile("marrowfen/testscripts/connect_silent.txt", "sv_cheats 1\n"
                                                            "fps_max 300\n"
                                                            "host_timescale 1000\n"
                                                            "hostport -1\n"
                                                            "clientport -1\n"
                                                            "net_usesocketsforloopback 1\n"
                                                            "connect " +
                                                                address +
                                                                "\n"
                                                                "Test_StartLoop frames\n"
                                                                "Test_RunFrame\n"
                                                                "Test_LoopCount frames 400\n"
                                                                "quit\n");
  std::vector<std::string> args = kHeadless;
  args.insert(args.end(), {"-testscript", "connect_silent.txt"});
  const GameRun run = RunWithArgs(args);
  ASSERT_EQ(run.m_nExitCode, 0) << run;

  const std::vector<std::string> lines = run.ConsoleLines();
  const std::string connecting = "Connecting to public(" + address + ") ...";
  const std::string retrying = "Retrying public(" + address + ") ...";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), connecting), 1) << run;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), retrying), 9) << run;
  const auto failed = std::find(lines.begin(), lines.end(), "Connection failed after 10 retries.");
  ASSERT_NE(failed, lines.end()) << run;
  EXPECT_GT(failed - lines.begin(), std::find(lines.begin(), lines.end(), retrying) - lines.begin());

  // What reached the port: ten challenge requests, each the marker, 'q' and
  // the text with the challenge not yet known.
  const std::string request = std::string("\xFF\xFF\xFF\xFFqconnect0x00000000", 22) + '\0';
  const std::vector<std::string> datagrams = silent.Received();
  EXPECT_EQ(datagrams.size(), 10u);
  for (const std::string &datagram : datagrams)
    EXPECT_EQ(datagram, request);
}

} // namespace
