// The engine's search paths over the real file system module and folders in
// a scratch folder.
#include "host/enginesearchpaths.h"
#include "launcher/filesystem_setup.h"

#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "outside/filesystem_test_util.h"
#include "host/registrystore.h"

#include "basis1/keyvalues.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EngineSearchPathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs = LoadTestFileSystem();
    ASSERT_NE(fs, nullptr);
    fs->RemoveAllSearchPaths();
    CommandLine()->CreateCmdLine("marrowfen.x86_64");
    setenv("QUARN_REGISTRY_FILE", (dir / "registry.txt").c_str(), 1);
    // GameInfo errors only print here; the shipped engine ends on them.
    FileSystem_SetErrorMode(FS_ERRORMODE_NONE);
  }
  void TearDown() override {
    FileSystem_SetErrorMode(FS_ERRORMODE_VCONFIG);
    if (fs) {
      fs->RemoveAllSearchPaths();
      for (const char *pPathID : {"EXECUTABLE_PATH", "GAMEBIN", "MOD"})
        fs->MarkPathIDByRequestOnly(pPathID, false);
    }
    CommandLine()->CreateCmdLine("marrowfen.x86_64");
    FileSystem_SetConnected(nullptr);
    unsetenv("QUARN_REGISTRY_FILE");
  }

  void WriteGameInfo(const std::string &searchPaths) {
    dir.Write("base/mygame/GameInfo.txt",
              "\"GameInfo\"\n{\n\"FileSystem\"\n{\n\"SearchPaths\"\n{\n" + searchPaths + "}\n}\n}\n");
  }

  int Load(CFSSearchPathsInit &init) {
    init.m_pDirectoryName = gameDir.c_str();
    init.m_pFileSystem = fs;
    init.m_pBaseDir = baseDir.c_str();
    return FileSystem_LoadSearchPaths(init);
  }

  // The folders of a path id, relative to the base folder.
  std::vector<std::string> Paths(const char *pPathID) {
    char list[8192];
    fs->GetSearchPath(pPathID, list, sizeof(list));
    std::vector<std::string> out;
    const std::string prefix = baseDir + "/";
    std::string all = list;
    for (size_t start = 0; start < all.size();) {
      size_t end = all.find(';', start);
      if (end == std::string::npos)
        end = all.size();
      std::string path = all.substr(start, end - start);
      if (path.compare(0, prefix.size(), prefix) == 0)
        path = path.substr(prefix.size());
      out.push_back(path);
      start = end + 1;
    }
    return out;
  }

  IFileSystem *fs = nullptr;
  ScratchFolder dir;
  std::string baseDir = dir / "base";
  std::string gameDir = dir / "base/mygame";
};

using PathList = std::vector<std::string>;

TEST_F(EngineSearchPathsTest, GameTwiceGivesModAndWritePathOnlyForTheFirst) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n\"Game\" \"shared\"\n\"platform\" \"|all_quarn_engine_paths|plat\"\n");
  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);

  EXPECT_EQ(Paths("GAME"), (PathList{"mygame/", "shared/", "platform/"}));
  EXPECT_EQ(Paths("MOD"), (PathList{"mygame/"}));
  EXPECT_EQ(Paths("GAMEBIN"), (PathList{"mygame/bin/", "shared/bin/"}));
  EXPECT_EQ(Paths("platform"), (PathList{"plat/"}));
  EXPECT_EQ(Paths("DEFAULT_WRITE_PATH"), (PathList{"mygame/"}));
  std::string modPath = init.m_ModPath;
  for (char &c : modPath)
    if (c == '\\')
      c = '/';
  EXPECT_EQ(modPath, baseDir + "/mygame");
}

// The launcher has put the executable folder first; what the engine adds
// must still send every file written without a path id to the game folder.
TEST_F(EngineSearchPathsTest, FilesWithoutAPathIDStayInTheGameFolder) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n");
  dir.Write("base/bin/engine.so", "x");
  dir.Write("base/mygame/bin/server.so", "x");
  fs->AddSearchPath((baseDir + "/bin").c_str(), "EXECUTABLE_PATH");
  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);

  EXPECT_EQ(fs->AsyncWrite("console.log", "x", 1, true, nullptr), FSASYNC_OK);
  EXPECT_EQ(dir.Read("base/mygame/console.log"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir / "base/bin/console.log"));

  // The executables and game libraries are found only by naming their ids.
  EXPECT_FALSE(fs->FileExists("engine.so"));
  EXPECT_TRUE(fs->FileExists("engine.so", "EXECUTABLE_PATH"));
  EXPECT_FALSE(fs->FileExists("server.so"));
  EXPECT_TRUE(fs->FileExists("server.so", "GAMEBIN"));
}

TEST_F(EngineSearchPathsTest, LowViolenceAddsVariantBeforeThePath) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n");
  dir.Write("base/mygame_lv/x.txt", "lv");

  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);
  EXPECT_EQ(Paths("GAME"), (PathList{"mygame/", "platform/"})); // folder exists but -lv is off

  fs->RemoveAllSearchPaths();
  CommandLine()->CreateCmdLine("marrowfen.x86_64 -lv -tempcontent");
  ASSERT_EQ(Load(init), 0);
  EXPECT_EQ(Paths("GAME"), (PathList{"mygame_lv/", "mygame_tempcontent/", "mygame/", "platform/"}));
  EXPECT_EQ(Paths("MOD"), (PathList{"mygame/"}));
}

TEST_F(EngineSearchPathsTest, UserTokenTurnsOnLowViolence) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n");
  const char *pKey = "Software\\Morvane\\Quarn\\Settings";
  ASSERT_TRUE(RegistryStore()->CreateKey(pKey));
  RegistryStore()->SetString(pKey, "User Token 2", "");
  RegistryStore()->SetString(pKey, "User Token 3", "token");
  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);
  EXPECT_EQ(Paths("GAME"), (PathList{"mygame_lv/", "mygame/", "platform/"}));
}

TEST_F(EngineSearchPathsTest, MissingOrMalformedGameInfoReturnsItsCode) {
  CFSSearchPathsInit init;
  EXPECT_EQ(Load(init), 1);
  dir.Write("base/mygame/GameInfo.txt", "\"GameInfo\" { \"FileSystem\" { } }");
  EXPECT_EQ(Load(init), 2);
  EXPECT_TRUE(Paths(nullptr).empty());
}

TEST_F(EngineSearchPathsTest, AddonListKeepsDisabledAndPrefersPacks) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n");
  dir.Write("base/mygame/addons/on/addoninfo.txt", "x");
  dir.Write("base/mygame/addons/off/addoninfo.txt", "x");
  dir.Write("base/mygame/addons/both/addoninfo.txt", "x");
  dir.Write("base/mygame/addons/both.mpk", "pack");
  dir.Write("base/mygame/addons/noinfo/readme.txt", "x");
  dir.Write("base/mygame/addons/.hidden/addoninfo.txt", "x");
  dir.Write("base/mygame/addonlist.txt", "\"AddonList\"\n{\n\"off\" \"0\"\n\"gone\" \"1\"\n}\n");

  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);
  EXPECT_EQ(Paths("GAME"), (PathList{"mygame/", "mygame/addons/on/", "platform/"}));

  KeyValues *pList = new KeyValues("AddonList");
  ASSERT_TRUE(pList->LoadFromFile(fs, (gameDir + "/addonlist.txt").c_str()));
  std::vector<std::pair<std::string, int>> keys;
  for (KeyValues *pKey = pList->GetFirstSubKey(); pKey; pKey = pKey->GetNextKey())
    keys.emplace_back(pKey->GetName(), pKey->GetInt());
  pList->deleteThis();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::pair<std::string, int>>{{"both.mpk", 1}, {"off", 0}, {"on", 1}}));

  // Updating again does not add the add-on folders twice.
  FileSystem_UpdateAddonSearchPaths(fs);
  EXPECT_EQ(Paths("GAME"), (PathList{"mygame/", "platform/", "mygame/addons/on/"}));
}

TEST_F(EngineSearchPathsTest, EmptyAddonListIsDeleted) {
  WriteGameInfo("\"game\" \"|gameinfo_path|.\"\n");
  dir.Write("base/mygame/addonlist.txt", "\"AddonList\"\n{\n\"gone\" \"1\"\n}\n");
  CFSSearchPathsInit init;
  ASSERT_EQ(Load(init), 0);
  EXPECT_FALSE(std::filesystem::exists(gameDir + "/addonlist.txt"));
}

TEST_F(EngineSearchPathsTest, WarningLevelOutsideRangeChangesNothing) {
  FileSystem_SetConnected(fs);
  const char *set3[] = {"fs_warning_level", "3"};
  FileSystem_WarningLevel(CCommand(2, set3));
  EXPECT_EQ(FileSystem_GetWarningLevel(), 3);
  const char *set7[] = {"fs_warning_level", "7"};
  FileSystem_WarningLevel(CCommand(2, set7));
  EXPECT_EQ(FileSystem_GetWarningLevel(), 3);
  const char *usage[] = {"fs_warning_level"};
  FileSystem_WarningLevel(CCommand(1, usage));
  EXPECT_EQ(FileSystem_GetWarningLevel(), 3);

  FileSystem_SetConnected(nullptr); // no file system: nothing happens
  const char *set0[] = {"fs_warning_level", "0"};
  FileSystem_WarningLevel(CCommand(2, set0));
  EXPECT_EQ(FileSystem_GetWarningLevel(), 3);
}

} // namespace
