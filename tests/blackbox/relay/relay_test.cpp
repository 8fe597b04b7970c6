// The broadcast relay of a dedicated server, from outside: with "tv_enable"
// the server's QuarnTV player feeds a relay on its own UDP port, which the
// independent probe queries (a relay names itself with server type 'p'),
// and "tv_record" writes a demo that the independent demo reader takes
// apart. The fixture server library stands in for the game's own.
#include "free_port.h"
#include "shipped_game.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

class BlackboxRelay : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  ProgramRun Server(int nPort, int nRelayPort) const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(nPort),
                                        "-maxplayers", "4", "+tv_port", std::to_string(nRelayPort), "+tv_enable", "1", "+map",
                                        "boxroom"});
  }

  ProgramResult Python(const std::string &script, const std::vector<std::string> &args,
                       const std::string &log) const {
    ProgramRun run = ProgramOf("marrowfen.x86_64", {});
    run.m_Exe = QUARN_PYTHON;
    run.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + script};
    run.m_Args.insert(run.m_Args.end(), args.begin(), args.end());
    run.m_StdoutFile = run.m_StderrFile = m_Temp / log;
    return RunProgram(run);
  }

  // The one file of that name under the tree.
  std::filesystem::path Written(const std::string &name) const {
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_Temp))
      if (entry.path().filename() == name)
        found.push_back(entry.path());
    return found.size() == 1 ? found[0] : std::filesystem::path();
  }
};

TEST_F(BlackboxRelay, TheRelayAnswersQueriesAsARelayAndRecordsADemo) {
  const int nPort = FreeUdpPort();
  const int nRelayPort = FreeUdpPort();
  ASSERT_NE(nPort, 0);
  ASSERT_NE(nRelayPort, 0);
  ASSERT_NE(nPort, nRelayPort);

  RunningProgram server(Server(nPort, nRelayPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  const ProgramResult relayProbe =
      Python("/tests/wire/oob_probe.py",
             {"--probe", "127.0.0.1:" + std::to_string(nRelayPort), "--steps", "ping,info", "--expect-type", "p",
              "--wait", "30"},
             "probe_relay.txt");
  EXPECT_EQ(relayProbe.m_nExitCode, 0) << relayProbe.m_Stdout << relayProbe.m_Stderr;
  const ProgramResult gameProbe = Python(
      "/tests/wire/oob_probe.py",
      {"--probe", "127.0.0.1:" + std::to_string(nPort), "--steps", "info", "--expect-type", "d", "--source",
       "127.0.0.7"},
      "probe_game.txt");
  EXPECT_EQ(gameProbe.m_nExitCode, 0) << gameProbe.m_Stdout << gameProbe.m_Stderr;

  size_t nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_status\n"));
  EXPECT_TRUE(server.WaitForOutput("Master \"QuarnTV\", delay 0", kStartLimitMs, nFrom)) << server.Output();

  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_record ../bad\n"));
  EXPECT_TRUE(server.WaitForOutput("record ../bad: invalid path.", kStartLimitMs, nFrom)) << server.Output();
  ASSERT_TRUE(server.Send("tv_record d\n"));
  EXPECT_TRUE(server.WaitForOutput("Recording QuarnTV demo to d.dem...", kStartLimitMs, nFrom)) << server.Output();
  // A few frames of the broadcast go into the file before it ends.
  for (int i = 0; i < 3; ++i) {
    nFrom = server.Output().size();
    ASSERT_TRUE(server.Send("tv_status\n"));
    ASSERT_TRUE(server.WaitForOutput("Recording to \"d.dem\"", kStartLimitMs, nFrom)) << server.Output();
  }
  ASSERT_TRUE(server.Send("tv_stoprecord\n"));
  EXPECT_TRUE(server.WaitForOutput("Completed QuarnTV demo \"d.dem\"", kStartLimitMs, nFrom)) << server.Output();
  // Started and stopped within one frame: sign-on, sync tick and stop only.
  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_record e; tv_stoprecord\n"));
  EXPECT_TRUE(server.WaitForOutput("Completed QuarnTV demo \"e.dem\", recording time 0.0", kStartLimitMs, nFrom))
      << server.Output();

  // Stopping the broadcast drops the QuarnTV player; the game runs on.
  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_stop\n"));
  EXPECT_TRUE(server.WaitForOutput("QuarnTV stopped, 0 clients disconnected.", kStartLimitMs, nFrom))
      << server.Output();
  ASSERT_TRUE(server.Send("tv_status\n"));
  EXPECT_TRUE(server.WaitForOutput("QuarnTV not active.", kStartLimitMs, nFrom)) << server.Output();

  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();

  const std::filesystem::path demo = Written("d.dem");
  ASSERT_FALSE(demo.empty()) << "one d.dem in the tree";
  const ProgramResult dump =
      Python("/tests/formats/demo_dump.py", {demo.string(), "--expect-map", "boxroom"}, "demo_dump.txt");
  EXPECT_EQ(dump.m_nExitCode, 0) << dump.m_Stdout << dump.m_Stderr;

  const std::filesystem::path empty = Written("e.dem");
  ASSERT_FALSE(empty.empty()) << "one e.dem in the tree";
  const ProgramResult emptyDump = Python("/tests/formats/demo_dump.py", {empty.string(), "--print"}, "empty_dump.txt");
  EXPECT_EQ(emptyDump.m_nExitCode, 0) << emptyDump.m_Stdout << emptyDump.m_Stderr;
  EXPECT_NE(emptyDump.m_Stdout.find(": 0 ticks, 0 packet records"), std::string::npos) << emptyDump.m_Stdout;
  EXPECT_NE(emptyDump.m_Stdout.find("dem_signon"), std::string::npos) << emptyDump.m_Stdout;
}

} // namespace
