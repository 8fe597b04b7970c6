// Wide (UTF-16) helpers: lengths, copies, formatting, white space and line
// breaks.
#include "basis1/strtools.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Narrow(const char16_t *text) {
  std::string out;
  for (; *text; ++text)
    out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

TEST(StrToolsWide, LengthAndEquality) {
  EXPECT_EQ(Q_wcslen(u"h\u00e9llo"), 5);
  EXPECT_EQ(Q_wcslen(u""), 0);
  EXPECT_EQ(V_wcscmp(u"abc", u"abc"), 0);
  EXPECT_EQ(V_wcscmp(u"abc", u"abd"), -1);
  EXPECT_EQ(V_wcscmp(u"abd", u"abc"), -1); // no ordering
  EXPECT_EQ(V_wcscmp(u"ab", u"abc"), -1);
}

TEST(StrToolsWide, WcsncpySizeIsInBytes) {
  char16_t buf[8];
  std::fill(std::begin(buf), std::end(buf), u'X');
  V_wcsncpy(buf, u"abcdef", 7); // 3 whole characters: 2 and the terminator
  EXPECT_EQ(std::u16string(buf), u"ab");
  EXPECT_EQ(buf[3], u'X');
  V_wcsncpy(buf, u"abc", sizeof(buf));
  EXPECT_EQ(std::u16string(buf), u"abc");
  buf[0] = u'X';
  V_wcsncpy(buf, u"abc", 1); // no whole character
  EXPECT_EQ(buf[0], u'X');
}

TEST(StrToolsWide, SnwprintfFormatsLikePrintf) {
  char16_t buf[64];
  auto check = [&](int len, const char *expected) {
    EXPECT_EQ(Narrow(buf), expected);
    EXPECT_EQ(len, static_cast<int>(strlen(expected)));
  };
  check(V_snwprintf(buf, 64, u"%d|%5d|%-5d|%05d", -42, 7, 7, 7), "-42|    7|7    |00007");
  check(V_snwprintf(buf, 64, u"%lld %llu %x %X %o", -9000000000LL, 18000000000ULL, 255u, 255u, 8u),
        "-9000000000 18000000000 ff FF 10");
  check(V_snwprintf(buf, 64, u"%hhd %hd %ld %zu", 0x1ff, 0x1ffff, 5L, size_t(6)), "-1 -1 5 6");
  check(V_snwprintf(buf, 64, u"%f %.2f %e %g", 1.5, 2.3456, 1000.0, 0.5), "1.500000 2.35 1.000000e+03 0.5");
  check(V_snwprintf(buf, 64, u"%s|%ls|%5s|%-4s|%.2s", u"wide", u"l", u"r", u"x", u"abc"),
        "wide|l|    r|x   |ab");
  check(V_snwprintf(buf, 64, u"%hs %S", "narrow", "too"), "narrow too");
  check(V_snwprintf(buf, 64, u"%c%c%3c%%", u'a', 0x263A, u'b'), "a?  b%");
  check(V_snwprintf(buf, 64, u"%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 0.25), "   1|2  |0.2");
  check(V_snwprintf(buf, 64, u"%*d", -3, 1), "1  ");
  check(V_snwprintf(buf, 64, u"%s", static_cast<const char16_t *>(nullptr)), "(null)");
  check(V_snwprintf(buf, 64, u"%q %n"), "%q %n"); // unsupported conversions are written as they stand
  check(V_snwprintf(buf, 64, u"end%"), "end%");
  EXPECT_EQ(V_snwprintf(buf, 64, u"\u00e9%d", 1), 2);
  EXPECT_EQ(buf[0], 0xe9);
}

TEST(StrToolsWide, SnwprintfCutsAtCountMinusOne) {
  char16_t buf[6];
  std::fill(std::begin(buf), std::end(buf), u'X');
  EXPECT_EQ(V_snwprintf(buf, 5, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(buf), u"1234");
  EXPECT_EQ(buf[5], u'X');
  EXPECT_EQ(V_snwprintf(buf, 5, u"%d", 1234), 4);
  EXPECT_EQ(V_snwprintf(buf, 5, u"%s", u"abcdefgh"), 5);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(V_snwprintf(buf, 1, u"abc"), 1);
  EXPECT_EQ(buf[0], 0);
  buf[0] = u'X';
  EXPECT_EQ(V_snwprintf(buf, 0, u"abc"), 0);
  EXPECT_EQ(buf[0], u'X');

  // A huge width or precision is cut like any other output.
  EXPECT_EQ(V_snwprintf(buf, 5, u"%2000000000d", 1), 5);
  EXPECT_EQ(std::u16string(buf), u"    ");
  EXPECT_EQ(V_snwprintf(buf, 5, u"%*s", INT_MIN, u"ab"), 5);
  EXPECT_EQ(V_snwprintf(buf, 5, u"%.2000000000f", 1.0), 5);
  EXPECT_EQ(std::u16string(buf), u"1.00");
}

TEST(StrToolsWide, MeanSpace) {
  for (char16_t c : {u' ', u'\t', u'\n', u'\r', char16_t(0x3000), char16_t(0x2003), char16_t(0x2028)})
    EXPECT_TRUE(V_IsMeanSpaceW(c)) << int(c);
  for (char16_t c : {u'a', char16_t(0x00A0), char16_t(0x202F), char16_t(0), char16_t(0x4E00)})
    EXPECT_FALSE(V_IsMeanSpaceW(c)) << int(c);
}

TEST(StrToolsWide, LineBreaks) {
  struct Case {
    char16_t a, b;
    bool canBreak;
  } cases[] = {
      {u'a', u'b', false},        // both ASCII
      {u'a', 0x4E00, true},       // word then ideograph
      {0x4E00, 0x4E8C, true},     // between ideographs
      {0x4E00, u'a', true},       // ideograph then word
      {u'\u00e9', u'a', false},   // two letters
      {0xFF21, u'\u00e9', false}, // fullwidth and accented letters
      {0x300C, 0x4E00, false},    // opening corner bracket must not end a line
      {0x4E00, 0x3002, false},    // ideographic full stop must not start a line
      {0x4E00, 0x3041, false},    // small kana must not start a line
      {0x4E00, 0x31F5, false},    // nor the small katakana extensions
      {0x3002, 0x3002, false},    // a run of full stops stays whole ...
      {0x4E00, 0x4E00, true},     // ... other equal pairs may break
      {u'.', 0x4E00, true},       {0x2014, 0x4E00, true},
      {0xFFE5, 0x4E00, false}, // currency sign must not end a line
      {0, 0x4E00, false},         {0x4E00, 0, false},
  };
  for (const Case &c : cases) {
    const char16_t pair[3] = {c.a, c.b, 0};
    EXPECT_EQ(V_CanBreakLineBetween(pair), c.canBreak) << std::hex << int(c.a) << " " << int(c.b);
  }
  EXPECT_FALSE(V_CanBreakLineBetween(nullptr));
}

} // namespace
