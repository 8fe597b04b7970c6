// A command whose system is not built yet, typed in the running game: from
// developer level 1 it says so by name; below, it prints nothing.
#include "shipped_game.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxNotBuilt : public ShippedGameTest {};

TEST_F(BlackboxNotBuilt, SaysNotAvailableOnlyFromDeveloperLevelOne) {
  const GameRun run = Run({"save", "developer 1", "save", "kick", "developer 0", "save"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"save\" is not available yet."), 1) << run;
  // A command with its own behaviour keeps it.
  EXPECT_TRUE(run.ConsoleHas("Usage:  kick < name >")) << run;
  EXPECT_FALSE(run.ConsoleHas("\"kick\" is not available yet.")) << run;
}

} // namespace
