// diskfs_stdio's folders, finds, path-id prefixes, synchronous "async"
// writes, open logging and module loading along a path id.
#include "filesystem_test_util.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class FileSystemMoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs = LoadTestFileSystem();
    ASSERT_NE(fs, nullptr);
    fs->RemoveAllSearchPaths();
    fs->AddSearchPath((dir / "game").c_str(), "GAME");
    fs->AddSearchPath((dir / "mod").c_str(), "MOD");
  }
  void TearDown() override { fs->RemoveAllSearchPaths(); }

  std::vector<std::string> FindAll(const char *wild, const char *pathID) {
    std::vector<std::string> names;
    FileFindHandle_t handle;
    for (const char *name = fs->FindFirstEx(wild, pathID, &handle); name; name = fs->FindNext(handle))
      names.push_back(std::string(name) + (fs->FindIsDirectory(handle) ? "/" : ""));
    fs->FindClose(handle);
    std::sort(names.begin(), names.end());
    return names;
  }

  IFileSystem *fs = nullptr;
  ScratchFolder dir;
};

TEST_F(FileSystemMoreTest, FoldersRemovalAndWritableCheck) {
  fs->CreateDirHierarchy("a\\b/c", "GAME");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "game/a/b/c"));
  EXPECT_TRUE(fs->IsDirectory("A/B", "GAME"));
  fs->CreateDirHierarchy("a/b/c", "GAME"); // again: nothing changes, nothing fails

  dir.Write("game/a/f.txt", "x");
  EXPECT_FALSE(fs->IsDirectory("a/f.txt", "GAME"));
  EXPECT_TRUE(fs->IsFileWritable("a/f.txt", "GAME"));
  EXPECT_FALSE(fs->IsFileWritable("a/none.txt", "GAME"));
  EXPECT_FALSE(fs->RemoveFile("a/f.txt", "MOD"));
  EXPECT_TRUE(fs->RemoveFile("A/F.txt", "GAME"));
  EXPECT_FALSE(fs->FileExists("a/f.txt", "GAME"));
  EXPECT_FALSE(fs->RemoveFile("a/b", "GAME")); // folders are not files
}

TEST_F(FileSystemMoreTest, PathIDPrefixInTheName) {
  dir.Write("mod/cfg/x.cfg", "mod");
  dir.Write("game/cfg/x.cfg", "game");
  FileHandle_t file = fs->Open("//mod/cfg/x.cfg", "rb", "GAME");
  ASSERT_NE(file, nullptr);
  char text[8] = {};
  fs->Read(text, 7, file);
  fs->Close(file);
  EXPECT_STREQ(text, "mod");
  EXPECT_TRUE(fs->FileExists("\\\\GAME\\cfg\\x.cfg"));
  EXPECT_FALSE(fs->FileExists("//nosuchid/cfg/x.cfg"));

  // "*" is every folder, in a name or as the call's id.
  dir.Write("mod/cfg/modonly.cfg", "mod only");
  EXPECT_EQ(fs->Size("//*/cfg/x.cfg", "NOSUCHID"), 4u); // the first folder's, "game"
  EXPECT_EQ(fs->Size("cfg/x.cfg", "*"), 4u);
  EXPECT_TRUE(fs->FileExists("//*/cfg/modonly.cfg"));
  EXPECT_FALSE(fs->FileExists("//GAME/cfg/modonly.cfg"));
}

TEST_F(FileSystemMoreTest, RequestOnlyPathIDsNeedNaming) {
  dir.Write("logs/only.txt", "x");
  fs->AddSearchPath((dir / "logs").c_str(), "LogDir");
  fs->MarkPathIDByRequestOnly("LOGDIR", true); // ids ignore case
  EXPECT_FALSE(fs->FileExists("only.txt"));
  EXPECT_EQ(fs->Open("only.txt", "rb"), nullptr);
  EXPECT_TRUE(fs->FileExists("only.txt", "LOGDIR"));
  fs->MarkPathIDByRequestOnly("LOGDIR", false);
  EXPECT_TRUE(fs->FileExists("only.txt"));
}

TEST_F(FileSystemMoreTest, FindsMatchEachNameOnceAcrossFolders) {
  dir.Write("game/maps/a.bsp", "");
  dir.Write("game/maps/B.BSP", "");
  dir.Write("game/maps/a.txt", "");
  dir.Write("game/maps/sub/c.bsp", "");
  dir.Write("mod/maps/a.bsp", "");
  dir.Write("mod/maps/d.bsp", "");
  EXPECT_EQ(FindAll("maps/*.bsp", nullptr), (std::vector<std::string>{"B.BSP", "a.bsp", "d.bsp"}));
  EXPECT_EQ(FindAll("maps\\?.*", "GAME"), (std::vector<std::string>{"B.BSP", "a.bsp", "a.txt"}));
  EXPECT_EQ(FindAll("maps/s*", "GAME"), std::vector<std::string>{"sub/"});
  EXPECT_EQ(FindAll("nothing/*", nullptr), std::vector<std::string>{});
  EXPECT_EQ(fs->FindNext(1234), nullptr);
  EXPECT_FALSE(fs->FindIsDirectory(-1));
}

TEST_F(FileSystemMoreTest, AsyncWriteCompletesAndAppends) {
  std::filesystem::create_directories(dir / "mod");
  EXPECT_EQ(fs->AsyncWrite("log.txt", "one", 3, false, "MOD"), FSASYNC_OK);
  EXPECT_EQ(fs->AsyncWrite("log.txt", "two", 3, true, "MOD"), FSASYNC_OK);
  EXPECT_EQ(dir.Read("mod/log.txt"), "onetwo");
  EXPECT_EQ(fs->AsyncWrite("nofolder/log.txt", "x", 1, false, "MOD"), FSASYNC_ERR_FILEOPEN);
}

std::vector<std::string> g_Opened;
void RecordOpen(const char *name, const char *mode) { g_Opened.push_back(std::string(mode) + " " + name); }

TEST_F(FileSystemMoreTest, OpenLoggingReportsRealPaths) {
  dir.Write("game/Data.txt", "x");
  g_Opened.clear();
  fs->AddLoggingFunc(RecordOpen);
  fs->AddLoggingFunc(RecordOpen); // kept once
  fs->Close(fs->Open("data.txt", "rb", "GAME"));
  fs->Close(fs->Open("missing.txt", "rb", "GAME"));
  fs->RemoveLoggingFunc(RecordOpen);
  fs->Close(fs->Open("data.txt", "rb", "GAME"));
  EXPECT_EQ(g_Opened, std::vector<std::string>{"rb " + (dir / "game/Data.txt")});
  EXPECT_FALSE(fs->IsPlatformContentFileSystem());
  EXPECT_EQ(fs->MountPlatformContent(-1), FILESYSTEM_MOUNT_FAILED);
}

TEST_F(FileSystemMoreTest, ModulesLoadAlongAPathID) {
  fs->AddSearchPath(QUARN_FIXTURE_BIN, "GAMEBIN");
  CSysModule *module = fs->LoadModule("fixture_alpha.dll", "GAMEBIN");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(Sys_GetFactory(module), nullptr);
  fs->UnloadModule(module);
  EXPECT_EQ(fs->LoadModule("no_such_module.dll", "GAMEBIN"), nullptr);
}

} // namespace
