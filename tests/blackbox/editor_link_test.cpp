// The level-editor link from the shipped dedicated server: a map started
// with "map_edit" runs in edit mode, and the node-editing commands first
// ask the editor (a stub in this process) whether it holds the same map.
// Without an editor the edit session ends.
#include "free_port.h"
#include "shipped_game.h"
#include "support/stub_editor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxEditorLink : public ShippedGameTest {
protected:
  GameRun RunEditSession() {
    WriteTreeFile("marrowfen/testscripts/edit.txt",
                  "map_edit boxroom\nTest_StartLoop spawn\nTest_RunFrame\n"
                  "Test_LoopCount spawn 10\nsv_cheats 1\npw_create\npw_destroy\n"
                  "forgel_update_safe_entities\nquit\n");
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"-port", std::to_string(FreeUdpPort()), "-testscript", "edit.txt"});
    GameRunOptions options;
    options.m_Program = kDedicatedServer;
    options.m_bOneOutput = true;
    return RunWithArgs(args, options);
  }
};

TEST_F(BlackboxEditorLink, NodeEditsAskTheEditorFirst) {
  ShareRuntimeFolder();
  StubEditor editor;
  ASSERT_TRUE(editor.Start());
  const GameRun run = RunEditSession();
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_FALSE(run.ConsoleHas("Aborting map_edit")) << run;
  EXPECT_TRUE(run.ConsoleHas("Performing Safe Entity Update")) << run;
  EXPECT_TRUE(run.ConsoleHas("Updated 0 entities.")) << run;
  const std::vector<std::string> commands = editor.Commands();
  ASSERT_GE(commands.size(), 2u) << run;
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(commands[i].rfind("map_check_version boxroom ", 0), 0u) << commands[i];
  EXPECT_EQ(commands.back(), "session_end") << "the world's end closes the session";
}

TEST_F(BlackboxEditorLink, WithoutTheEditorTheSessionEnds) {
  ShareRuntimeFolder(); // and no editor listens there
  const GameRun run = RunEditSession();
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("Aborting map_edit")) << run;
  EXPECT_TRUE(run.ConsoleHas("Plotwright not running...")) << run;
}

} // namespace
