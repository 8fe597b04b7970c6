// File-system set-up: the executable folder, GameInfo.txt, the executable
// search path and the path-list check, against real files.
#include "filesystem_setup_test_support.h"

#include "basis1/keyvalues.h"
#include "launcher/filesystem_setup.h"

#include <gtest/gtest.h>

namespace {

class FileSystemSetupTest : public ::testing::Test {
protected:
  void SetUp() override { FileSystem_SetErrorMode(FS_ERRORMODE_NONE); }
  void TearDown() override { FileSystem_SetErrorMode(FS_ERRORMODE_VCONFIG); }

  ScratchFolder dir;
  CWarningRecorder warnings;
};

TEST_F(FileSystemSetupTest, ExecutableDirAppendsBinUnlessPresent) {
  struct Case {
    const char *exe, *expected;
  } cases[] = {
      {"C:\\Game\\marrowfen.exe", "C:\\Game\\bin"},
      {"C:\\Game\\BIN\\marrowfen.exe", "C:\\Game\\BIN"},
      {"/opt/game/marrowfen.x86_64", "\\opt\\game\\bin"},
      {"/opt/game/binaries/x", "\\opt\\game\\binaries\\bin"},
  };
  for (const Case &c : cases) {
    char out[260];
    ASSERT_TRUE(FileSystem_ExecutableDirFromFile(c.exe, out, sizeof(out))) << c.exe;
    EXPECT_STREQ(out, c.expected) << c.exe;
  }
  char tiny[10];
  EXPECT_FALSE(FileSystem_ExecutableDirFromFile("C:\\Game\\x.exe", tiny, sizeof(tiny)));
  EXPECT_FALSE(FileSystem_ExecutableDirFromFile("", tiny, sizeof(tiny)));

  char own[260];
  ASSERT_TRUE(FileSystem_GetExecutableDir(own, sizeof(own)));
  EXPECT_STRCASEEQ(own + strlen(own) - 4, "\\bin");
  char dll[300];
  ASSERT_TRUE(FileSystem_GetFileSystemDLLName(dll, sizeof(dll)));
  EXPECT_EQ(std::string(dll), std::string(own) + "\\diskfs_stdio.dll");
}

TEST_F(FileSystemSetupTest, PathListContainment) {
  struct Case {
    const char *list, *folder;
    bool contained;
  } cases[] = {
      {"a;C:\\Platform\\;b", "C:\\platform", true},
      {"C:\\Platform2;b", "C:\\platform", false},
      {"a;C:/Platform", "c:\\platform\\", true},
      {"C:\\Platform", "C:\\Platform", true},
      {"C:\\Platform\\x;C:\\Platform\\", "C:\\Platform", true},
      {"", "C:\\Platform", false},
      // A folder found only as the tail of a longer entry is not on the list.
      {"D:\\old\\C:\\Platform", "C:\\Platform", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FileSystem_IsFolderInPathList(c.list, c.folder), c.contained) << c.list << " / " << c.folder;
}

TEST_F(FileSystemSetupTest, GameInfoFolderNeedsGameInfoTxt) {
  dir.Write("mod/gameinfo.txt", "\"GameInfo\" { }"); // any case is found
  const std::string mod = dir / "mod";
  CFSPlatformSetupInfo info;
  info.m_pDirectoryName = mod.c_str();
  EXPECT_EQ(FileSystem_SetupPlatformEnvironment(info), FS_OK);
  EXPECT_EQ(std::string(info.m_GameInfoPath), mod);
  EXPECT_STREQ(getenv("VProject"), mod.c_str());

  const std::string empty = dir / "empty";
  CFSPlatformSetupInfo missing;
  missing.m_pDirectoryName = empty.c_str();
  EXPECT_EQ(FileSystem_GetGameInfoFolder(missing), FS_MISSING_GAMEINFO_FILE);
  EXPECT_NE(warnings.text.find("Setup file 'GameInfo.txt' doesn't exist in subdirectory '" + empty +
                               "'.\nCheck your -game parameter or SETUPCFG setting.\n"),
            std::string::npos)
      << warnings.text;
  EXPECT_EQ(missing.m_GameInfoPath[0], 0);

  CFSPlatformSetupInfo none;
  EXPECT_EQ(FileSystem_GetGameInfoFolder(none), FS_MISSING_GAMEINFO_FILE);
  EXPECT_NE(warnings.text.find("bOnlyUseDirectoryName=1 and pDirectoryName=NULL."), std::string::npos);
}

TEST_F(FileSystemSetupTest, GameInfoReaderChecksTheFormat) {
  struct Case {
    const char *text;
    FSReturnCode_t expected;
    const char *message;
  } cases[] = {
      {"\"GameInfo\" { game \"M\" FileSystem { SearchPaths { Game |gameinfo_path|. } } }", FS_OK, ""},
      {"\"GameInfo\" { game \"M\" FileSystem { ToolsAppId 5 } }", FS_INVALID_GAMEINFO_FILE, "is not a valid format."},
      {"\"GameInfo\" { SearchPaths { Game x } }", FS_INVALID_GAMEINFO_FILE, "is not a valid format."},
      {nullptr, FS_MISSING_GAMEINFO_FILE, "is missing."},
  };
  for (const Case &c : cases) {
    ScratchFolder game;
    if (c.text)
      game.Write("GameInfo.txt", c.text);
    warnings.text.clear();
    KeyValues *main = nullptr, *fileSystem = nullptr, *searchPaths = nullptr;
    EXPECT_EQ(LoadGameInfoFile(game.Path().c_str(), &main, &fileSystem, &searchPaths), c.expected)
        << (c.text ? c.text : "(no file)");
    EXPECT_NE(warnings.text.find(c.message), std::string::npos) << warnings.text;
    if (c.expected == FS_OK) {
      ASSERT_NE(searchPaths, nullptr);
      EXPECT_STREQ(searchPaths->GetString("Game"), "|gameinfo_path|.");
      EXPECT_STREQ(main->GetString("game"), "M");
      main->deleteThis();
    } else {
      EXPECT_EQ(main, nullptr);
    }
  }
}

TEST_F(FileSystemSetupTest, GameInfoReaderSurvivesAnyBytes) {
  std::string bytes;
  for (int i = 0; i < 2048; ++i)
    bytes += char((i * 131 + 7) % 256);
  for (size_t cut : {size_t(0), size_t(1), size_t(17), size_t(600), bytes.size()}) {
    ScratchFolder game;
    game.Write("GameInfo.txt", bytes.substr(0, cut));
    KeyValues *main, *fileSystem, *searchPaths;
    const FSReturnCode_t ret = LoadGameInfoFile(game.Path().c_str(), &main, &fileSystem, &searchPaths);
    EXPECT_NE(ret, FS_OK);
  }
}

TEST_F(FileSystemSetupTest, Utf16GameInfoIsReadWithinTheFile) {
  // UTF-16 text has no single-byte terminator: the reader must stop at the
  // file's end, whether or not a 16-bit zero follows.
  const std::string narrow = "\"GameInfo\" { game \"M\" FileSystem { SearchPaths { Game x } } }";
  std::string utf16 = "\xFF\xFE";
  for (char c : narrow)
    utf16 += std::string{c, '\0'};
  for (const std::string &bytes : {utf16, utf16 + 'x', utf16.substr(0, 41)}) {
    ScratchFolder game;
    game.Write("GameInfo.txt", bytes);
    KeyValues *main = nullptr, *fileSystem = nullptr, *searchPaths = nullptr;
    if (LoadGameInfoFile(game.Path().c_str(), &main, &fileSystem, &searchPaths) == FS_OK) {
      EXPECT_STREQ(main->GetString("game"), "M");
      main->deleteThis();
    }
  }
}

TEST_F(FileSystemSetupTest, ExecutablePathReplacesItsFolders) {
  IFileSystem *fs = LoadTestFileSystem();
  ASSERT_NE(fs, nullptr);
  fs->RemoveAllSearchPaths();
  fs->AddSearchPath(dir.Path().c_str(), "EXECUTABLE_PATH");
  fs->AddSearchPath(dir.Path().c_str(), "GAME");
  CFSMountContentInfo mount;
  mount.m_pFileSystem = fs;
  mount.m_pDirectoryName = dir.Path().c_str();
  EXPECT_EQ(FileSystem_MountContent(mount), FS_OK);

  char exeDir[260], list[1024];
  ASSERT_TRUE(FileSystem_GetExecutableDir(exeDir, sizeof(exeDir)));
  fs->GetSearchPath("EXECUTABLE_PATH", list, sizeof(list));
  std::string expected = exeDir;
  for (char &c : expected)
    if (c == '\\')
      c = '/';
  EXPECT_EQ(std::string(list), expected + "/");
  fs->GetSearchPath("GAME", list, sizeof(list));
  EXPECT_EQ(std::string(list), dir.Path().string() + "/");
  fs->RemoveAllSearchPaths();
}

TEST_F(FileSystemSetupTest, SetupToolOfferFollowsSwitchesAndMode) {
  FileSystem_SetErrorMode(FS_ERRORMODE_VCONFIG);
  {
    CScopedCommandLine cmd("marrowfen");
    EXPECT_TRUE(FileSystem_ShouldOfferSetupTool(true));
    EXPECT_FALSE(FileSystem_ShouldOfferSetupTool(false));
  }
  for (const char *line : {"marrowfen -NoSetupCfg", "marrowfen -game marrowfen", "marrowfen -vproject x"}) {
    CScopedCommandLine cmd(line);
    EXPECT_FALSE(FileSystem_ShouldOfferSetupTool(true)) << line;
  }
  FileSystem_SetErrorMode(FS_ERRORMODE_AUTO);
  CScopedCommandLine cmd("marrowfen");
  EXPECT_FALSE(FileSystem_ShouldOfferSetupTool(true));
}

} // namespace
