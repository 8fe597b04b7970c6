// Owned strings and byte blocks: empty states, appends (also of the
// string's own text), formatting limits and the path helpers.
#include "basis1/utlstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UtlStringTest, EmptyStatesAndNullValues) {
  CUtlString s;
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.Get(), "");
  EXPECT_TRUE(s == "");
  EXPECT_TRUE(s == nullptr);

  s = "abc";
  EXPECT_EQ(s.Length(), 3);
  s.SetValue(nullptr);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.Get(), "");

  s = "";
  EXPECT_EQ(s.Length(), 0);
  s.Append(""); // both empty: stays empty
  EXPECT_EQ(s.Length(), 0);
  s.Append(nullptr);
  EXPECT_STREQ(s.Get(), "");
}

TEST(UtlStringTest, AppendConcatenateCopyCompare) {
  CUtlString s("foo");
  s += "bar";
  s.Append("");
  EXPECT_STREQ(s.Get(), "foobar");
  EXPECT_EQ(s.Length(), 6);

  const CUtlString sum = s + "!";
  EXPECT_STREQ(sum.Get(), "foobar!");
  EXPECT_STREQ(s.Get(), "foobar");

  CUtlString copy(s);
  copy += "x";
  EXPECT_STREQ(s.Get(), "foobar");
  EXPECT_TRUE(copy == "foobarx");
  EXPECT_FALSE(copy == s);
  copy = s;
  EXPECT_TRUE(copy == s);
}

TEST(UtlStringTest, AppendOfOwnTextSurvivesGrowth) {
  CUtlString s("abcdefghijklmnopqrstuvwxyz0123456789");
  for (int i = 0; i < 6; ++i)
    s.Append(s.Get() + 1); // every step grows the storage
  std::string expect = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int i = 0; i < 6; ++i)
    expect += expect.substr(1);
  EXPECT_EQ(std::string(s.Get()), expect);
  EXPECT_EQ(s.Length(), int(expect.size()));
}

TEST(UtlStringTest, FormatKeepsAtMost4095Characters) {
  CUtlString s;
  EXPECT_EQ(s.Format("%d-%s", 42, "x"), 4);
  EXPECT_STREQ(s.Get(), "42-x");

  const std::string longText(5000, 'q');
  EXPECT_EQ(s.Format("%s", longText.c_str()), 4095);
  EXPECT_EQ(s.Length(), 4095);
  EXPECT_EQ(std::string(s.Get()), longText.substr(0, 4095));

  const std::string exact(4095, 'e');
  EXPECT_EQ(s.Format("%s", exact.c_str()), 4095);
  EXPECT_EQ(std::string(s.Get()), exact);
}

TEST(UtlStringTest, SetLengthAndGetForModify) {
  CUtlString s;
  char *p = s.GetForModify();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(s.Length(), 0);

  s.SetLength(5);
  EXPECT_EQ(s.Length(), 5);
  EXPECT_EQ(s.Get()[5], 0); // never runs past the stored length
  memcpy(s.GetForModify(), "hello", 5);
  EXPECT_STREQ(s.Get(), "hello");

  s = "hello world";
  s.SetLength(5);
  EXPECT_STREQ(s.Get(), "hello");

  s.SetLength(0);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.Get(), "");
  s = "x";
  s.SetLength(-3);
  EXPECT_STREQ(s.Get(), "");
}

TEST(UtlStringTest, StripTrailingSlashAndUnqualifiedFilename) {
  struct Case {
    const char *in, *stripped, *filename;
  };
  const Case cases[] = {
      {"a/b/", "a/b", "b/"},
      {"a\\b\\", "a\\b", "b\\"},
      {"dir\\file.txt", "dir\\file.txt", "file.txt"},
      {"a/b/c", "a/b/c", "c"},
      {"/", "", "/"},
      {"", "", ""},
      {"name", "name", "name"},
      {"x//", "x/", "/"},
  };
  for (const Case &c : cases) {
    CUtlString s(c.in);
    EXPECT_STREQ(s.UnqualifiedFilename().Get(), c.filename) << c.in;
    s.StripTrailingSlash();
    EXPECT_STREQ(s.Get(), c.stripped) << c.in;
    EXPECT_EQ(s.Length(), int(strlen(c.stripped))) << c.in;
  }
}

TEST(UtlBinaryBlockTest, SetLengthCopyAndEquality) {
  CUtlBinaryBlock a;
  EXPECT_EQ(a.Length(), 0);
  a.Set("\x01\x00\x02", 3);
  EXPECT_EQ(a.Length(), 3);
  EXPECT_EQ(a[2], 2);

  CUtlBinaryBlock b(a);
  EXPECT_TRUE(a == b);
  b[1] = 9;
  EXPECT_FALSE(a == b);
  b.SetLength(2);
  EXPECT_FALSE(a == b); // lengths differ

  a.Set(nullptr, 5); // no source means no bytes
  EXPECT_EQ(a.Length(), 0);
  EXPECT_TRUE(a == CUtlBinaryBlock());

  CUtlBinaryBlock grown(0, 4);
  grown.SetLength(1000);
  EXPECT_EQ(grown.Length(), 1000);
  EXPECT_GE(grown.NumAllocated(), 1000);
}

TEST(UtlBinaryBlockTest, SetFromInsideItselfMovesSafely) {
  CUtlBinaryBlock block;
  block.Set("0123456789", 10);
  block.Set(static_cast<const char *>(block.Get()) + 3, 5);
  ASSERT_EQ(block.Length(), 5);
  EXPECT_EQ(memcmp(block.Get(), "34567", 5), 0);
}

} // namespace
