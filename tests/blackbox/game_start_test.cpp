// A clean start and quit of the shipped game, as a user sees it: it ends
// with exit code 0, writes the player's settings to cfg/config.cfg and
// nothing into the folder it was started from, and reports no fault for a
// step that did not fail.
#include "shipped_game.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

class BlackboxStart : public ShippedGameTest {};

TEST_F(BlackboxStart, CleanStartAndQuitEndsWithCodeZeroAndWritesConfig) {
  ASSERT_TRUE(ReadTreeFile("marrowfen/cfg/config.cfg").empty())
      << "the run tree holds a config.cfg: shipped, or left by a test that ran the game in place";
  const GameRun run = Run({});
  EXPECT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.m_Stderr.empty()) << run;
  EXPECT_FALSE(run.m_ConsoleLogPath.empty()) << "-condebug wrote no console.log\n" << run;
  // The archived settings, one name "value" line each.
  const std::string config = ReadTreeFile("marrowfen/cfg/config.cfg");
  const bool bHasSettings = std::regex_search(config, std::regex("(^|\n)[a-z_0-9]+ \"[^\"\n]*\"\n"));
  EXPECT_TRUE(bHasSettings) << "config.cfg:\n" << config << "\n" << run;
  // Nothing lands in the folder the game was started from.
  EXPECT_TRUE(std::filesystem::is_empty(m_Cwd)) << m_Cwd;
}

TEST_F(BlackboxStart, CleanStartAndQuitReportsNoShutdownFault) {
  const GameRun run = Run({});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_FALSE(run.ConsoleHas("not in list!!!")) << run;
  EXPECT_EQ(run.m_Stderr.find("not in list!!!"), std::string::npos) << run;
}

TEST_F(BlackboxStart, QuitWritesConfigAndTheNextStartReadsIt) {
  const GameRun first = Run({"cl_timeout 45"});
  ASSERT_EQ(first.m_nExitCode, 0) << first;
  const std::string config = ReadTreeFile("marrowfen/cfg/config.cfg");
  EXPECT_NE(config.find("\ncl_timeout \"45\"\n"), std::string::npos) << "config.cfg:\n"
                                                                     << config << "\n"
                                                                     << first;

  const GameRun second = Run({"cl_timeout"});
  ASSERT_EQ(second.m_nExitCode, 0) << second;
  EXPECT_TRUE(second.ConsoleHas("\"cl_timeout\" = \"45\"")) << second;
}

} // namespace
