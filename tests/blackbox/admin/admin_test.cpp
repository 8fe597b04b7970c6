// Administration of the shipped dedicated server from outside: the remote
// console with its password and failed-login ban, the network console, a
// plug-in named by an addon file and the menu it sends a connected game, the
// server log sent to a UDP address, the
// ban file, a master server's heartbeat exchange and the game-stats uploads
// of the server and of the game. The tools are the
// independent Python ones of tests/wire. Every wait is for a text on a console, each with its own limit.
#include "free_port.h"
#include "shipped_game.h"

#include "os/os_socket.h"

#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kStartLimitMs = 60000;
constexpr int kToolLimitMs = 60000;

// The text after the marker, up to the end of its line.
std::string After(const std::string &output, const std::string &marker) {
  const size_t at = output.find(marker);
  if (at == std::string::npos)
    return {};
  const size_t from = at + marker.size();
  return output.substr(from, output.find('\n', from) - from);
}

class BlackboxAdmin : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
    m_nPort = FreeLoopbackPort(SOCK_DGRAM);
  }

  ProgramRun Server(const std::vector<std::string> &extra) const {
    std::vector<std::string> args = {"-game", "marrowfen", "-nomessagebox", "-ip", "127.0.0.1",
                                     "-port", std::to_string(m_nPort)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"+map", "boxroom"});
    return ProgramOf(kDedicatedServer, args);
  }
  ProgramRun Tool(const std::string &script, const std::vector<std::string> &args) const {
    ProgramRun run = ProgramOf(kDedicatedServer, {});
    run.m_Exe = QUARN_PYTHON;
    run.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + "/tests/wire/" + script};
    run.m_Args.insert(run.m_Args.end(), args.begin(), args.end());
    return run;
  }
  // Runs a console line on the server and waits for the echo marker after it.
  bool Console(RunningProgram &server, const std::string &line) {
    static int s_nMarker = 0;
    const std::string marker = "admin_marker_" + std::to_string(++s_nMarker);
    const size_t nFrom = server.Output().size();
    return server.Send(line + "\necho " + marker + "\n") && server.WaitForOutput(marker, kToolLimitMs, nFrom);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }

  int m_nPort = 0;
};

TEST_F(BlackboxAdmin, RemoteConsoleRunsStatusAndBansAfterSixFailures) {
  const int nNetConsole = FreeLoopbackPort(SOCK_STREAM);
  RunningProgram server(Server({"-netconport", std::to_string(nNetConsole), "+rcon_password", "secret"}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();

  // The right password, then "status" with its answer through the socket.
  {
    RunningProgram rcon(Tool("rcon_client.py", {"--address", Address(), "--password", "secret", "status"}));
    ASSERT_TRUE(rcon.StartError().empty()) << rcon.StartError();
    EXPECT_EQ(rcon.Finish(kToolLimitMs), 0) << rcon.Output();
    EXPECT_NE(rcon.Output().find("rcon: authenticated"), std::string::npos) << rcon.Output();
    EXPECT_NE(rcon.Output().find("hostname: Marrowfen"), std::string::npos) << rcon.Output();
  }
  // Five wrong passwords in a row are answered; the sixth bans and closes.
  {
    RunningProgram rcon(Tool("rcon_client.py", {"--address", Address(), "--password", "guess", "--attempts", "6"}));
    ASSERT_TRUE(rcon.StartError().empty()) << rcon.StartError();
    EXPECT_EQ(rcon.Finish(kToolLimitMs), 3) << rcon.Output();
    EXPECT_NE(rcon.Output().find("bad password (attempt 5)"), std::string::npos) << rcon.Output();
    EXPECT_NE(rcon.Output().find("connection closed by the server (attempt 6)"), std::string::npos)
        << rcon.Output();
  }
  EXPECT_TRUE(server.WaitForOutput("Banning 127.0.0.1 for rcon hacking attempts", kToolLimitMs)) << server.Output();
  const size_t nList = server.Output().size();
  ASSERT_TRUE(Console(server, "listip"));
  EXPECT_NE(server.Output().find("1 127.  0.  0.  1 : permanent", nList), std::string::npos) << server.Output();

  // The network console runs a line.
  {
    ProgramRun run = Tool("netcon_client.py", {"--address", "127.0.0.1:" + std::to_string(nNetConsole),
                                                "--send", "echo netcon_says_hi"});
    RunningProgram netcon(run);
    ASSERT_TRUE(netcon.StartError().empty()) << netcon.StartError();
    EXPECT_TRUE(server.WaitForOutput("netcon_says_hi", kToolLimitMs)) << server.Output();
    EXPECT_EQ(netcon.Finish(kToolLimitMs), 0) << netcon.Output();
  }

  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kToolLimitMs), 0) << server.Output();
}

TEST_F(BlackboxAdmin, PluginLogAndBanFile) {
  // A plug-in named by an addon file loads with the server library and
  // sees the level start.
  std::filesystem::create_directories(m_Root / "marrowfen" / "addons");
  std::filesystem::copy_file(std::string(QUARN_FIXTURE_BIN) + "/testplugin.so",
                             m_Root / "marrowfen" / "addons" / "testplugin.so");
  WriteTreeFile("marrowfen/addons/testplugin.vdf", "\"Plugins\"\n{\n  \"file\" \"addons/testplugin\"\n}\n");

  RunningProgram listener(Tool("udp_listen.py", {"--listen", "127.0.0.1:0"}));
  ASSERT_TRUE(listener.StartError().empty()) << listener.StartError();
  ASSERT_TRUE(listener.WaitForOutput("udp listening on ", kStartLimitMs)) << listener.Output();
  const std::string logAddress = After(listener.Output(), "udp listening on ");

  RunningProgram server(Server({}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();
  EXPECT_TRUE(server.WaitForOutput("testplugin: LevelInit boxroom", kStartLimitMs)) << server.Output();
  const size_t nPrint = server.Output().size();
  ASSERT_TRUE(Console(server, "plugin_print"));
  EXPECT_NE(server.Output().find("0:\t\"testplugin description\"", nPrint), std::string::npos) << server.Output();

  // The server log to a UDP address, and the ban file.
  ASSERT_TRUE(Console(server, "logaddress_add " + logAddress));
  ASSERT_TRUE(Console(server, "log on; addip 0 10.1.2.3; writeip"));

  // FF FF FF FF 'R' "L <time>: " ... "\n" and a zero byte.
  ASSERT_TRUE(listener.WaitForOutput("datagram ", kToolLimitMs)) << listener.Output();
  const std::string hex = After(listener.Output(), "datagram ");
  EXPECT_EQ(hex.substr(0, 14), "ffffffff524c20") << hex;
  EXPECT_EQ(hex.substr(hex.size() - 4), "0a00") << hex;
  EXPECT_EQ(listener.Finish(kToolLimitMs), 0);

  EXPECT_EQ(ReadTreeFile("marrowfen/cfg/banned_ip.cfg"), "addip 0 10.1.2.3\r\n");
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kToolLimitMs), 0) << server.Output();
}

// The plug-in answers a player's command with a menu through the engine's
// helpers; the game, connected over UDP, lays the menu out headless and keeps
// it up for the client's least time instead of the 5 seconds asked for.
TEST_F(BlackboxAdmin, APluginMenuReachesTheGame) {
  std::filesystem::create_directories(m_Root / "marrowfen" / "addons");
  std::filesystem::copy_file(std::string(QUARN_FIXTURE_BIN) + "/testplugin.so",
                             m_Root / "marrowfen" / "addons" / "testplugin.so");
  WriteTreeFile("marrowfen/addons/testplugin.vdf", "\"Plugins\"\n{\n  \"file\" \"addons/testplugin\"\n}\n");

  RunningProgram server(Server({}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("testplugin: LevelInit boxroom", kStartLimitMs)) << server.Output();

  RunningProgram game(ProgramOf("marrowfen.x86_64", {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound",
                                                     "+developer", "1", "+connect", Address()}));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  ASSERT_TRUE(server.WaitForOutput("testplugin: ClientActive", kStartLimitMs)) << server.Output() << game.Output();

  ASSERT_TRUE(game.Send("cmd plugin_menu\n"));
  EXPECT_TRUE(server.WaitForOutput("testplugin: ClientCommand plugin_menu", kToolLimitMs)) << server.Output();
  // The last option is the last line the menu writes.
  EXPECT_TRUE(game.WaitForOutput("  option2: Leave", kToolLimitMs)) << game.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("Plugin message \"Fixture menu\" stays 10 seconds"), std::string::npos) << out;
  EXPECT_NE(out.find("Plugin menu \"Fixture menu\": Pick one"), std::string::npos) << out;
  EXPECT_NE(out.find("  option1: Say hi"), std::string::npos) << out;

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kToolLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kToolLimitMs), 0) << server.Output();
}

TEST_F(BlackboxAdmin, MasterServerGetsTheHeartbeatAndTheDescription) {
  RunningProgram master(Tool("fake_master.py", {"--listen", "127.0.0.1:0"}));
  ASSERT_TRUE(master.StartError().empty()) << master.StartError();
  ASSERT_TRUE(master.WaitForOutput("fake master listening on ", kStartLimitMs)) << master.Output();
  const std::string masterAddress = After(master.Output(), "fake master listening on ");

  // Masters hear only of servers with more than one slot.
  RunningProgram server(Server({"-maxplayers", "4"}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();
  ASSERT_TRUE(Console(server, "setmaster add " + masterAddress));
  ASSERT_TRUE(Console(server, "heartbeat"));
  EXPECT_TRUE(master.WaitForOutput("info ", kStartLimitMs)) << master.Output() << server.Output();
  EXPECT_EQ(master.Finish(kToolLimitMs), 0) << master.Output();
  const std::string description = After(master.Output(), "description ");
  EXPECT_NE(description.find("map=boxroom"), std::string::npos) << description;
  EXPECT_NE(description.find("type=d"), std::string::npos) << description;
  EXPECT_NE(description.find("password=0"), std::string::npos) << description;
  const std::string info = After(master.Output(), "info ");
  EXPECT_NE(info.find("map=boxroom"), std::string::npos) << info;
  EXPECT_NE(info.find("port=" + std::to_string(m_nPort)), std::string::npos) << info;

  // The game's own reader of the info reply, through "pingserver".
  RunningProgram game(ProgramOf("marrowfen.x86_64", {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound",
                                                     "+connect", Address(), "+pingserver", Address()}));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  EXPECT_TRUE(game.WaitForOutput("Map         : boxroom", kStartLimitMs)) << game.Output();
  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kToolLimitMs), 0) << game.Output();

  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kToolLimitMs), 0) << server.Output();
}

TEST_F(BlackboxAdmin, GameStatsReachTheStatisticsServer) {
  RunningProgram stats(Tool("fake_stats.py", {"--listen", "127.0.0.1"}));
  ASSERT_TRUE(stats.StartError().empty()) << stats.StartError();
  ASSERT_TRUE(stats.WaitForOutput("fake stats listening on ", kStartLimitMs)) << stats.Output();
  const std::string statsAddress = After(stats.Output(), "fake stats listening on ");

  // The fixture library uploads "fixture" and its zero byte at the level start.
  RunningProgram server(Server({"-statsserver", statsAddress, "-fixture_uploadstats"}));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  EXPECT_TRUE(server.WaitForOutput("fixture stats upload: ok", kStartLimitMs)) << server.Output();
  EXPECT_EQ(stats.Finish(kToolLimitMs), 0) << stats.Output();
  EXPECT_NE(stats.Output().find("report app "), std::string::npos) << stats.Output();
  EXPECT_EQ(After(stats.Output(), "blob "), "6669787475726500") << stats.Output();
  EXPECT_NE(stats.Output().find("upload done"), std::string::npos) << stats.Output();

  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kToolLimitMs), 0) << server.Output();
}

TEST_F(BlackboxAdmin, TheGamesStatRecordsReachTheStatisticsServer) {
  RunningProgram stats(Tool("fake_stats.py", {"--listen", "127.0.0.1"}));
  ASSERT_TRUE(stats.StartError().empty()) << stats.StartError();
  ASSERT_TRUE(stats.WaitForOutput("fake stats listening on ", kStartLimitMs)) << stats.Output();
  const std::string statsAddress = After(stats.Output(), "fake stats listening on ");

  // The fixture client library hands "records" and its zero byte to the
  // engine at start-up; the engine's upload worker sends it.
  RunningProgram game(ProgramOf("marrowfen.x86_64", {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound",
                                                     "-statsserver", statsAddress, "-fixture_submitstats"}));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  EXPECT_TRUE(game.WaitForOutput("fixture stat record submitted", kStartLimitMs)) << game.Output();
  EXPECT_EQ(stats.Finish(kToolLimitMs), 0) << stats.Output() << game.Output();
  EXPECT_EQ(After(stats.Output(), "blob "), "7265636f72647300") << stats.Output();
  EXPECT_NE(stats.Output().find("upload done"), std::string::npos) << stats.Output();

  // The worker rests after the upload; quitting does not wait out its rest.
  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kToolLimitMs), 0) << game.Output();
}

} // namespace
