// The server library's console vocabulary in the shipped game: the library
// starts with the game and registers every name beside the engine's
// without a clash, and values that their declarations or change callbacks
// put right read back corrected at the console.
#include "free_port.h"
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// The server library prints on the console of the program that runs it,
// and each level start runs the skill level's cfg. A server-side command
// typed at a one-slot listen game goes through the local client's
// connection, so only the variable is read there.
TEST_F(BlackboxServerVocabulary, LibraryOutputAndSkillCfgAtLevelStart) {
  WriteTreeFile("marrowfen/cfg/skill1.cfg", "echo skill_cfg_ran\nsk_npc_head 42\n");
  WriteTreeFile("marrowfen/testscripts/level_start.txt", "map boxroom\nTest_StartLoop spawn\nTest_RunFrame\n"
                                                         "Test_LoopCount spawn 10\ndump_globals\nsk_npc_head\nquit\n");
  const struct {
    const char *program;
    bool serverCommandRuns;
  } cases[] = {{kDedicatedServer, true}, {"marrowfen.x86_64", false}};
  for (const auto &c : cases) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"-port", std::to_string(FreeUdpPort()), "-testscript", "level_start.txt"});
    GameRunOptions options;
    options.m_Program = c.program;
    options.m_bOneOutput = true;
    const GameRun run = RunWithArgs(args, options);
    ASSERT_EQ(run.m_nExitCode, 0) << c.program << "\n" << run;
    EXPECT_TRUE(run.ConsoleHas("skill_cfg_ran")) << c.program << "\n" << run;
    EXPECT_TRUE(run.ConsoleHas("\"sk_npc_head\" = \"42\"")) << c.program << "\n" << run;
    EXPECT_FALSE(run.ConsoleHas("couldn't exec skill")) << c.program << "\n" << run;
    if (c.serverCommandRuns) {
      for (const char *pLine : {"-- Globals --", "skill.cfg: boxroom (On) = 0", "is_pc: boxroom (On) = 0"})
        EXPECT_TRUE(run.ConsoleHas(pLine)) << pLine << "\n" << run;
    }
  }
}
