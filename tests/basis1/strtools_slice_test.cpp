// Slicing by position and splitting at separators.
#include "basis1/strtools.h"
#include "basis1/utlvector.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(StrToolsSlice, StrSlice) {
  struct Case {
    const char *text;
    int first, last;
    const char *expected;
  } cases[] = {
      {"abcdef", 1, 4, "bcd"}, {"abcdef", -3, 6, "def"},  {"abcdef", 0, -1, "abcde"},
      {"abcdef", -8, 6, "ef"}, // 6 - (8 mod 6)
      {"abcdef", -6, 6, ""},   // 6 - (6 mod 6): the end
      {"abcdef", 6, 7, ""},    {"abcdef", 2, 8, ""},      {"abcdef", 1, 8, "b"},
      {"abcdef", 4, 2, ""},    {"abcdef", 3, 3, ""},      {"", -1, 3, ""},
      {"", 0, -1, ""},         {"abc", INT_MIN, 3, "bc"}, {"abcdef", 0, INT_MAX, "a"},
  };
  for (const Case &c : cases) {
    char out[16] = "junk";
    V_StrSlice(c.text, c.first, c.last, out, sizeof(out));
    EXPECT_STREQ(out, c.expected) << c.text << " [" << c.first << ", " << c.last << ")";
  }
  char small[3];
  V_StrSlice("abcdef", 0, 6, small, sizeof(small));
  EXPECT_STREQ(small, "ab");
}

TEST(StrToolsSlice, StrRight) {
  char out[8];
  V_StrRight("abcdef", 2, out, sizeof(out));
  EXPECT_STREQ(out, "ef");
  V_StrRight("abcdef", 10, out, sizeof(out));
  EXPECT_STREQ(out, "abcdef");
  V_StrRight("abcdef", 0, out, sizeof(out));
  EXPECT_STREQ(out, "");
  V_StrRight("abcdef", -2, out, sizeof(out));
  EXPECT_STREQ(out, "");
  V_StrRight("abcdef", 6, out, 4);
  EXPECT_STREQ(out, "abc");
}

std::vector<std::string> Split(const char *text, std::vector<const char *> separators) {
  CUtlVector<char *> pieces;
  pieces.AddToTail(new char[1]{}); // emptied and freed by the split
  delete[] pieces[0];
  V_SplitString2(text, separators.data(), static_cast<int>(separators.size()), pieces);
  std::vector<std::string> out;
  for (char *piece : pieces) {
    out.emplace_back(piece);
    delete[] piece;
  }
  return out;
}

using Pieces = std::vector<std::string>;

TEST(StrToolsSlice, SplitString) {
  EXPECT_EQ(Split("a,,b,", {","}), (Pieces{"a", "b"}));
  EXPECT_EQ(Split(",a", {","}), (Pieces{"a"}));
  EXPECT_EQ(Split("abc", {","}), (Pieces{"abc"}));
  EXPECT_EQ(Split("", {","}), Pieces{});
  EXPECT_EQ(Split(",,,", {","}), Pieces{});
  EXPECT_EQ(Split("oneANDtwoandthree", {"and"}), (Pieces{"one", "two", "three"})); // case-insensitive
  EXPECT_EQ(Split("a;b,c", {",", ";"}), (Pieces{"a", "b", "c"}));
  // At one position the separator listed first wins.
  EXPECT_EQ(Split("a::b", {":", "::"}), (Pieces{"a", "b"}));
  EXPECT_EQ(Split("a::b", {"::", ":"}), (Pieces{"a", "b"}));
  EXPECT_EQ(Split("a:::b", {"::", ":"}), (Pieces{"a", "b"}));
  EXPECT_EQ(Split("a,b", {""}), (Pieces{"a,b"})); // an empty separator is never found
  EXPECT_EQ(Split("a,b", {}), (Pieces{"a,b"}));

  CUtlVector<char *> pieces;
  V_SplitString("x y", " ", pieces);
  ASSERT_EQ(pieces.Count(), 2);
  EXPECT_STREQ(pieces[1], "y");
  for (char *piece : pieces)
    delete[] piece;
}

} // namespace
