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

} // namespace
