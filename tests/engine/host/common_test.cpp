// The engine's tokenizer, line reader and small helpers.
#include "host/common.h"

#include "mstdlib/random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const char *text) {
  std::vector<std::string> out;
  for (const char *p = COM_Parse(text); p; p = COM_Parse(p))
    out.emplace_back(COM_GetToken());
  return out;
}

std::vector<std::string> Lines(const char *text) {
  std::vector<std::string> out;
  for (const char *p = text; p;) {
    p = COM_TakeLine(p);
    if (*COM_GetToken())
      out.emplace_back(COM_GetToken());
  }
  return out;
}

TEST(CommonTest, ParseTakesWordsQuotesAndBreakCharacters) {
  struct Case {
    const char *text;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"  map \"my level\" // comment", {"map", "my level"}},
      {"a:b", {"a", ":", "b"}},
      {"{x}", {"{", "x", "}"}},
      {"\"\" x", {"", "x"}},
      {"a/b \"//not\"", {"a/b", "//not"}},
      {"w\"q\"", {"w\"q\""}},
      {"\xc3\xa9\xff z", {"\xc3\xa9\xff", "z"}},
      {"\"open end", {"open end"}},
      {"   ", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
  EXPECT_EQ(COM_Parse(nullptr), nullptr);
  // A token longer than the buffer is cut, and the rest of it consumed.
  const std::string longWord(3000, 'w');
  EXPECT_EQ(Tokens((longWord + " next").c_str()), (std::vector<std::string>{std::string(1023, 'w'), "next"}));
}

TEST(CommonTest, TakeLineSkipsEmptyLinesAndCutsLongOnes) {
  EXPECT_EQ(Lines("bind a x\r\n\r\n\tsay hi"), (std::vector<std::string>{"bind a x", "\tsay hi"}));
  EXPECT_EQ(Lines("abc\xe9" "def"), (std::vector<std::string>{"abc", "def"}));
  const std::string line(1500, 'x');
  EXPECT_EQ(Lines(line.c_str()), (std::vector<std::string>{std::string(1023, 'x'), std::string(477, 'x')}));
  EXPECT_FALSE(COM_LineHasMoreText(" \t\r\nx"));
  EXPECT_TRUE(COM_LineHasMoreText(" \ty"));
}

TEST(CommonTest, ParsersSurviveAnyBytes) {
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = RandomInt(0, 2500);
    for (int i = 0; i < n; ++i)
      text += char(RandomInt(1, 255));
    int guard = 0;
    for (const char *p = COM_Parse(text.c_str()); p && guard < 10000; p = COM_Parse(p), ++guard)
      ASSERT_LE(p, text.c_str() + text.size());
    guard = 0;
    for (const char *p = text.c_str(); p && guard < 10000; ++guard) {
      p = COM_TakeLine(p);
      ASSERT_TRUE(!p || p <= text.c_str() + text.size());
    }
  }
}

TEST(CommonTest, SmallHelpers) {
  EXPECT_STREQ(COM_FormatSeconds(0), "00:00");
  EXPECT_STREQ(COM_FormatSeconds(59), "00:59");
  EXPECT_STREQ(COM_FormatSeconds(60), "01:00");
  EXPECT_STREQ(COM_FormatSeconds(3600), " 1:00:00");
  EXPECT_STREQ(COM_FormatSeconds(3725), " 1:02:05");

  const char *first = va("%d", 1);
  for (int i = 2; i <= 8; ++i)
    EXPECT_NE(va("%d", i), first);
  EXPECT_EQ(va("%d", 9), first);

  struct Case {
    const char *path;
    bool valid;
  };
  const Case paths[] = {{"", false},       {"a\\\\b", false}, {"c:x", false},
                        {"../x", false},   {"cfg/x.cfg", true}, {"cfg\\x\\y.cfg", true}};
  for (const Case &c : paths)
    EXPECT_EQ(COM_IsValidPath(c.path), c.valid) << c.path;
  EXPECT_FALSE(COM_IsValidPath(nullptr));
}

TEST(CommonTest, GameDirectoryCheck) {
  COM_SetGameDir("/games/root/ferrule2_sixense");
  EXPECT_TRUE(COM_CheckGameDirectory("FERRULE2"));
  EXPECT_TRUE(COM_CheckGameDirectory(""));
  COM_SetGameDir("/games/root/gv2");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(COM_CheckGameDirectory("ferrule2"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "COM_CheckGameDirectory: game directories don't match (gv2 / ferrule2)\n");
  EXPECT_TRUE(COM_CheckGameDirectory("GV2"));
}

} // namespace
