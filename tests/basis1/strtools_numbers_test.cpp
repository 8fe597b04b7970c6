// Number parsing, hexadecimal conversions and readable byte counts.
#include "basis1/strtools.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(StrToolsNumbers, Atoi64) {
  struct Case {
    const char *text;
    int64 expected;
  } cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"-0x10", -16},
      {"-12abc", -12},
      {"'A", 65},
      {"-'A", -65},
      {"42", 42},
      {" 42", 0},
      {"+42", 0},
      {"", 0},
      {"abc", 0},
      {"0x", 0},
      {"0xfg", 15},
      {"'", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
  };
  for (const Case &c : cases)
    EXPECT_EQ(V_atoi64(c.text), c.expected) << c.text;
  EXPECT_EQ(V_atoi64(nullptr), 0);
  // Overlong input wraps instead of overflowing.
  V_atoi64("99999999999999999999999999");
  V_atoi64("0xffffffffffffffffffffffff");
}

TEST(StrToolsNumbers, AtoiCutsToInt) {
  EXPECT_EQ(Q_atoi("-123"), -123);
  EXPECT_EQ(Q_atoi("0x7fffffff"), INT_MAX);
  EXPECT_EQ(Q_atoi("0x100000001"), 1);
}

TEST(StrToolsNumbers, Atof) {
  struct Case {
    const char *text;
    float expected;
  } cases[] = {
      {"1.5e2", 150.0f},
      {"2.5E2", 2.5f}, // only a lower-case 'e' starts an exponent
      {"-3.25", -3.25f},
      {"1.5e-2", 0.015f},
      {"1e+2", 1.0f}, // the exponent reader takes no '+'
      {"0x10", 16.0f},
      {"0x10.5", 16.0f},
      {"'A", 65.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1.2.3", 12.3f}, // a later dot replaces an earlier one
      {"0.123456789012", 0.123456789012f},
      {"abc", 0.0f},
      {"", 0.0f},
  };
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(V_atof(c.text), c.expected) << c.text;
  EXPECT_EQ(V_atof(nullptr), 0.0f);
  EXPECT_EQ(V_atof("1e99999"), HUGE_VALF);
  EXPECT_EQ(V_atof("1e-99999"), 0.0f);
  EXPECT_EQ(V_atof("0e99999"), 0.0f);
  EXPECT_EQ(V_atof("1e-9223372036854775808"), 0.0f);
  V_atof(std::string(400, '9').c_str()); // many digits stay finite arithmetic
}

TEST(StrToolsNumbers, HexToBinary) {
  byte out[4];
  Q_hextobinary("0aFf10", 6, out, sizeof(out));
  EXPECT_EQ(out[0], 0x0a);
  EXPECT_EQ(out[1], 0xff);
  EXPECT_EQ(out[2], 0x10);
  EXPECT_EQ(out[3], 0); // cleared

  // The shorter of the text and the count, rounded down to even.
  memset(out, 0xcc, sizeof(out));
  Q_hextobinary("abcde", 100, out, sizeof(out));
  EXPECT_EQ(out[0], 0xab);
  EXPECT_EQ(out[1], 0xcd);
  EXPECT_EQ(out[2], 0);
  Q_hextobinary("abcdef", 3, out, sizeof(out));
  EXPECT_EQ(out[0], 0xab);
  EXPECT_EQ(out[1], 0);

  // Never more than the output size.
  byte small[2] = {};
  byte guard = 0x5a;
  Q_hextobinary("11223344", 8, small, sizeof(small));
  EXPECT_EQ(small[1], 0x22);
  EXPECT_EQ(guard, 0x5a);

  // A character that is no hex digit counts as 48.
  Q_hextobinary("zz", 2, out, sizeof(out));
  EXPECT_EQ(out[0], 0x30);
}

TEST(StrToolsNumbers, BinaryToHex) {
  const byte in[] = {0x00, 0xab, 0x7f};
  char out[16];
  Q_binarytohex(in, sizeof(in), out, sizeof(out));
  EXPECT_STREQ(out, "00ab7f");
  Q_binarytohex(in, sizeof(in), out, 5);
  EXPECT_STREQ(out, "00ab");
  Q_binarytohex(in, sizeof(in), out, 4);
  EXPECT_STREQ(out, "00a");
  Q_binarytohex(in, 0, out, sizeof(out));
  EXPECT_STREQ(out, "");
}

TEST(StrToolsNumbers, PretifyMem) {
  struct Case {
    float value;
    int decimals;
    bool use1024;
    const char *expected;
  } cases[] = {
      {1234567.0f, 2, false, "1.23 MB"},  {1234.0f, 0, true, "1 KB"},
      {999.0f, 2, false, "999 bytes"},    {1000.0f, 2, true, "1,000 bytes"},
      {1000.0f, 2, false, "1,000 bytes"}, // above the base, not at it
      {2048.0f, 2, true, "2 KB"},         {1536.0f, 1, true, "1.5 KB"},
      {1536.0f, -3, true, "2 KB"},        {1099511627776.0f, 2, true, "1,048,576 MB"},
      {-100.0f, 2, false, "-100 bytes"},  {-1000.0f, 2, false, "-1,000 bytes"},
      {0.0f, 2, false, "0 bytes"},
  };
  for (const Case &c : cases)
    EXPECT_STREQ(Q_pretifymem(c.value, c.decimals, c.use1024), c.expected) << c.value;

  // Huge values are cut to the 32-byte buffer.
  EXPECT_EQ(strlen(Q_pretifymem(3e38f, 2, false)), 31u);
}

TEST(StrToolsNumbers, PretifyMemRotatesEightBuffers) {
  std::set<const char *> seen;
  const char *first = Q_pretifymem(1.0f);
  seen.insert(first);
  for (int i = 1; i < 8; ++i)
    seen.insert(Q_pretifymem(static_cast<float>(i + 1)));
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_STREQ(first, "1 bytes");
  EXPECT_EQ(Q_pretifymem(9.0f), first);
}

} // namespace
