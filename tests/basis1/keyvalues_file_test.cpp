// KeyValues files through the real file layer (diskfs_stdio loaded as a
// module): a tree of files with "#include" and "#base", and writing back.
#include "keyvalues_test_util.h"

#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class KeyValuesFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs = LoadTestFileSystem();
    ASSERT_NE(fs, nullptr);
    fs->RemoveAllSearchPaths();
    fs->AddSearchPath((dir / "Game").c_str(), "GAME");
  }
  void TearDown() override {
    if (fs)
      fs->RemoveAllSearchPaths();
  }

  KeyValuesPtr Load(const char *name, bool expectOk = true) {
    KeyValuesPtr kv(new KeyValues("unnamed"));
    EXPECT_EQ(kv->LoadFromFile(fs, name, "GAME"), expectOk) << name;
    return kv;
  }

  IFileSystem *fs = nullptr;
  ScratchFolder dir;
};

TEST_F(KeyValuesFileTest, LoadsATreeOfFiles) {
  dir.Write("Game/Scripts/Main.txt", "#base \"base.txt\"\n"
                                     "#include \"EXTRA\\Inc.TXT\"\n" // any case, either slash
                                     "#include \"inc2.txt\"\n"
                                     "Main\n"
                                     "{\n"
                                     "  b \"loaded\"\n"
                                     "  c 3\n"
                                     "  f 3.0\n"
                                     "  big 0x00000000000000FF\n"
                                     "  path \"c:\\\\dir\\n\"\n"
                                     "  x360 1 [$X360]\n"
                                     "  nested { keep 1 }\n"
                                     "}\n"
                                     "Second { s 1 }\n");
  dir.Write("Game/Scripts/base.txt", "Base\n"
                                     "{\n"
                                     "  a \"from base\"\n"
                                     "  b \"from base\"\n"
                                     "  nested { keep 2 extra 3 }\n"
                                     "}\n"
                                     "IgnoredBaseSibling { z 1 }\n");
  dir.Write("Game/Scripts/extra/inc.txt", "#include \"deeper.txt\"\nIncluded { i 1 }\n");
  dir.Write("Game/Scripts/extra/deeper.txt", "Deeper { d 1 }\n");
  dir.Write("Game/Scripts/inc2.txt", "Included2 [$WIN32] { j 2 }\n");

  KeyValuesPtr kv = Load("scripts/main.txt");
  EXPECT_EQ(TopLevelNames(kv.get()),
            (std::vector<std::string>{"Main", "Second", "Included", "Deeper", "Included2"}));
  // The base's children merge after the loaded ones; loaded values win.
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"b", "c", "f", "big", "path", "nested", "a"}));
  EXPECT_STREQ(kv->GetString("b"), "loaded");
  EXPECT_STREQ(kv->GetString("a"), "from base");
  EXPECT_EQ(kv->GetInt("nested/keep"), 1);
  EXPECT_EQ(kv->GetInt("nested/extra"), 3);
  // Typing and (disabled) escapes come through the file path as well.
  EXPECT_EQ(kv->GetDataType("c"), KeyValues::TYPE_INT);
  EXPECT_EQ(kv->GetDataType("f"), KeyValues::TYPE_FLOAT);
  EXPECT_EQ(kv->GetUint64("big"), 0xFFu);
  EXPECT_STREQ(kv->GetString("path"), "c:\\\\dir\\n");
  EXPECT_EQ(kv->FindKey("x360"), nullptr);
  EXPECT_EQ(kv->GetNextKey()->GetNextKey()->GetInt("i"), 1);
}

TEST_F(KeyValuesFileTest, EscapesFollowTheLoadingKey) {
  dir.Write("Game/esc.txt", "#include \"esc_inc.txt\"\nE { k \"a\\tb\" }\n");
  dir.Write("Game/esc_inc.txt", "I { k \"c\\nd\" }\n");
  KeyValuesPtr kv(new KeyValues("x"));
  kv->UsesEscapeSequences(true);
  ASSERT_TRUE(kv->LoadFromFile(fs, "esc.txt", "GAME"));
  EXPECT_STREQ(kv->GetString("k"), "a\tb");
  ASSERT_NE(kv->GetNextKey(), nullptr);
  EXPECT_STREQ(kv->GetNextKey()->GetString("k"), "c\nd");
}

TEST_F(KeyValuesFileTest, MissingAndCircularIncludesAreDropped) {
  dir.Write("Game/a.txt", "#include \"missing.txt\"\n#include \"a.txt\"\n#base \"b.txt\"\nA { a 1 }\n");
  dir.Write("Game/b.txt", "#base \"a.txt\"\nB { b 2 }\n");
  KeyValuesPtr kv = Load("a.txt");
  EXPECT_EQ(TopLevelNames(kv.get()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"a", "b"}));

  // A file that includes itself twice at every level stays one load deep.
  dir.Write("Game/self.txt", "#include \"self.txt\"\n#include \"SELF.txt\"\nS { s 1 }\n");
  KeyValuesPtr self = Load("self.txt");
  EXPECT_EQ(TopLevelNames(self.get()), (std::vector<std::string>{"S"}));

  // Without a file system an include cannot load.
  KeyValuesPtr noFs(new KeyValues("x"));
  EXPECT_TRUE(noFs->LoadFromBuffer("t.txt", "#include \"a.txt\" T { t 1 }"));
  EXPECT_EQ(TopLevelNames(noFs.get()), (std::vector<std::string>{"T"}));
}

TEST_F(KeyValuesFileTest, UnreadableFilesFail) {
  Load("no_such_file.txt", false);
  KeyValuesPtr kv(new KeyValues("x"));
  EXPECT_FALSE(kv->LoadFromFile(nullptr, "a.txt"));
  EXPECT_FALSE(kv->LoadFromFile(fs, nullptr));
  dir.Write("Game/folder/placeholder", "");
  EXPECT_FALSE(kv->LoadFromFile(fs, "folder", "GAME"));
  // An empty file loads as nothing.
  dir.Write("Game/empty.txt", "");
  KeyValuesPtr empty = Load("empty.txt");
  EXPECT_EQ(empty->GetFirstSubKey(), nullptr);
}

TEST_F(KeyValuesFileTest, Utf16File) {
  const std::u16string source = u"U { w \"\u20AC5\" }";
  std::string bytes = Utf16LeWithMark(source);
  dir.Write("Game/utf16.txt", bytes);
  KeyValuesPtr kv = Load("utf16.txt");
  EXPECT_STREQ(kv->GetName(), "U");
  EXPECT_STREQ(kv->GetString("w"), "\xE2\x82\xAC"
                                   "5");
  // An odd trailing byte is ignored.
  dir.Write("Game/odd.txt", bytes + "x");
  KeyValuesPtr odd = Load("odd.txt");
  EXPECT_STREQ(odd->GetString("w"), "\xE2\x82\xAC"
                                    "5");
}

TEST_F(KeyValuesFileTest, SavesAndReloads) {
  KeyValuesPtr kv(new KeyValues("Saved"));
  kv->SetString("name", "value \"quoted\"");
  kv->SetInt("count", 4);
  kv->SetUint64("id", 0x0123456789ABCDEFull);
  kv->SetFloat("scale", 0.5f);
  kv->SetString("child/leaf", "x");
  ASSERT_TRUE(kv->SaveToFile(fs, "Out\\Saved.txt", "GAME") == false); // no folder yet
  dir.Write("Game/out/placeholder", "");
  ASSERT_TRUE(kv->SaveToFile(fs, "Out\\Saved.txt", "GAME"));
  EXPECT_EQ(dir.Read("Game/out/Saved.txt").substr(0, 10), "\"Saved\"\n{\n");

  KeyValuesPtr back = Load("out/saved.txt");
  EXPECT_STREQ(back->GetName(), "Saved");
  EXPECT_EQ(back->GetInt("count"), 4);
  EXPECT_EQ(back->GetUint64("id"), 0x0123456789ABCDEFull);
  EXPECT_FLOAT_EQ(back->GetFloat("scale"), 0.5f);
  EXPECT_STREQ(back->GetString("child/leaf"), "x");

  EXPECT_FALSE(kv->SaveToFile(nullptr, "x.txt"));
  EXPECT_FALSE(kv->SaveToFile(fs, "x.txt", "NOSUCHID"));
}

} // namespace
