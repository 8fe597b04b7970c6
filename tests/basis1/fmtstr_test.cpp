// The fixed-size formatted string: formatting, reformatting and the quiet
// cut that keeps at most N - 2 characters.
#include "basis1/fmtstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FmtStrTest, FormatsAndReformats) {
  CFmtStr s("%s=%d", "x", 12);
  EXPECT_STREQ(s.Access(), "x=12");
  EXPECT_EQ(s.Length(), 4);
  s.sprintf("%05.1f", 2.25);
  EXPECT_STREQ(s, "002.2");
  EXPECT_EQ(s.Length(), 5);
  const CFmtStrN<32> empty;
  EXPECT_STREQ(empty.Access(), "");
  EXPECT_EQ(empty.Length(), 0);
}

TEST(FmtStrTest, LongOutputKeepsSizeMinusTwoCharacters) {
  const std::string text(300, 'z');
  CFmtStrN<256> s256("%s", text.c_str());
  EXPECT_EQ(s256.Length(), 254);
  EXPECT_EQ(std::string(s256.Access()), text.substr(0, 254));
  CFmtStrN<32> s32("%s", text.c_str());
  EXPECT_EQ(s32.Length(), 30);
  // The boundary: N - 2 characters fit whole, N - 1 are cut by one.
  CFmtStrN<32> fits("%s", text.substr(0, 30).c_str());
  EXPECT_EQ(fits.Length(), 30);
  CFmtStrN<32> cut("%s", text.substr(0, 31).c_str());
  EXPECT_EQ(cut.Length(), 30);
}

} // namespace
