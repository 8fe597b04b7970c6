// mstdlib's UTF-8 <-> UTF-16 conversions.
#include "mstdlib/unicodeconvert.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UnicodeConvert, RoundTripsEveryEncodingLength) {
  // 1, 2, 3 and 4 UTF-8 bytes; the last is a surrogate pair in UTF-16.
  const char *utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const char16_t expected[] = u"A\u00E9\u20AC\U0001F600";
  char16_t wide[16];
  EXPECT_EQ(V_UTF8ToUnicode(utf8, nullptr, 0), int(sizeof(expected)));
  ASSERT_EQ(V_UTF8ToUnicode(utf8, wide, sizeof(wide)), int(sizeof(expected)));
  EXPECT_EQ(std::u16string(wide), std::u16string(expected));

  char back[32];
  EXPECT_EQ(V_UnicodeToUTF8(wide, nullptr, 0), int(strlen(utf8)) + 1);
  ASSERT_EQ(V_UnicodeToUTF8(wide, back, sizeof(back)), int(strlen(utf8)) + 1);
  EXPECT_STREQ(back, utf8);
}

TEST(UnicodeConvert, MalformedInputFails) {
  const char *badUtf8[] = {
      "\x80",             // a continuation byte first
      "\xC0\xAF",         // overlong
      "\xED\xA0\x80",     // an encoded surrogate
      "\xF4\x90\x80\x80", // above U+10FFFF
      "\xE2\x82",         // cut at the terminator
      "\xFF",
  };
  for (const char *text : badUtf8) {
    char16_t wide[8] = {u'x'};
    EXPECT_EQ(V_UTF8ToUnicode(text, wide, sizeof(wide)), 0) << text;
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(V_UTF8ToUnicode(text, nullptr, 0), 0);
  }
  const char16_t lone[] = {0xD800, u'a', 0};
  const char16_t reversed[] = {0xDC00, 0xD800, 0};
  for (const char16_t *text : {lone, reversed}) {
    char out[8] = "x";
    EXPECT_EQ(V_UnicodeToUTF8(text, out, sizeof(out)), 0);
    EXPECT_STREQ(out, "");
  }
}

TEST(UnicodeConvert, TooSmallDestinationFailsWithoutOverrun) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(V_UnicodeToUTF8(u"abcd", out, 4), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(V_UnicodeToUTF8(u"abc", out, 4), 4);
  EXPECT_STREQ(out, "abc");

  char16_t wide[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(V_UTF8ToUnicode("abc", wide, 6), 0);
  EXPECT_EQ(wide[0], 0);
  // A pair does not fit where one unit would.
  EXPECT_EQ(V_UTF8ToUnicode("a\xF0\x9F\x98\x80", wide, 6), 0);
  EXPECT_EQ(V_UTF8ToUnicode("ab", wide, 6), 6);

  // Null sources are the empty text.
  EXPECT_EQ(V_UnicodeToUTF8(nullptr, out, 4), 1);
  EXPECT_EQ(V_UTF8ToUnicode(nullptr, wide, 6), 2);
}

} // namespace
