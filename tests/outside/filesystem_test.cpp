// diskfs_stdio, loaded as a module: search paths by id, reading and writing
// by name, and the path boundary (either slash, any case).
#include "filesystem_test_util.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

class FileSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs = LoadTestFileSystem();
    ASSERT_NE(fs, nullptr);
    fs->RemoveAllSearchPaths();
  }
  void TearDown() override {
    if (fs)
      fs->RemoveAllSearchPaths();
  }

  std::string ReadAll(const char *name, const char *pathID) {
    FileHandle_t file = fs->Open(name, "rb", pathID);
    if (!file)
      return "<missing>";
    std::string data(fs->Size(file), '\0');
    const int read = fs->Read(data.data(), int(data.size()), file);
    fs->Close(file);
    data.resize(size_t(read));
    return data;
  }

  IFileSystem *fs = nullptr;
  ScratchFolder dir;
};

TEST_F(FileSystemTest, SearchPathsAreSearchedInTheOrderAdded) {
  dir.Write("first/shared.txt", "first");
  dir.Write("second/shared.txt", "second");
  dir.Write("second/only.txt", "only in second");
  dir.Write("mod/shared.txt", "mod");
  fs->AddSearchPath((dir / "first").c_str(), "GAME");
  fs->AddSearchPath((dir / "second").c_str(), "GAME");
  fs->AddSearchPath((dir / "mod").c_str(), "MOD");

  EXPECT_EQ(ReadAll("shared.txt", "GAME"), "first");
  EXPECT_EQ(ReadAll("only.txt", "GAME"), "only in second");
  EXPECT_EQ(ReadAll("shared.txt", "mod"), "mod"); // ids ignore case
  EXPECT_EQ(ReadAll("shared.txt", nullptr), "first");
  EXPECT_EQ(ReadAll("only.txt", "MOD"), "<missing>");
  EXPECT_EQ(ReadAll("shared.txt", "NOSUCHID"), "<missing>");

  // Adding a folder again under its id changes nothing; head insertion goes
  // first.
  fs->AddSearchPath((dir / "first").c_str(), "GAME", PATH_ADD_TO_HEAD);
  fs->AddSearchPath((dir / "mod").c_str(), "GAME", PATH_ADD_TO_HEAD);
  EXPECT_EQ(ReadAll("shared.txt", "GAME"), "mod");
  char list[1024];
  const int length = fs->GetSearchPath("GAME", list, sizeof(list));
  EXPECT_EQ(length, int(strlen(list)));
  EXPECT_EQ(std::string(list), dir / "mod/" + ";" + dir / "first/" + ";" + dir / "second/");
  fs->RemoveSearchPath((dir / "mod").c_str(), "GAME");

  EXPECT_TRUE(fs->RemoveSearchPath((dir / "second").c_str(), "GAME"));
  EXPECT_FALSE(fs->RemoveSearchPath((dir / "second").c_str(), "GAME"));
  EXPECT_EQ(ReadAll("only.txt", "GAME"), "<missing>");
  fs->RemoveSearchPaths("GAME");
  EXPECT_EQ(ReadAll("shared.txt", nullptr), "mod");
}

TEST_F(FileSystemTest, NamesUseEitherSlashAndAnyCase) {
  dir.Write("Game/Scripts/Items.txt", "items");
  fs->AddSearchPath((dir / "GAME").c_str(), "GAME");
  for (const char *name :
       {"scripts/items.txt", "SCRIPTS\\ITEMS.TXT", "Scripts/Items.txt", "./scripts//items.txt"}) {
    EXPECT_EQ(ReadAll(name, "GAME"), "items") << name;
    EXPECT_TRUE(fs->FileExists(name, "GAME")) << name;
    EXPECT_EQ(fs->Size(name, "GAME"), 5u) << name;
  }
  // Folders exist too, but only regular files open or have a size.
  EXPECT_TRUE(fs->FileExists("scripts", "GAME"));
  EXPECT_EQ(fs->Open("scripts", "rb", "GAME"), nullptr);
  EXPECT_EQ(fs->Size("scripts", "GAME"), 0u);
  EXPECT_FALSE(fs->FileExists("scripts/missing.txt", "GAME"));
  EXPECT_FALSE(fs->FileExists("", "GAME"));
  EXPECT_FALSE(fs->FileExists(nullptr, "GAME"));

  // An absolute name is used as it is, search paths or not.
  const std::string absolute = dir / "game/scripts/ITEMS.txt";
  EXPECT_EQ(ReadAll(absolute.c_str(), "NOSUCHID"), "items");
}

TEST_F(FileSystemTest, WritingGoesToTheFirstFolderOfTheId) {
  dir.Write("save/placeholder", "");
  dir.Write("game/placeholder", "");
  fs->AddSearchPath((dir / "save").c_str(), "MOD");
  fs->AddSearchPath((dir / "game").c_str(), "GAME");

  FileHandle_t file = fs->Open("Out.txt", "wb", "GAME");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs->Write("hello", 5, file), 5);
  EXPECT_EQ(fs->Size(file), 5u); // buffered bytes count
  fs->Close(file);
  EXPECT_EQ(dir.Read("game/Out.txt"), "hello");

  // Append, then read through the other case.
  file = fs->Open("OUT.TXT", "ab", "GAME");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs->Write(" world", 6, file), 6);
  fs->Close(file);
  EXPECT_EQ(ReadAll("out.txt", "GAME"), "hello world");

  // With no write path set, a null id writes to the first folder of all.
  file = fs->Open("first.txt", "w", nullptr);
  ASSERT_NE(file, nullptr);
  fs->Close(file);
  EXPECT_TRUE(std::filesystem::exists(dir / "save/first.txt"));

  // Nowhere to write, or no folder for the file: no handle.
  EXPECT_EQ(fs->Open("x.txt", "wb", "NOSUCHID"), nullptr);
  EXPECT_EQ(fs->Open("missing/x.txt", "wb", "GAME"), nullptr);
}

// The order the launcher and the engine build: the executable folder comes
// first, the game folder is both searched and the write path.
TEST_F(FileSystemTest, WritesWithoutAnIdGoToTheDefaultWritePath) {
  dir.Write("bin/placeholder", "");
  dir.Write("game/placeholder", "");
  fs->AddSearchPath((dir / "bin").c_str(), "EXECUTABLE_PATH");
  fs->AddSearchPath((dir / "game").c_str(), "GAME");
  fs->AddSearchPath((dir / "platform").c_str(), "GAME");
  fs->AddSearchPath((dir / "game").c_str(), "DEFAULT_WRITE_PATH");

  // Every way of writing without an id: open for writing and appending,
  // whole-file writes, new folders and files in them.
  for (const char *mode : {"wb", "a", "at"}) {
    FileHandle_t file = fs->Open("console.log", mode, nullptr);
    ASSERT_NE(file, nullptr) << mode;
    fs->Write(mode, int(strlen(mode)), file);
    fs->Close(file);
  }
  EXPECT_EQ(dir.Read("game/console.log"), "wbaat");
  EXPECT_EQ(fs->AsyncWrite("config.txt", "x", 1, false, nullptr), FSASYNC_OK);
  EXPECT_EQ(fs->AsyncWrite("//*/config.txt", "y", 1, true, nullptr), FSASYNC_OK);
  EXPECT_EQ(dir.Read("game/config.txt"), "xy");
  fs->CreateDirHierarchy("screenshots/sub", nullptr);
  FileHandle_t file = fs->Open("screenshots/sub/shot0000.tga", "wb", "*");
  ASSERT_NE(file, nullptr);
  fs->Close(file);
  EXPECT_TRUE(std::filesystem::exists(dir / "game/screenshots/sub/shot0000.tga"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bin/console.log"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bin/screenshots"));

  // A named id still writes to its own first folder.
  file = fs->Open("named.txt", "wb", "EXECUTABLE_PATH");
  ASSERT_NE(file, nullptr);
  fs->Close(file);
  EXPECT_TRUE(std::filesystem::exists(dir / "bin/named.txt"));

  // No write path: the first folder searched, past the request-only ones.
  fs->RemoveSearchPaths("DEFAULT_WRITE_PATH");
  fs->MarkPathIDByRequestOnly("EXECUTABLE_PATH", true);
  EXPECT_EQ(fs->AsyncWrite("fallback.txt", "z", 1, false, nullptr), FSASYNC_OK);
  fs->MarkPathIDByRequestOnly("EXECUTABLE_PATH", false);
  EXPECT_EQ(dir.Read("game/fallback.txt"), "z");
}

TEST_F(FileSystemTest, BadModesAndHandlesAreRefused) {
  dir.Write("game/a.txt", "abc");
  fs->AddSearchPath((dir / "game").c_str(), "GAME");
  for (const char *mode : {"", "x", "rq", "br", static_cast<const char *>(nullptr)})
    EXPECT_EQ(fs->Open("a.txt", mode, "GAME"), nullptr) << (mode ? mode : "null");
  for (const char *mode : {"r", "rb", "rt", "r+", "r+b"}) {
    FileHandle_t file = fs->Open("a.txt", mode, "GAME");
    EXPECT_NE(file, nullptr) << mode;
    fs->Close(file);
  }
  char buffer[4];
  EXPECT_EQ(fs->Read(buffer, 4, nullptr), 0);
  EXPECT_EQ(fs->Write(buffer, 4, nullptr), 0);
  EXPECT_EQ(fs->Size(static_cast<FileHandle_t>(nullptr)), 0u);
  fs->Close(nullptr);

  FileHandle_t file = fs->Open("a.txt", "rb", "GAME");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs->Read(buffer, 0, file), 0);
  EXPECT_EQ(fs->Read(buffer, -1, file), 0);
  EXPECT_EQ(fs->Read(buffer, 4, file), 3); // short at the end
  fs->Close(file);
}

TEST_F(FileSystemTest, SeekAndTellMoveTheReadPosition) {
  dir.Write("game/digits.txt", "0123456789");
  fs->AddSearchPath((dir / "game").c_str(), "GAME");
  FileHandle_t file = fs->Open("digits.txt", "rb", "GAME");
  ASSERT_NE(file, nullptr);
  struct Case {
    int pos;
    FileSystemSeek_t from;
    bool ok;
    unsigned int tell; // after the seek
    char next;         // the byte read there, 0 for none
  };
  // Each case reads one byte when it can, which moves the position on.
  const Case cases[] = {
      {4, FILESYSTEM_SEEK_HEAD, true, 4, '4'},  {2, FILESYSTEM_SEEK_CURRENT, true, 7, '7'},
      {-3, FILESYSTEM_SEEK_TAIL, true, 7, '7'}, {-1, FILESYSTEM_SEEK_HEAD, false, 8, '8'},
      {0, FILESYSTEM_SEEK_TAIL, true, 10, 0},   {20, FILESYSTEM_SEEK_HEAD, true, 20, 0},
      {0, FileSystemSeek_t(3), false, 20, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " from " << int(c.from));
    EXPECT_EQ(fs->Seek(file, c.pos, c.from), c.ok);
    EXPECT_EQ(fs->Tell(file), c.tell);
    char byte = 0;
    EXPECT_EQ(fs->Read(&byte, 1, file), c.next ? 1 : 0);
    EXPECT_EQ(byte, c.next);
  }
  fs->Close(file);
  EXPECT_FALSE(fs->Seek(nullptr, 0, FILESYSTEM_SEEK_HEAD));
  EXPECT_EQ(fs->Tell(nullptr), 0u);
}

TEST_F(FileSystemTest, RelativeSearchPathsAreTakenFromTheWorkingFolder) {
  dir.Write("rel/a.txt", "relative");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  fs->AddSearchPath("rel", "GAME");
  std::filesystem::current_path(old);
  EXPECT_EQ(ReadAll("a.txt", "GAME"), "relative");
}

} // namespace
