// The spatial partition's console commands on the shipped dedicated server
// with a map running: they print what they ask the partition to show, and
// need cheats.
#include "free_port.h"
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxPartitionCommands : public ShippedGameTest {
protected:
  GameRun RunServer(const std::vector<std::string> &switches, const std::string &input) {
    std::vector<std::string> args = {"-nomessagebox", "-port", std::to_string(FreeUdpPort())};
    args.insert(args.end(), switches.begin(), switches.end());
    GameRunOptions options;
    options.m_Program = kDedicatedServer;
    options.m_Input = ChildInput::Pipe;
    options.m_InputText = input;
    options.m_bOneOutput = true;
    return RunWithArgs(args, options);
  }
};

TEST_F(BlackboxPartitionCommands, CommandsRunOnTheRunningMap) {
  const std::string commands = "voxeltree_sphere 0 0 0 64\nvoxeltree_box 1 2 3 4 5\nvoxeltree_box 1 2\n"
                               "voxeltree_view\nkdtree_test 2\ncollision_test\necho ds_done\nquit\n";
  const GameRun run = RunServer({"+sv_cheats", "1", "+map", "boxroom"}, commands);
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();
  for (const char *pPrinted :
       {"VoxelTreeSphere - (0.000000 0.000000 0.000000), 64.000000\n",
        "VoxelTreeBox - (1.000000 2.000000 3.000000) to (4.000000 5.000000 0.000000)\n", "VoxelTreeView\n",
        "Testing kd-tree entity queries.", "ds_done"})
    EXPECT_NE(output.find(pPrinted), std::string::npos) << pPrinted << "\n" << run;
  EXPECT_EQ(output.find("Testing collision system"), std::string::npos) << "no physics environment yet: " << run;

  const GameRun noCheats = RunServer({"+map", "boxroom"}, "voxeltree_view\necho ds_done\nquit\n");
  ASSERT_EQ(noCheats.m_nExitCode, 0) << noCheats;
  EXPECT_EQ(noCheats.Output().find("VoxelTreeView"), std::string::npos) << noCheats;
  EXPECT_NE(noCheats.Output().find("ds_done"), std::string::npos) << noCheats;
}

} // namespace
