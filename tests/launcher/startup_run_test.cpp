// Starts of the shipped game that cannot go on say so and end with a non-zero
// exit code; paths in what they print use '/'. Each case runs the real
// executable in a temporary copy of the run tree.
#include "launcher/run_tree_util.h"
#include "test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class StartupRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_startup_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    // Capitals: the path a message shows must be the folder's real one.
    m_Root = m_Temp / "RunTree";
    m_Registry = (m_Temp / "registry.txt").string();
    fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive);
    fs::create_directories(m_Temp / "cwd");
  }
  void TearDown() override { fs::remove_all(m_Temp); }

  // The game as a user starts it, from a folder outside the tree. No
  // display is reachable unless the test adds one.
  RunTreeResult Run(const std::vector<std::string> &args, RunTreeEnv env = {}) {
    env.insert(env.begin(), {{"XDG_RUNTIME_DIR", m_Temp.c_str()},
                             {"QUARN_REGISTRY_FILE", m_Registry.c_str()},
                             {"ASAN_OPTIONS", "detect_leaks=0"},
                             {"DISPLAY", nullptr},
                             {"WAYLAND_DISPLAY", nullptr},
                             {"SDL_VIDEODRIVER", nullptr}});
    return RunTreeProgram(m_Root / "marrowfen.x86_64", args, m_Temp / "cwd", env);
  }
  static std::vector<std::string> Headless(std::vector<std::string> args) {
    args.insert(args.begin(), {"-textmode", "-nomessagebox", "-condebug"});
    return args;
  }
  static void Write(const fs::path &file, const std::string &bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every console.log below the folder, joined.
  static std::string ConsoleLogs(const fs::path &folder) {
    std::string text;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
      if (entry.path().filename() == "console.log")
        text += Read(entry.path());
    return text;
  }

  fs::path m_Temp;
  fs::path m_Root;
  std::string m_Registry;
};

TEST_F(StartupRunTest, BrokenGameInfoEndsTheStartWithAnError) {
  const std::string good = Read(m_Root / "marrowfen" / "GameInfo.txt");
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
    Write(m_Root / "marrowfen" / "GameInfo.txt", c.bytes);
    const RunTreeResult r = Run(Headless({"+quit"}));
    EXPECT_NE(r.m_nExitCode, 0) << c.what << "\n" << r.m_Output;
    EXPECT_NE(r.m_nExitCode, -1) << c.what << " did not end\n" << r.m_Output;
    EXPECT_NE(r.m_Output.find(c.message), std::string::npos) << c.what << "\n" << r.m_Output;
    // The file is named as the system writes paths.
    EXPECT_NE(r.m_Output.find(shownPath), std::string::npos) << c.what << "\n" << r.m_Output;
    EXPECT_EQ(r.m_Output.find('\\'), std::string::npos) << c.what << "\n" << r.m_Output;
  }

  fs::remove(m_Root / "marrowfen" / "GameInfo.txt");
  const RunTreeResult missing = Run(Headless({"+quit"}));
  EXPECT_NE(missing.m_nExitCode, 0) << missing.m_Output;
  EXPECT_NE(missing.m_Output.find("Setup file 'GameInfo.txt' doesn't exist in subdirectory 'marrowfen'."),
            std::string::npos)
      << missing.m_Output;
}

TEST_F(StartupRunTest, AbsoluteGameFolderIsLoaded) {
  // A copy of the game in a folder of another name, outside the tree.
  const fs::path elsewhere = m_Temp / "elsewhere" / "MyGame";
  fs::create_directories(elsewhere.parent_path());
  fs::copy(m_Root / "marrowfen", elsewhere, fs::copy_options::recursive);
  Write(elsewhere / "cfg" / "probe.cfg", "echo probe ran from elsewhere\n");
  fs::remove(elsewhere / "cfg" / "config.cfg");
  fs::remove(m_Root / "marrowfen" / "cfg" / "config.cfg");
  const RunTreeResult r = Run(Headless({"-game", elsewhere.string(), "+exec", "probe", "+quit"}));
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  EXPECT_NE((ConsoleLogs(m_Root) + ConsoleLogs(elsewhere)).find("probe ran from elsewhere"), std::string::npos)
      << r.m_Output;
  // The player's settings go to that game's folder.
  EXPECT_TRUE(fs::exists(elsewhere / "cfg" / "config.cfg"));
  EXPECT_FALSE(fs::exists(m_Root / "marrowfen" / "cfg" / "config.cfg"));
}

TEST_F(StartupRunTest, NoDisplayWithoutTextModeSaysHowToRunHeadless) {
  const RunTreeResult r = Run({"-nomessagebox", "+quit"});
  EXPECT_NE(r.m_nExitCode, 0) << r.m_Output;
  EXPECT_NE(r.m_nExitCode, -1) << "the game kept running\n" << r.m_Output;
  EXPECT_NE(r.m_Output.find("No display was found"), std::string::npos) << r.m_Output;
  EXPECT_NE(r.m_Output.find("Start the game with -textmode to run it headless."), std::string::npos)
      << r.m_Output;
  // Asked for, headless runs and ends cleanly.
  EXPECT_EQ(Run({"-textmode", "-nomessagebox", "+quit"}).m_nExitCode, 0);
}

} // namespace
