// Screenshots, movies and the dev-shots mode in the shipped game, rendered
// headless: the files each command writes, and -makedevshots walking three
// maps, a camera's shot in each, then quitting.
#include "shipped_game.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string RunFrames(const std::string &loop, int n) {
  return "Test_StartLoop " + loop + "\nTest_RunFrame\nTest_LoopCount " + loop + " " + std::to_string(n) +
         "\n";
}

class BlackboxScreenshot : public ShippedGameTest {
protected:
  GameRun RunScript(const std::string &script, const std::vector<std::string> &extra = {}) {
    WriteTreeFile("marrowfen/testscripts/shots.txt", script);
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"-testscript", "shots.txt"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunWithArgs(args);
  }
  bool Exists(const std::string &name) const { return !FindAll(name).empty(); }
};

TEST_F(BlackboxScreenshot, CommandsWriteTheirFiles) {
  const GameRun run =
      RunScript("screenshot\n" + RunFrames("one", 2) + "screenshot\njpeg named 0\n" + RunFrames("two", 2) +
                "startmovie mov jpg\n" + RunFrames("movie", 3) + "endmovie\nendmovie\nstartmovie\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(Exists("Snapshot0000.tga")) << run;
  EXPECT_TRUE(Exists("Snapshot0001.tga")) << run;
  EXPECT_TRUE(Exists("named.jpg")) << run;
  EXPECT_TRUE(Exists("mov0000.jpg")) << run;
  EXPECT_TRUE(Exists("mov0001.jpg")) << run;
  EXPECT_FALSE(Exists("mov0000.tga")) << run;
  EXPECT_TRUE(run.ConsoleHas("Started recording movie, frames will record after console is cleared..."))
      << run;
  EXPECT_TRUE(run.ConsoleHas("Stopped recording movie...")) << run;
  EXPECT_TRUE(run.ConsoleHas("No movie started.")) << run;
  EXPECT_TRUE(run.ConsoleHas("startmovie <filename>")) << run;
}

// An AVI with its sound track and a WAV beside it, read by the independent
// container reader: as many frames as were recorded, at 30/1 frames per
// second, the headless frame size.
TEST_F(BlackboxScreenshot, AMovieWritesAnAviAndAWav) {
  const GameRun run = RunScript("startmovie film avi wav\n" + RunFrames("movie", 4) + "endmovie\nquit\n");
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::vector<std::filesystem::path> avi = FindAll("film.avi");
  const std::vector<std::filesystem::path> wav = FindAll("film.wav");
  ASSERT_EQ(avi.size(), 1u) << run;
  ASSERT_EQ(wav.size(), 1u) << run;
  ProgramRun check = ProgramOf("marrowfen.x86_64", {});
  check.m_Exe = QUARN_PYTHON;
  check.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + "/tests/wire/movie_files.py", "--avi", avi[0].string(),
                  "--wav", wav[0].string(), "--min-frames", "1", "--width", "1024", "--height", "768",
                  "--rate", "30/1"};
  check.m_StdoutFile = check.m_StderrFile = m_Temp / "movie_files.txt";
  const ProgramResult result = RunProgram(check);
  EXPECT_EQ(result.m_nExitCode, 0) << result.m_Stdout;
}

TEST_F(BlackboxScreenshot, DevShotsWalkEveryMapThenQuit) {
  UseFixtureGameLibraries();
  for (const char *pCopy : {"m2.bsp", "m3.bsp"})
    std::filesystem::copy_file(m_Root / "marrowfen" / "maps" / "boxroom.bsp",
                               m_Root / "marrowfen" / "maps" / pCopy);
  std::string script;
  for (int i = 0; i < 4; ++i)
    script += RunFrames("load" + std::to_string(i), 60) + "devshots_screenshot cam\n" +
              RunFrames("shot" + std::to_string(i), 3) + "devshots_nextmap\n";
  const GameRun run = RunScript(script, {"-makedevshots"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  EXPECT_TRUE(run.ConsoleHas("-makedevshots usage:")) << run;
  EXPECT_TRUE(run.ConsoleHas("devshots: Creating for:")) << run;
  for (const char *pMap : {"boxroom", "m2", "m3"}) {
    EXPECT_TRUE(run.ConsoleHas(std::string("+  ") + pMap)) << run;
    const std::vector<std::filesystem::path> shots = FindAll(std::string(pMap) + "0000.tga");
    ASSERT_EQ(shots.size(), 1u) << pMap << run;
    EXPECT_EQ(shots[0].parent_path().filename(), "cam");
    EXPECT_EQ(shots[0].parent_path().parent_path().filename(), pMap);
  }
}

} // namespace
