// The shipped game's own server library starts a map named on the command
// line: the engine serves every interface the library asks for at start,
// so the library initialises, the map spawns and activates, "status" sees
// the running server and "changelevel" spawns the map again.
#include "shipped_game.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxRealServerMap : public ShippedGameTest {};

long CountStartingWith(const std::vector<std::string> &lines, const std::string &prefix) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string &line) { return line.rfind(prefix, 0) == 0; });
}

TEST_F(BlackboxRealServerMap, CommandLineMapStartsAndChangelevelReloadsIt) {
  // Frames until the loop named "label" has run 60 times.
  auto waitFrames = [](const std::string &label) {
    return "Test_StartLoop " + label + "\nTest_RunFrame\nTest_LoopCount " + label + " 60\n";
  };
  WriteTreeFile("marrowfen/testscripts/real_map.txt", waitFrames("spawn") +
                                                          "sv_skyname\nstatus\nchangelevel boxroom\n" +
                                                          waitFrames("change") + "status\nquit\n");
  std::vector<std::string> args = kHeadless;
  // Developer messages ("Game started") from the first command on.
  args.insert(args.end(), {"-testscript", "real_map.txt", "+developer", "1", "+map", "boxroom"});
  const GameRun run = RunWithArgs(args);

  // A library that cannot start ends the process at once.
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_FALSE(run.ConsoleHas("DLLInit() failed")) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  EXPECT_EQ(CountStartingWith(lines, "maxplayers set to 1"), 1)
      << "the library set the player limits: " << run;
  EXPECT_EQ(CountStartingWith(lines, "Host_NewGame on map boxroom"), 1) << run;
  EXPECT_EQ(CountStartingWith(lines, "Spawn Server: boxroom"), 2) << run;
  EXPECT_EQ(CountStartingWith(lines, "---- Host_Changelevel ----"), 1) << run;
  EXPECT_EQ(CountStartingWith(lines, "Game started"), 2) << "activated both times: " << run;
  EXPECT_EQ(CountStartingWith(lines, "hostname: Marrowfen"), 2) << "status ran on the server: " << run;
  EXPECT_EQ(CountStartingWith(lines, "players : "), 2) << run;
  EXPECT_FALSE(run.ConsoleHas("Can't \"status\", not connected")) << run;
  EXPECT_FALSE(run.ConsoleHas("Couldn't spawn server")) << run;
  EXPECT_EQ(CountStartingWith(lines, "\"sv_skyname\" = \"sky_marrowfen\""), 1)
      << "worldspawn's skyname: " << run;
}

} // namespace
