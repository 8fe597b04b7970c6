// "map" in the shipped game starts the local game server on a map built by
// the map generator: the server spawns (collision world, edicts, tables),
// the server library activates it and the class baselines are built;
// the local player connects; "status" and "users" see the running server
// and its map, and "changelevel" spawns the map again. The copied tree runs the fixture server library in the
// place of the game's own, which asks the engine for services not all served yet.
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
    std::filesystem::copy_file(std::string(QUARN_FIXTURE_BIN) + "/testserver.so",
                               m_Root / "marrowfen" / "bin" / "server.so",
                               std::filesystem::copy_options::overwrite_existing);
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
  EXPECT_FALSE(run.ConsoleHas("Couldn't spawn server")) << run;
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
