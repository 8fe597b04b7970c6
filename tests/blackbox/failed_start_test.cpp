// Starts that cannot go on say so and end with a non-zero exit code, and the
// paths they print are the folders' real ones, with '/'. An absolute game
// folder is a start that does go on.
#include "shipped_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BlackboxStartup : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    // Capitals in the tree's folder: the launcher lower-cases the base
    // folder, and a message must still name the folder that exists.
    const fs::path renamed = m_Temp / "RunTree";
    fs::rename(m_Root, renamed);
    m_Root = renamed;
  }
  // The headless switches and the extra arguments, then quit.
  GameRun Start(const std::vector<std::string> &extra = {}) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("+quit");
    return RunWithArgs(args);
  }
};

TEST_F(BlackboxStartup, BrokenGameInfoEndsTheStartWithAnError) {
  const std::string good = ReadTreeFile("marrowfen/GameInfo.txt");
  ASSERT_FALSE(good.empty());
  std::string binary;
  for (int i = 0; i < 512; ++i)
    binary += char((i * 151 + 13) % 256);
  struct Case {
    const char *what;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 3), "GameInfo.txt is not a valid format."},
      {"empty", "", "GameInfo.txt is not a valid format."},
      {"binary", binary, "GameInfo.txt is"},
      {"without search paths", "\"GameInfo\" { game \"M\" FileSystem { ToolsAppId -1 } }",
       "GameInfo.txt is not a valid format."},
  };
  const std::string shownPath = (m_Root / "marrowfen" / "GameInfo.txt").string();
  for (const Case &c : cases) {
    WriteTreeFile("marrowfen/GameInfo.txt", c.bytes);
    const GameRun run = Start();
    EXPECT_NE(run.m_nExitCode, 0) << c.what << "\n" << run;
    EXPECT_NE(run.m_nExitCode, -1) << c.what << " did not end\n" << run;
    const std::string output = run.m_Stdout + run.m_Stderr;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.what << "\n" << run;
    EXPECT_NE(output.find(shownPath), std::string::npos) << c.what << "\n" << run;
    EXPECT_EQ(output.find('\\'), std::string::npos) << c.what << "\n" << run;
  }

  fs::remove(m_Root / "marrowfen" / "GameInfo.txt");
  const GameRun missing = Start();
  EXPECT_NE(missing.m_nExitCode, 0) << missing;
  EXPECT_NE((missing.m_Stdout + missing.m_Stderr)
                .find("Setup file 'GameInfo.txt' doesn't exist in subdirectory 'marrowfen'."),
            std::string::npos)
      << missing;
}

TEST_F(BlackboxStartup, MissingModuleEndsTheStartWithAFailure) {
  fs::remove(m_Root / "bin" / "mphysics.so");
  const GameRun run = Start();
  EXPECT_EQ(run.m_nExitCode, 255) << run; // the launcher's -1
  EXPECT_NE((run.m_Stdout + run.m_Stderr).find("Unable to load module mphysics.dll!"), std::string::npos)
      << run;
}

TEST_F(BlackboxStartup, AbsoluteGameFolderIsLoaded) {
  // A copy of the game in a folder of another name, outside the tree.
  const fs::path elsewhere = m_Temp / "elsewhere" / "MyGame";
  fs::create_directories(elsewhere.parent_path());
  fs::copy(m_Root / "marrowfen", elsewhere, fs::copy_options::recursive);
  fs::remove(elsewhere / "cfg" / "config.cfg");
  fs::remove(m_Root / "marrowfen" / "cfg" / "config.cfg");
  std::ofstream(elsewhere / "cfg" / "probe.cfg") << "echo probe ran from elsewhere\n";
  const GameRun run = Start({"-game", elsewhere.string(), "+exec", "probe"});
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  // The cfg came from that folder, and the player's settings go back to it.
  std::ifstream gameLog(elsewhere / "console.log");
  const std::string gameLogText{std::istreambuf_iterator<char>(gameLog), {}};
  EXPECT_TRUE(run.ConsoleHas("probe ran from elsewhere") ||
              gameLogText.find("probe ran from elsewhere") != std::string::npos)
      << run;
  EXPECT_TRUE(fs::exists(elsewhere / "cfg" / "config.cfg")) << run;
  EXPECT_FALSE(fs::exists(m_Root / "marrowfen" / "cfg" / "config.cfg")) << run;
}

TEST_F(BlackboxStartup, NoDisplayWithoutTextModeSaysHowToRunHeadless) {
  // The fixture's runs reach no display, and no stand-in driver is named.
  unsetenv("SDL_VIDEODRIVER");
  const GameRun run = RunWithArgs({"-nomessagebox", "-nosound", "+quit"});
  EXPECT_NE(run.m_nExitCode, 0) << run;
  EXPECT_NE(run.m_nExitCode, -1) << "the game kept running\n" << run;
  const std::string output = run.m_Stdout + run.m_Stderr;
  EXPECT_NE(output.find("No display was found"), std::string::npos) << run;
  EXPECT_NE(output.find("Start the game with -textmode to run it headless."), std::string::npos) << run;
  // Asked for, headless runs and ends cleanly.
  EXPECT_EQ(Start().m_nExitCode, 0);
}

} // namespace
