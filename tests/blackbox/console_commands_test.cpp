// Console commands and variables typed in the running game.
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxConsole : public ShippedGameTest {};

// The description lines of one variable, in the order printed.
std::vector<std::string> Descriptions(const GameRun &run, const std::string &name) {
  std::vector<std::string> found;
  const std::string head = "\"" + name + "\" = ";
  for (const std::string &line : run.ConsoleLines())
    if (line.compare(0, head.size(), head) == 0)
      found.push_back(line);
  return found;
}

TEST_F(BlackboxConsole, HostRunOffTimeWithoutSecondsPrintsItsUsage) {
  const GameRun run = Run({"host_runofftime"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("Usage:  host_runofftime <seconds>")) << run;
  EXPECT_FALSE(run.ConsoleHas("Unknown command")) << run;
}

TEST_F(BlackboxConsole, TurningCheatsOffRevertsCheatVariables) {
  const GameRun run = Run({"cl_clock_correction", "sv_cheats 1", "cl_clock_correction 0",
                           "cl_clock_correction", "sv_cheats 0", "cl_clock_correction"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = Descriptions(run, "cl_clock_correction");
  ASSERT_EQ(lines.size(), 3u) << run;
  EXPECT_EQ(lines[0].rfind("\"cl_clock_correction\" = \"1\" cheat", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("\"cl_clock_correction\" = \"0\" ( def. \"1\" ) cheat", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("\"cl_clock_correction\" = \"1\" cheat", 0), 0u) << lines[2];
}

// Without a level there are no precache tables to show; the archived
// preload switch is there to set.
TEST_F(BlackboxConsole, PrecacheInfoNeedsALevel) {
  const GameRun run = Run({"sv_precacheinfo model", "sv_forcepreload 1", "sv_forcepreload"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("Can only dump stats when active in a level")) << run;
  const std::vector<std::string> lines = Descriptions(run, "sv_forcepreload");
  ASSERT_EQ(lines.size(), 1u) << run;
  EXPECT_EQ(lines[0].rfind("\"sv_forcepreload\" = \"1\" ( def. \"0\" ) archive", 0), 0u) << lines[0];
}

} // namespace
