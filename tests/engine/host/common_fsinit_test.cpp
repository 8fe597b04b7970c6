// The engine's file-system start and the log folder over the real file
// system module and a scratch installation.
#include "host/common.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "host/enginesearchpaths.h"
#include "launcher/filesystem_setup.h"
#include "outside/filesystem_test_util.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class CommonFsInitTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    m_SavedLine = CommandLine()->GetCmdLine();
    CommandLine()->CreateCmdLine("marrowfen.x86_64");
    setenv("QUARN_REGISTRY_FILE", (dir / "registry.txt").c_str(), 1);
    // GameInfo errors only print here; the shipped engine ends on them.
    FileSystem_SetErrorMode(FS_ERRORMODE_NONE);
  }
  void TearDown() override {
    FileSystem_SetErrorMode(FS_ERRORMODE_VCONFIG);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->MarkPathIDByRequestOnly("LOGDIR", false);
    FileSystem_SetConnected(nullptr);
    COM_SetGameDir("");
    g_pFullFileSystem = m_pSaved;
    CommandLine()->CreateCmdLine(m_SavedLine.c_str());
    unsetenv("QUARN_REGISTRY_FILE");
  }

  // Starts the file system over Base/mygame with the given game type and
  // answers what it printed.
  std::string Start(const char *pType) {
    dir.Write("Base/mygame/GameInfo.txt", std::string("\"GameInfo\"\n{\n\"type\" \"") + pType +
                                              "\"\n\"FileSystem\"\n{\n\"SearchPaths\"\n{\n"
                                              "\"game\" \"|gameinfo_path|.\"\n}\n}\n}\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m_bStarted = COM_InitFilesystem(gameDir.c_str(), baseDir.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  static std::string Slashed(std::string path) {
    for (char &c : path)
      if (c == '\\')
        c = '/';
    while (!path.empty() && path.back() == '/')
      path.pop_back();
    return path;
  }
  static std::string LogDir() {
    char list[4096];
    g_pFullFileSystem->GetSearchPath("LOGDIR", list, sizeof(list));
    return Slashed(list);
  }

  ScratchFolder dir;
  std::string baseDir = dir / "Base";
  std::string gameDir = dir / "Base/mygame";
  bool m_bStarted = false;

private:
  IFileSystem *m_pSaved = nullptr;
  std::string m_SavedLine;
};

TEST_F(CommonFsInitTest, StartSetsFoldersAndTrackingByGameType) {
  const std::string out = Start("multiplayer_only");
  EXPECT_NE(out.find("Enabling whitelist file tracking in filesystem...\n"), std::string::npos) << out;
  ASSERT_TRUE(m_bStarted);
  EXPECT_EQ(FileSystem_GetConnected(), g_pFullFileSystem);

  char game[260];
  COM_GetGameDir(game, sizeof(game));
  EXPECT_EQ(Slashed(game), gameDir);
  std::string base = baseDir;
  for (char &c : base)
    c = c == '/' ? '\\' : static_cast<char>(tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string(COM_GetBaseDir()), base);
  EXPECT_EQ(LogDir(), gameDir);

  g_pFullFileSystem->RemoveAllSearchPaths();
  EXPECT_EQ(Start("SinglePlayer_Only").find("Enabling"), std::string::npos);
  EXPECT_TRUE(m_bStarted);
}

TEST_F(CommonFsInitTest, MissingGameInfoFailsTheStart) {
  EXPECT_FALSE(COM_InitFilesystem((dir / "nowhere").c_str(), baseDir.c_str()));
}

TEST_F(CommonFsInitTest, LogFoldersAreNumberedPerMap) {
  Start("singleplayer_only");
  ASSERT_TRUE(m_bStarted);
  COM_PrepareLogFolder("mymap"); // without -uselogdir: the game directory
  EXPECT_EQ(LogDir(), gameDir);

  CommandLine()->CreateCmdLine("marrowfen.x86_64 -uselogdir");
  COM_PrepareLogFolder("mymap");
  EXPECT_EQ(LogDir(), gameDir + "/logs/mymap/0000");
  EXPECT_TRUE(std::filesystem::is_directory(gameDir + "/logs/mymap/0000"));
  // The next map takes the next free folder and still has a log folder.
  COM_PrepareLogFolder("mymap");
  EXPECT_EQ(LogDir(), gameDir + "/logs/mymap/0001");
  // A name that could leave the logs folder is not used as a folder.
  COM_PrepareLogFolder("../../escape");
  EXPECT_EQ(LogDir(), gameDir);
  EXPECT_FALSE(std::filesystem::exists(dir / "Base/escape"));
}

} // namespace
