// The server library's console vocabulary in the shipped game: the library
// starts with the game and registers every name beside the engine's
// without a clash, and values that their declarations or change callbacks
// put right read back corrected at the console.
#include "shipped_game.h"

#include <gtest/gtest.h>

namespace {

class BlackboxServerVocabulary : public ShippedGameTest {};

TEST_F(BlackboxServerVocabulary, RegisteredBesideTheEngineAndValuesPutRight) {
  const GameRun run = Run({"tv_delay 150", "tv_delay", "mp_chattime 0", "mp_chattime", "mp_timelimit -5",
                           "mp_timelimit", "motdfile ../../etc/passwd", "motdfile", "flex_expression",
                           "help nav_analyze_scripted", "cvarlist nav_analyze"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_FALSE(run.ConsoleHas("is already registered")) << run;
  EXPECT_FALSE(run.ConsoleHas("for linkage to work")) << run;
  for (const char *pShown :
       {"\"tv_delay\" = \"120.000000\" ( def. \"30\" )", "\"mp_chattime\" = \"1.000000\" ( def. \"10\" )",
        "\"mp_timelimit\" = \"0\"", "\"motdfile\" = \"motd.txt\"", "\"flex_expression\" = \"-\"",
        "\"nav_analyze_scripted\""})
    EXPECT_TRUE(run.ConsoleHas(pShown)) << pShown << "\n" << run;
  // Flag 0x10 keeps a command out of the listing; help still finds it.
  EXPECT_FALSE(run.ConsoleHas("nav_analyze_scripted ")) << run;
  EXPECT_TRUE(run.ConsoleHas("nav_analyze ")) << run;
}

} // namespace
