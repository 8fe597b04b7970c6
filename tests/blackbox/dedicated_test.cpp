// The dedicated-server program of the run tree: its console answers on
// standard input and output, one line a frame, until "quit"; a start that
// cannot go on ends with a non-zero exit code.
#include "free_port.h"
#include "shipped_game.h"

#include "os/os_socket.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxDedicated : public ShippedGameTest {
protected:
  // The server with these switches, its console fed the lines through a
  // pipe (or typed on a terminal).
  GameRun RunServer(const std::vector<std::string> &switches, const std::string &input,
                    ChildInput how = ChildInput::Pipe) {
    std::vector<std::string> args = {"-nomessagebox", "-port", std::to_string(FreeUdpPort())};
    args.insert(args.end(), switches.begin(), switches.end());
    GameRunOptions options;
    options.m_Program = kDedicatedServer;
    options.m_Input = how;
    options.m_InputText = input;
    options.m_bOneOutput = true;
    return RunWithArgs(args, options);
  }
};

TEST_F(BlackboxDedicated, ConsoleRunsLinesInOrderAndQuitEndsTheServer) {
  const GameRun run = RunServer({"+echo", "ds_started"}, "status\necho ds_before\nquit\necho ds_after\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();
  // No map: the server has nothing to report and says so.
  const size_t started = output.find("ds_started");
  const size_t status = output.find("Can't \"status\", not connected\n");
  const size_t before = output.find("ds_before");
  ASSERT_NE(started, std::string::npos) << run;
  ASSERT_NE(status, std::string::npos) << run;
  ASSERT_NE(before, std::string::npos) << run;
  EXPECT_LT(started, status) << run;
  EXPECT_LT(status, before) << run;
  // Nothing after "quit" runs.
  EXPECT_EQ(output.find("ds_after"), std::string::npos) << run;
  // Each line once: the engine's text reaches standard output one way only.
  EXPECT_EQ(output.find("ds_before", before + 1), std::string::npos) << run;
}

TEST_F(BlackboxDedicated, InputThatEndsLeavesTheServerToItsCommands) {
  // A pipe that ends is not a "quit": the server goes on, here to the quit
  // it was given on its command line.
  const GameRun run = RunServer({"+echo", "ds_still", "+quit"}, "echo ds_piped\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_NE(run.Output().find("ds_still"), std::string::npos) << run;
}

TEST_F(BlackboxDedicated, CtrlDOnATerminalQuits) {
  // Ctrl+D at the start of a line ends a terminal's input.
  const GameRun run = RunServer({}, "echo ds_typed\n\x04", ChildInput::Terminal);
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_NE(run.Output().find("ds_typed"), std::string::npos) << run;
}

TEST_F(BlackboxDedicated, AStartThatCannotGoOnEndsNonZero) {
  struct Case {
    const char *what;
    std::vector<std::string> switches;
    const char *removed; // a file of the tree taken away first, or null
    const char *message;
  } cases[] = {
      {"missing game folder", {"-game", "nosuchgame"}, nullptr, "nosuchgame"},
      {"missing module", {}, "bin/meshrender.so", "meshrender"},
      {"missing server library", {}, "marrowfen/bin/server.so", "server"},
  };
  for (const Case &c : cases) {
    std::string saved;
    if (c.removed) {
      saved = ReadTreeFile(c.removed);
      ASSERT_FALSE(saved.empty()) << c.what;
      std::filesystem::remove(m_Root / c.removed);
    }
    const GameRun run = RunServer(c.switches, "quit\n");
    EXPECT_NE(run.m_nExitCode, 0) << c.what << "\n" << run;
    EXPECT_NE(run.m_nExitCode, -1) << c.what << " did not end\n" << run;
    EXPECT_NE(run.Output().find(c.message), std::string::npos) << c.what << "\n" << run;
    if (c.removed)
      WriteTreeFile(c.removed, saved);
  }
}

TEST_F(BlackboxDedicated, TheGamesServerLibraryCreatesTheMapsEntities) {
  // The game's own server library: the level's entity text becomes
  // entities, the world first; the report lists them by class.
  const GameRun run =
      RunServer({"+map", "boxroom"}, "echo ds_a\necho ds_b\necho ds_c\nreport_entities\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();
  for (const char *pLine : {"Class: worldspawn (1)", "Class: info_player_start (1)", "Class: logic_auto (1)",
                            "Class: func_door (1)", "Total 4 entities (0 empty, 4 edicts)"})
    EXPECT_NE(output.find(pLine), std::string::npos) << pLine << "\n" << run;
}

TEST_F(BlackboxDedicated, TheMapsWorldStartsTheScriptVMWithItsBindings) {
  // The world's precache starts the level's game systems; the script VM's
  // listing goes to the independent checker.
  const GameRun run = RunServer({"+map", "boxroom"}, "echo ds_a\nscript_dump_all\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();
  EXPECT_NE(output.find("Script not found (scripts/scriptvms/mapspawn.nut)"), std::string::npos) << run;
  const std::filesystem::path listing = std::filesystem::temp_directory_path() / "quarn_script_bindings.txt";
  {
    std::ofstream out(listing, std::ios::binary);
    out << output;
  }
  const std::string command = "python3 -B \"" + std::string(QUARN_SOURCE_DIR) +
                              "/tests/blackbox/script_bindings.py\" \"" + listing.string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << run;
  std::filesystem::remove(listing);
}

TEST_F(BlackboxDedicated, ABenchmarkWithoutTheGamesHookIsFatal) {
  const GameRun run =
      RunServer({"-sv_benchmark", "1", "+map", "boxroom"}, "echo ds_a\necho ds_b\necho ds_c\nquit\n");
  EXPECT_NE(run.m_nExitCode, 0) << run;
  EXPECT_NE(run.m_nExitCode, -1) << run;
  EXPECT_NE(run.Output().find("This game doesn't support server benchmarks (no CServerBenchmarkHook found)."),
            std::string::npos)
      << run;
}

} // namespace

namespace {

TEST_F(BlackboxDedicated, TheEventQueueDumpsThroughTheConsole) {
  // The library's event queue answers on the server console with the
  // current time and its pending events (none while an empty server does
  // not simulate).
  const GameRun run = RunServer({"+map", "boxroom"}, "echo ds_a\necho ds_b\ndumpeventqueue\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();
  const size_t start = output.find("Dumping event queue. Current time is: ");
  ASSERT_NE(start, std::string::npos) << run;
  EXPECT_NE(output.find("Finished dump.", start), std::string::npos) << run;
}

} // namespace
