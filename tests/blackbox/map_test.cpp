// "map" in the shipped game starts the local game server on a map built by
// the map generator: the server spawns (collision world, edicts, tables),
// the server library activates it and the class baselines are built;
// the local player connects; "status" and "users" see the running server
// and its map, and "changelevel" spawns the map again. The local client signs
// on to the full state, by the local network backdoor or by decoded
// snapshots, and "disconnect" then "map" again does it once more. The copied
// tree runs the fixture server and client libraries in the place of the
// game's own, which do not hold their game's classes yet
// (real_server_map_test.cpp runs the game's own server library).
#include "shipped_game.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxMap : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  GameRun RunScript(const std::string &script) {
    WriteTreeFile("marrowfen/testscripts/map_boxroom.txt", script);
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"-testscript", "map_boxroom.txt"});
    return RunWithArgs(args);
  }
};

long Count(const std::vector<std::string> &lines, const std::string &line) {
  return std::count(lines.begin(), lines.end(), line);
}

// Script lines that let the game run n frames.
std::string RunFrames(const std::string &loop, int n) {
  return "Test_StartLoop " + loop + "\nTest_RunFrame\nTest_LoopCount " + loop + " " + std::to_string(n) +
         "\n";
}

// The local client's reports of a finished sign-on (developer 1).
long CountSignons(const std::vector<std::string> &lines) {
  return std::count_if(lines.begin(), lines.end(), [](const std::string &line) {
    return line.rfind("Signon traffic \"CLIENT\":  incoming ", 0) == 0;
  });
}

TEST_F(BlackboxMap, MapSpawnsAndActivatesTheServerAndChangelevelReloadsIt) {
  const GameRun run = RunScript("developer 1\n"
                                "users\n"
                                "map boxroom\n"
                                "Test_StartLoop spawn\n"
                                "Test_RunFrame\n"
                                "Test_LoopCount spawn 60\n"
                                "status\n"
                                "users\n"
                                "changelevel boxroom\n"
                                "Test_StartLoop change\n"
                                "Test_RunFrame\n"
                                "Test_LoopCount change 60\n"
                                "status\n"
                                "quit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  EXPECT_EQ(Count(lines, "Can't 'users', not running a server"), 1) << "before the map: " << run;
  EXPECT_EQ(Count(lines, "Spawn Server: boxroom"), 2) << run;
  EXPECT_EQ(Count(lines, "Host_NewGame on map boxroom"), 1) << run;
  EXPECT_EQ(Count(lines, "---- Host_Changelevel ----"), 1) << run;
  EXPECT_EQ(Count(lines, "Created class baseline: 2 classes, 10 bytes."), 2) << run;
  EXPECT_EQ(Count(lines, "Game started"), 2) << run;
  EXPECT_EQ(Count(lines, "<slot:userid:\"name\">"), 1) << "a running server lists its users: " << run;
  EXPECT_EQ(Count(lines, "map     : boxroom at: 0 x, 0 y, 0 z"), 2) << run;
  EXPECT_EQ(Count(lines, "players : 1 humans, 0 bots (1 max) (not hibernating)"), 2)
      << "the local player: " << run;
  const long nSignons = CountSignons(lines);
  EXPECT_EQ(nSignons, 2) << "the local client signs on again on the new level: " << run;
  EXPECT_FALSE(run.ConsoleHas("Assertion Failed")) << run;
  EXPECT_FALSE(run.ConsoleHas("Couldn't spawn server")) << run;
}

// The rows of "status" that list a player in the given state over loopback.
long ActiveLoopbackRows(const std::vector<std::string> &lines) {
  return std::count_if(lines.begin(), lines.end(), [](const std::string &line) {
    return line.rfind("# ", 0) == 0 && line.find("\"unnamed\"") != std::string::npos &&
           line.find(" active ") != std::string::npos && line.find("loopback") != std::string::npos;
  });
}

TEST_F(BlackboxMap, TheLocalClientSignsOnAgainAfterADisconnect) {
  const struct {
    const char *pName;
    const char *pBackdoor;
    long nDecodedUpdates; // full updates the client decoded itself
  } cases[] = {
      {"entities by the local backdoor", "1", 0},
      {"entities decoded from snapshots", "0", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pName);
    const GameRun run = RunScript(std::string("developer 1\ncl_localnetworkbackdoor ") + c.pBackdoor + "\n" +
                                  "map boxroom\n" + RunFrames("first", 60) + "status\n" + "disconnect\n" +
                                  RunFrames("gone", 5) + "status\n" + "map boxroom\n" +
                                  RunFrames("second", 60) + "status\nquit\n");
    ASSERT_EQ(run.m_nExitCode, 0) << run;
    const std::vector<std::string> lines = run.ConsoleLines();
    const long nSignons = CountSignons(lines);
    EXPECT_EQ(nSignons, 2) << "the client reached the full state on each map: " << run;
    EXPECT_EQ(ActiveLoopbackRows(lines), 2) << "the server lists the player as active: " << run;
    EXPECT_EQ(Count(lines, "Receiving uncompressed update from server"), c.nDecodedUpdates) << run;
    EXPECT_EQ(Count(lines, "Dropped unnamed from server (Server shutting down)"), 2) << run;
    EXPECT_FALSE(run.ConsoleHas("Host_EndGame")) << run;
    EXPECT_FALSE(run.ConsoleHas("Received signon")) << run;
  }
}

// The game's own client library has no classes yet: the client cannot decode
// the server's and ends the game, cleanly (no leak, no crash: the exit code
// carries the sanitizers' verdict), and the engine runs on.
TEST_F(BlackboxMap, AClientWithoutTheServersClassesEndsTheGame) {
  std::filesystem::copy_file(std::string(QUARN_ROOT) + "/marrowfen/bin/client.so",
                             m_Root / "marrowfen" / "bin" / "client.so",
                             std::filesystem::copy_options::overwrite_existing);
  const GameRun run = RunScript("map boxroom\n" + RunFrames("spawn", 30) + "echo still running\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  EXPECT_EQ(Count(lines, "Client missing DT class CFixtureWorld"), 1) << run;
  EXPECT_EQ(Count(lines, "Host_EndGame: CL_ParseClassInfo_EndClasses: CreateDecoders failed."), 1) << run;
  EXPECT_TRUE(run.ConsoleHas("still running")) << run;
  EXPECT_FALSE(run.ConsoleHas("Signon traffic")) << run;
}

TEST_F(BlackboxMap, AMapThatDoesNotExistStartsNothing) {
  const GameRun run = RunScript("map nosuchmap\n"
                                "Test_RunFrame\n"
                                "users\n"
                                "quit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_FALSE(run.ConsoleHas("Spawn Server:")) << run;
  EXPECT_TRUE(run.ConsoleHas("Can't 'users', not running a server")) << run;
}

// "sv_pure" shows the mode until the local client is connected, then the
// whitelist that client holds (none from its own server).
TEST_F(BlackboxMap, SvPureReportsTheLocalClientsWhitelistOnceConnected) {
  const GameRun run = RunScript("sv_pure\n"
                                "map boxroom\n"
                                "Test_StartLoop spawn\n"
                                "Test_RunFrame\n"
                                "Test_LoopCount spawn 30\n"
                                "sv_pure\n"
                                "quit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  const auto mode = std::find(lines.begin(), lines.end(), "Current sv_pure value is 0.");
  const auto client = std::find(lines.begin(), lines.end(), "The server is using sv_pure = 0 (no whitelist).");
  ASSERT_NE(mode, lines.end()) << run;
  ASSERT_NE(client, lines.end()) << run;
  EXPECT_LT(mode - lines.begin(), client - lines.begin()) << run;
  EXPECT_EQ(Count(lines, "Current sv_pure value is 0."), 1) << run;
}

} // namespace
