// Demos in the shipped game, headless: "record" in the middle of a level on
// the box room, "stop", then "playdemo" and "timedemo" play the file back
// through the client, "listdemo" prints its header, and a level change
// while recording starts a second file. The recordings pass the
// independent reader (tests/formats/demo_dump.py). The copied tree runs the
// fixture server and client libraries, as map_test.cpp does.
#include "shipped_game.h"

#include "child_run.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BlackboxDemo : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  GameRun RunScript(const std::string &script) {
    WriteTreeFile("marrowfen/testscripts/demo.txt", script);
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"-testscript", "demo.txt"});
    return RunWithArgs(args);
  }

  // The one file of that name the game wrote; empty when not exactly one.
  std::filesystem::path Written(const std::string &name) const {
    const std::vector<std::filesystem::path> found = FindAll(name);
    return found.size() == 1 ? found[0] : std::filesystem::path();
  }

  // demo_dump.py on a recording: its verdict line, or the fault.
  ProgramResult Dump(const std::filesystem::path &demo, int nMinFrames) const {
    ProgramRun run = ProgramOf("marrowfen.x86_64", {});
    run.m_Exe = QUARN_PYTHON;
    run.m_Args = {"-B",
                  std::string(QUARN_SOURCE_DIR) + "/tests/formats/demo_dump.py",
                  demo.string(),
                  "--expect-map",
                  "boxroom",
                  "--min-frames",
                  std::to_string(nMinFrames)};
    run.m_StdoutFile = run.m_StderrFile = m_Temp / "demo_dump.txt";
    return RunProgram(run);
  }
};

// The script's own commands stay out of the demo: played back, they would
// run the script's loops again. Each frame is one tick, whatever the
// machine's speed, so that a count of frames is a count of ticks.
const std::string kMap = "map boxroom\nsv_cheats 1\ndemo_recordcommands 0\nhost_framerate 0.015625\n";

std::string Frames(const std::string &loop, int n) {
  return "Test_StartLoop " + loop + "\nTest_RunFrame\nTest_LoopCount " + loop + " " + std::to_string(n) +
         "\n";
}

bool HasLineStarting(const std::vector<std::string> &lines, const std::string &start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string &l) { return l.rfind(start, 0) == 0; });
}

TEST_F(BlackboxDemo, ARecordingStartedMidLevelPlaysBackAndTimes) {
  const GameRun run = RunScript(kMap + Frames("spawn", 60) + "record d\n" + Frames("rec", 400) + "stop\n" +
                                "listdemo d\n" + "playdemo d\n" + Frames("play", 500) + "timedemo d\n" +
                                Frames("time", 500) + "echo done\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::string> lines = run.ConsoleLines();
  EXPECT_TRUE(run.ConsoleHas("Recording to d.dem...")) << run;
  EXPECT_TRUE(HasLineStarting(lines, "Completed demo, recording time ")) << run;
  EXPECT_TRUE(run.ConsoleHas("Demo contents for d.dem:")) << run;
  EXPECT_TRUE(run.ConsoleHas("Map name        : boxroom")) << run;
  EXPECT_TRUE(run.ConsoleHas("Demo version    : 4")) << run;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Playing demo from d.dem."), 2) << run;
  // The time demo's result line: frames, seconds, rate, time per frame.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &l) {
    return l.find(" frames ") != std::string::npos && l.find(" fps variability") != std::string::npos;
  })) << run;
  EXPECT_TRUE(run.ConsoleHas("done")) << run;
  EXPECT_FALSE(run.ConsoleHas("Host_EndGame")) << run;
  EXPECT_FALSE(run.ConsoleHas("Host_Error")) << run;
  EXPECT_FALSE(run.ConsoleHas("Assertion Failed")) << run;

  const std::filesystem::path demo = Written("d.dem");
  ASSERT_FALSE(demo.empty()) << "one d.dem in the tree";
  const ProgramResult dump = Dump(demo, 100);
  EXPECT_EQ(dump.m_nExitCode, 0) << dump.m_Stdout << dump.m_Stderr;
  // The time demo appended its line under the results file's title.
  bool bResults = false;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(m_Temp))
    if (entry.path().filename().string().find("QuarnBench_") != std::string::npos) {
      const std::string text = ReadTreeFile(std::filesystem::relative(entry.path(), m_Root));
      bResults = text.rfind("Ferrule 2 Benchmark Results\n\ndemofile,", 0) == 0 &&
                 text.find("\nd.dem,UNKNOWN,") != std::string::npos;
    }
  EXPECT_TRUE(bResults) << run;
}

TEST_F(BlackboxDemo, ALevelChangeWhileRecordingStartsTheSecondFile) {
  const GameRun run =
      RunScript(kMap + Frames("spawn", 30) + "record d\n" + Frames("rec", 60) + "changelevel boxroom\n" +
                Frames("change", 60) + "stop\n" + "playdemo nosuchdemo\n" + "quit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("Recording to d.dem...")) << run;
  EXPECT_TRUE(run.ConsoleHas("Recording to d_2.dem...")) << run;
  EXPECT_TRUE(run.ConsoleHas("CDemoFile::Open: couldn't open file nosuchdemo.dem for reading.")) << run;
  for (const char *pName : {"d.dem", "d_2.dem"}) {
    SCOPED_TRACE(pName);
    const std::filesystem::path demo = Written(pName);
    ASSERT_FALSE(demo.empty());
    const ProgramResult dump = Dump(demo, 10);
    EXPECT_EQ(dump.m_nExitCode, 0) << dump.m_Stdout << dump.m_Stderr;
  }
}

// Damaged recordings end playback cleanly and the game runs on.
TEST_F(BlackboxDemo, TruncatedAndGarbageDemosEndCleanly) {
  const GameRun record =
      RunScript(kMap + Frames("spawn", 30) + "record d\n" + Frames("rec", 60) + "stop\nquit\n");
  ASSERT_EQ(record.m_nExitCode, 0) << record;
  const std::filesystem::path demo = Written("d.dem");
  ASSERT_FALSE(demo.empty()) << record;
  const std::string whole = ReadTreeFile(std::filesystem::relative(demo, m_Root));
  ASSERT_GT(whole.size(), 2000u);
  const std::filesystem::path folder = std::filesystem::relative(demo.parent_path(), m_Root);
  WriteTreeFile(folder / "cut.dem", whole.substr(0, whole.size() - 40));
  std::string garbage = whole;
  for (size_t i = 1200; i < garbage.size(); i += 7)
    garbage[i] = char(garbage[i] * 31 + 17);
  WriteTreeFile(folder / "garbage.dem", garbage);

  const GameRun run = RunScript("playdemo cut\n" + Frames("cut", 120) + "playdemo garbage\n" +
                                Frames("garbage", 120) + "echo still running\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_EQ(run.ConsoleLines().size() > 0, true);
  EXPECT_TRUE(run.ConsoleHas("Playing demo from cut.dem.")) << run;
  EXPECT_TRUE(run.ConsoleHas("still running")) << run;
}

} // namespace
