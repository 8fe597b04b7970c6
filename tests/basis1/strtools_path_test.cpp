// Path tools: both slash kinds read, backslash written.
#include "basis1/strtools.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(PathTools, IsAbsolutePath) {
  EXPECT_TRUE(Q_IsAbsolutePath("c:\\dir"));
  EXPECT_TRUE(Q_IsAbsolutePath("x:"));
  EXPECT_TRUE(Q_IsAbsolutePath("/usr"));
  EXPECT_TRUE(Q_IsAbsolutePath("\\dir"));
  EXPECT_FALSE(Q_IsAbsolutePath("dir\\c:"));
  EXPECT_FALSE(Q_IsAbsolutePath(":x"));
  EXPECT_FALSE(Q_IsAbsolutePath("c"));
  EXPECT_FALSE(Q_IsAbsolutePath(""));
  EXPECT_FALSE(Q_IsAbsolutePath(nullptr));
}

TEST(PathTools, SlashEditing) {
  char path[32] = "a/b\\c/";
  Q_FixSlashes(path);
  EXPECT_STREQ(path, "a\\b\\c\\");
  Q_FixSlashes(path, '/');
  EXPECT_STREQ(path, "a/b/c/");
  Q_StripTrailingSlash(path);
  EXPECT_STREQ(path, "a/b/c");
  Q_StripTrailingSlash(path);
  EXPECT_STREQ(path, "a/b/c");

  V_AppendSlash(path, sizeof(path));
  EXPECT_STREQ(path, "a/b/c\\");
  V_AppendSlash(path, sizeof(path)); // already ends in a separator
  EXPECT_STREQ(path, "a/b/c\\");
  char empty[4] = "";
  V_AppendSlash(empty, sizeof(empty));
  EXPECT_STREQ(empty, "");
  char tight[3] = "ab";
  EXPECT_EXIT(V_AppendSlash(tight, sizeof(tight)), ::testing::ExitedWithCode(100),
              "V_AppendSlash: ran out of space on ab\\.");
}

TEST(PathTools, StripFilenameAndUnqualifiedName) {
  struct Case {
    const char *path, *stripped, *unqualified;
  } cases[] = {
      {"a/b\\c.txt", "a/b", "c.txt"},
      {"a/b/", "a/b", "b/"},
      {"file", "", "file"},
      {"/file", "", "file"},
      {"x", "x", "x"},
      {"/", "/", "/"},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    char path[32];
    strcpy(path, c.path);
    Q_StripFilename(path);
    EXPECT_STREQ(path, c.stripped) << c.path;
    EXPECT_STREQ(V_UnqualifiedFileName(c.path), c.unqualified) << c.path;
  }
}

TEST(PathTools, ExtractFilePath) {
  char out[8];
  EXPECT_TRUE(Q_ExtractFilePath("a\\b/c", out, sizeof(out)));
  EXPECT_STREQ(out, "a\\b/");
  EXPECT_TRUE(Q_ExtractFilePath("a/b/", out, sizeof(out))); // the last character is not the separator
  EXPECT_STREQ(out, "a/");
  EXPECT_FALSE(Q_ExtractFilePath("a/", out, sizeof(out)));
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(Q_ExtractFilePath("/x", out, sizeof(out)));
  EXPECT_STREQ(out, "/");
  EXPECT_TRUE(Q_ExtractFilePath("abcdefghij/x", out, sizeof(out)));
  EXPECT_STREQ(out, "abcdefg");
}

TEST(PathTools, Extensions) {
  struct Case {
    const char *path;
    const char *extension; // null for none
    const char *stripped;
    const char *base;
  } cases[] = {
      {"models\\props\\crate.mdl", "mdl", "models\\props\\crate", "crate"},
      {"a/b.tar.gz", "gz", "a/b.tar", "b.tar"},
      {"dir.d/file", nullptr, "dir.d/file", "file"}, // a dot in a folder name is no extension
      {"dir./file", nullptr, "dir./file", "file"},
      {"file.", "", "file", "file"},
      {".cfg", nullptr, ".cfg", ".cfg"}, // a dot at the start starts no extension
      {"dir/.cfg", "cfg", "dir/", ""},
      {"noext", nullptr, "noext", "noext"},
      {"a/b/", nullptr, "a/b/", ""},
      {"", nullptr, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    const char *ext = V_GetFileExtension(c.path);
    if (c.extension)
      EXPECT_STREQ(ext, c.extension);
    else
      EXPECT_EQ(ext, nullptr);

    char out[32];
    V_ExtractFileExtension(c.path, out, sizeof(out));
    EXPECT_STREQ(out, c.extension ? c.extension : "");
    V_StripExtension(c.path, out, sizeof(out));
    EXPECT_STREQ(out, c.stripped);
    strcpy(out, c.path);
    V_StripExtension(out, out, sizeof(out)); // in place
    EXPECT_STREQ(out, c.stripped);
    Q_FileBase(c.path, out, sizeof(out));
    EXPECT_STREQ(out, c.base);
  }

  char small[4];
  V_StripExtension("abcdef.txt", small, sizeof(small));
  EXPECT_STREQ(small, "abc");
  Q_FileBase("dir/abcdef.txt", small, sizeof(small));
  EXPECT_STREQ(small, "abc");
  Q_FileBase(nullptr, small, sizeof(small));
  EXPECT_STREQ(small, "");
}

TEST(PathTools, DefaultAndSetExtension) {
  char path[16] = "maps/de_x";
  V_DefaultExtension(path, "bsp", sizeof(path));
  EXPECT_STREQ(path, "maps/de_x.bsp");
  V_DefaultExtension(path, ".txt", sizeof(path));
  EXPECT_STREQ(path, "maps/de_x.bsp");
  V_SetExtension(path, ".txt", sizeof(path));
  EXPECT_STREQ(path, "maps/de_x.txt");

  char folder[16] = "a.b/c";
  V_DefaultExtension(folder, ".txt", sizeof(folder));
  EXPECT_STREQ(folder, "a.b/c.txt");

  char tight[8] = "abcd";
  V_SetExtension(tight, "txt", sizeof(tight));
  EXPECT_STREQ(tight, "abcd.tx"); // cut, terminated
}

TEST(PathTools, StripLastDir) {
  struct Case {
    const char *path;
    bool result;
    const char *expected;
  } cases[] = {
      {"c:\\dir\\sub\\", true, "c:\\dir\\"},
      {"c:/dir/sub", true, "c:\\dir\\"},
      {"dir", true, ".\\"},
      {"dir/", true, ".\\"},
      {"c:", false, ""},
      {"c:\\", false, ""},
      {"", false, ""},
      {"./", false, "./"},
      {".\\", false, ".\\"},
      {"/", false, "/"}, // a bare root has no parent
      {"/dir", true, "\\"},
  };
  for (const Case &c : cases) {
    char path[32];
    strcpy(path, c.path);
    EXPECT_EQ(V_StripLastDir(path, sizeof(path)), c.result) << c.path;
    EXPECT_STREQ(path, c.expected) << c.path;
  }
  char tiny[3] = "ab";
  EXPECT_TRUE(V_StripLastDir(tiny, sizeof(tiny)));
  EXPECT_STREQ(tiny, ".\\");
}

TEST(PathTools, ComposeFileName) {
  char out[32];
  Q_ComposeFileName("a/b", "c/d.txt", out, sizeof(out));
  EXPECT_STREQ(out, "a\\b\\c\\d.txt");
  Q_ComposeFileName("a\\", "d.txt", out, sizeof(out));
  EXPECT_STREQ(out, "a\\d.txt");
  Q_ComposeFileName("a", "long_name", out, 6);
  EXPECT_STREQ(out, "a\\lon");
  EXPECT_EXIT(Q_ComposeFileName("abcd", "x", out, 5), ::testing::ExitedWithCode(100),
              "V_AppendSlash: ran out of space");
}

TEST(PathTools, RemoveDotSlashes) {
  struct Case {
    const char *path;
    bool result;
    const char *expected; // when result is true
  } cases[] = {
      {"a//b/./c/../d", true, "a\\b\\d"},
      {"../x", false, nullptr},
      {"a/../b", false, nullptr}, // ".." needs a separator before the component it removes
      {"/a/b/../../c", true, "\\c"},
      {"/a/..", true, "\\"},
      {"/a/../..", false, nullptr},
      {"c:\\a\\b\\..", true, "c:\\a"},
      {"c:\\a\\..\\..", false, nullptr},
      {"./a/./b/.", true, "a\\b"},
      {"a./b", true, "a.\\b"}, // a name ending in a dot is kept
      {"a/...", true, "a\\..."},
      {"a/..b/c", true, "a\\..b\\c"},
      {"x/a\\\\/b", true, "x\\a\\b"},
      {"", true, ""},
  };
  for (const Case &c : cases) {
    char path[32];
    strcpy(path, c.path);
    EXPECT_EQ(V_RemoveDotSlashes(path), c.result) << c.path;
    if (c.result) {
      EXPECT_STREQ(path, c.expected) << c.path;
    }
  }
  char model[32] = "models\\x\\..\\y.mdl";
  EXPECT_TRUE(V_RemoveDotSlashes(model, '/'));
  EXPECT_STREQ(model, "models/y.mdl");
}

TEST(PathTools, MakeAbsolutePath) {
  char out[512];
  V_MakeAbsolutePath(out, sizeof(out), "c:/x/../y", "/base");
  EXPECT_STREQ(out, "c:/x/../y"); // absolute paths are copied as they are
  V_MakeAbsolutePath(out, sizeof(out), "sub/../f.txt", "/base/dir");
  EXPECT_STREQ(out, "\\base\\dir\\f.txt");

  char cwd[400];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  std::string expected = cwd;
  for (char &ch : expected)
    if (ch == '/')
      ch = '\\';
  V_MakeAbsolutePath(out, sizeof(out), "f.txt");
  EXPECT_EQ(std::string(out), expected + "\\f.txt");
  V_MakeAbsolutePath(out, sizeof(out), "f.txt", "rel/./dir");
  EXPECT_EQ(std::string(out), expected + "\\rel\\dir\\f.txt");

  EXPECT_EXIT(V_MakeAbsolutePath(out, sizeof(out), "../../..", "/a"), ::testing::ExitedWithCode(100),
              "V_MakeAbsolutePath: tried to \"\\.\\.\" past the root\\.");
  char tiny[2];
  EXPECT_EXIT(V_MakeAbsolutePath(tiny, sizeof(tiny), "f.txt"), ::testing::ExitedWithCode(100),
              "V_MakeAbsolutePath: _getcwd failed\\.");
}

} // namespace
