// Lengths, comparisons, searches, bounded copies and formatting.
#include "basis1/strtools.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StrTools, ComparisonsReturnTheirDocumentedRanges) {
  EXPECT_EQ(Q_strlen("abc"), 3);
  EXPECT_EQ(Q_strcmp("abc", "abc"), 0);
  EXPECT_EQ(Q_strcmp("abc", "abd"), -1);
  EXPECT_EQ(Q_strcmp("b", "a"), 1);
  EXPECT_EQ(Q_strcmp("\xe9", "a"), 1);      // bytes compare unsigned
  EXPECT_EQ(Q_strncmp("\xe9", "a", 1), -1); // ...but signed here
  EXPECT_EQ(Q_strncmp("abcX", "abcY", 3), 0);
  EXPECT_EQ(Q_strncmp("abcX", "abcY", 4), -1);
  EXPECT_EQ(Q_memcmp("ab\0c", "ab\0d", 4), -1);
  EXPECT_EQ(Q_memcmp("zz", "aa", 2), 1);
  EXPECT_EQ(Q_memcmp("zz", "aa", 0), 0);

  // Q_stricmp returns the difference itself, not only its sign.
  EXPECT_EQ(Q_stricmp("HeLLo", "hello"), 0);
  EXPECT_EQ(Q_stricmp("a", "D"), 'a' - 'd');
  EXPECT_EQ(Q_stricmp("abc", "ab"), 'c');
  EXPECT_EQ(_V_stricmp("X", "x"), 0);
  EXPECT_EQ(Q_strnicmp("HELLOworld", "helloWORLD", 5), 0);
  EXPECT_EQ(Q_strnicmp("HELLOworld", "helloWORLD", 100), 0);
  EXPECT_EQ(Q_strnicmp("abc", "abd", 3), -1);
  EXPECT_EQ(Q_strnicmp("abc", "abd", 2), 0);
  EXPECT_EQ(_V_strnicmp("b", "A", 1), 1);
}

TEST(StrTools, CaseFoldingIsAsciiOnly) {
  // Latin-1 capitals do not fold, whatever the locale.
  EXPECT_NE(Q_stricmp("\xc9", "\xe9"), 0);
  EXPECT_NE(Q_strnicmp("\xc9", "\xe9", 1), 0);
  EXPECT_EQ(Q_stristr("caf\xc9", "\xe9"), nullptr);
  char text[] = "ABC\xc9z[";
  EXPECT_STREQ(Q_strlower(text), "abc\xc9z[");
}

TEST(StrTools, StricmpAndStrnicmpOrderTheSixCharactersBetweenZAndaDifferently) {
  // Q_stricmp folds to lower case (the six sort before the letters), Q_strnicmp
  // to upper case (after them).
  for (char c : std::string("[\\]^_`")) {
    const char punct[2] = {c, 0};
    SCOPED_TRACE(punct);
    EXPECT_LT(Q_stricmp(punct, "a"), 0);
    EXPECT_LT(Q_stricmp(punct, "Z"), 0);
    EXPECT_GT(Q_strnicmp(punct, "a", 1), 0);
    EXPECT_GT(Q_strnicmp(punct, "Z", 1), 0);
  }
}

TEST(StrTools, StringAfterPrefix) {
  const char *name = "Materials/sprites/glow.vmt";
  EXPECT_EQ(StringAfterPrefix(name, "materials/"), name + 10);
  EXPECT_EQ(StringAfterPrefix(name, ""), name);
  EXPECT_EQ(StringAfterPrefix(name, "materials\\"), nullptr);
  EXPECT_EQ(StringAfterPrefix("mat", "materials"), nullptr);
}

TEST(StrTools, Search) {
  const char *text = "The Quick brown fox";
  EXPECT_EQ(Q_strstr(text, "Quick"), text + 4);
  EXPECT_EQ(Q_strstr(text, "quick"), nullptr);
  EXPECT_EQ(Q_stristr(text, "QUICK"), text + 4);
  EXPECT_EQ(_V_stristr(text, "fox"), text + 16);
  EXPECT_EQ(Q_stristr(text, "foxes"), nullptr);
  EXPECT_EQ(Q_stristr(text, ""), nullptr);
  EXPECT_EQ(Q_stristr("", "a"), nullptr);
  EXPECT_EQ(Q_stristr(static_cast<const char *>(nullptr), "a"), nullptr);
  EXPECT_EQ(Q_stristr(text, nullptr), nullptr);
  EXPECT_EQ(Q_stristr("aaab", "aab"), "aaab" + 1);

  // The match must lie within the first n characters.
  EXPECT_EQ(V_strnistr(text, "quick", 9), text + 4);
  EXPECT_EQ(V_strnistr(text, "quick", 8), nullptr);
  EXPECT_EQ(V_strnistr("ab", "b", 100), "ab" + 1);

  const char *path = "a/b/c";
  EXPECT_EQ(Q_strrchr(path, '/'), path + 3);
  EXPECT_EQ(Q_strrchr(path, 'x'), nullptr);
  EXPECT_EQ(Q_strrchr(path, '\0'), nullptr);
  char mutablePath[] = "x.y";
  *Q_strrchr(mutablePath, '.') = 0;
  EXPECT_STREQ(mutablePath, "x");
}

TEST(StrTools, StrncpyAlwaysTerminates) {
  char buf[8];
  memset(buf, 'X', sizeof(buf));
  Q_strncpy(buf, "abc", 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(buf[1], 'X');

  memset(buf, 'X', sizeof(buf));
  Q_strncpy(buf, "abc", 0);
  EXPECT_EQ(buf[0], 'X');

  Q_strncpy(buf, "abcdefghijk", sizeof(buf));
  EXPECT_STREQ(buf, "abcdefg");
  Q_strncpy(buf, "hi", sizeof(buf));
  EXPECT_STREQ(buf, "hi");
  Q_strncpy(buf, buf, sizeof(buf)); // copying onto itself is harmless
  EXPECT_STREQ(buf, "hi");
}

TEST(StrTools, StrncatCutsToFitAndHonoursTheCharacterLimit) {
  struct Case {
    const char *start, *append;
    int size, maxChars;
    const char *expected;
  } cases[] = {
      {"ab", "cdef", 8, COPY_ALL_CHARACTERS, "abcdef"},
      {"ab", "cdefghij", 8, COPY_ALL_CHARACTERS, "abcdefg"},
      {"ab", "cdef", 8, 2, "abcd"},
      {"ab", "cdef", 4, 2, "abc"},
      {"abc", "d", 4, COPY_ALL_CHARACTERS, "abc"},
      {"", "", 8, COPY_ALL_CHARACTERS, ""},
      {"ab", "cd", 8, 0, "ab"},
  };
  for (const Case &c : cases) {
    char buf[16];
    memset(buf, 'X', sizeof(buf));
    strcpy(buf, c.start);
    EXPECT_EQ(Q_strncat(buf, c.append, c.size, c.maxChars), buf);
    EXPECT_STREQ(buf, c.expected) << c.start << " + " << c.append << " in " << c.size;
    EXPECT_EQ(buf[c.size], 'X'); // nothing written past the buffer
  }
}

TEST(StrTools, StrncatTerminatesAnUnterminatedDestination) {
  char buf[5] = {'a', 'b', 'c', 'd', 'e'};
  Q_strncat(buf, "xyz", sizeof(buf));
  EXPECT_STREQ(buf, "abcd");
}

TEST(StrTools, SnprintfReturnsTheBufferSizeWhenCut) {
  char buf[10];
  EXPECT_EQ(Q_snprintf(buf, sizeof(buf), "%s", "0123456789"), 10);
  EXPECT_STREQ(buf, "012345678");
  EXPECT_EQ(Q_snprintf(buf, sizeof(buf), "%d", 12345678), 8);
  EXPECT_STREQ(buf, "12345678");
  EXPECT_EQ(Q_snprintf(buf, sizeof(buf), "%d", 123456789), 9);
  EXPECT_EQ(Q_snprintf(buf, 1, "%s", "abc"), 1);
  EXPECT_STREQ(buf, "");

  buf[0] = 'X';
  EXPECT_EQ(Q_snprintf(buf, 0, "%s", "abc"), 0);
  EXPECT_EQ(buf[0], 'X');
}

int CallVsnprintfRet(char *buf, int size, bool *pTruncated, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int len = Q_vsnprintfRet(buf, size, fmt, args, pTruncated);
  va_end(args);
  return len;
}

TEST(StrTools, VsnprintfRetReportsTheCut) {
  char buf[6];
  bool truncated = true;
  EXPECT_EQ(CallVsnprintfRet(buf, sizeof(buf), &truncated, "%s", "abcde"), 5);
  EXPECT_FALSE(truncated);
  EXPECT_EQ(CallVsnprintfRet(buf, sizeof(buf), &truncated, "%s!", "abcde"), 6);
  EXPECT_TRUE(truncated);
  EXPECT_STREQ(buf, "abcde");
}

TEST(StrTools, NullTextsCompareAsEmpty) {
  // Misuse reports an assertion but never dereferences null.
  EXPECT_EQ(Q_strlen(nullptr), 0);
  EXPECT_EQ(Q_strcmp(nullptr, ""), 0);
  EXPECT_EQ(Sign(Q_stricmp(nullptr, "a")), -1);
  char buf[4] = "xyz";
  Q_strncpy(buf, nullptr, sizeof(buf));
  EXPECT_STREQ(buf, "");
}

} // namespace
