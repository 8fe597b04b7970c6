// The client's console commands in the shipped game, with its own client
// library loaded and started.
#include "shipped_game.h"

#include <gtest/gtest.h>

namespace {

class BlackboxClientCommands : public ShippedGameTest {};

TEST_F(BlackboxClientCommands, SetinfoMakesUserInfoValuesAndRefusesOtherNames) {
  const GameRun run = Run({"setinfo", "setinfo fav_colour teal", "fav_colour", "setinfo sv_cheats 1",
                           "setinfo quit now", "sv_cheats"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("Syntax: setinfo <key> <value>")) << run;
  EXPECT_TRUE(run.ConsoleHas("\"fav_colour\" = \"teal\"")) << run;
  EXPECT_TRUE(run.ConsoleHas("Custom user info value")) << run;
  EXPECT_TRUE(run.ConsoleHas("Convar sv_cheats is already registered but not as user info value")) << run;
  EXPECT_TRUE(run.ConsoleHas("Name quit is already registered as console command")) << run;
  EXPECT_FALSE(run.ConsoleHas("from library client")) << run;
}

TEST_F(BlackboxClientCommands, MisusedCommandsPrintTheirUsageAndChangeNothing) {
  const GameRun run = Run({"sv_cheats 1", "cl_view", "box 1 2 3", "connect_splitscreen", "connect_splitscreen localhost 0",
                           "connect_splitscreen localhost 2", "connect_splitscreen a b c d", "cl_precacheinfo nosuch",
                           "cl_language"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("cl_view entity#")) << run;
  EXPECT_TRUE(run.ConsoleHas("box x1 y1 z1 x2 y2 z2")) << run;
  EXPECT_TRUE(run.ConsoleHas("Usage:  connect <server> <# of players>")) << run;
  EXPECT_TRUE(run.ConsoleHas("Must have at least one player.")) << run;
  EXPECT_TRUE(run.ConsoleHas("Too many players")) << run;
  EXPECT_TRUE(run.ConsoleHas("connect_splitscreen:  can't parse 'a b c d'")) << run;
  EXPECT_TRUE(run.ConsoleHas("Precache table 'nosuch' not found.")) << run;
  // The shipped game has no cfg/language.cfg: start-up finds no language.
  EXPECT_TRUE(run.ConsoleHas("\"cl_language\" = \"unknown\"")) << run;
  EXPECT_FALSE(run.ConsoleHas("is not available yet")) << run;
}

} // namespace
