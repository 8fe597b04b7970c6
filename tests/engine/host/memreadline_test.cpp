#include "host/memreadline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads every line of text with a destination of bufSize bytes.
std::vector<std::string> ReadAll(const std::string &text, int bufSize) {
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(bufSize > 0 ? bufSize : 1));
  int pos = 0;
  while (MemReadLine(text.data(), static_cast<int>(text.size()), &pos, buf.data(), bufSize))
    lines.emplace_back(buf.data());
  return lines;
}

struct Case {
  const char *text;
  int bufSize;
  std::vector<std::string> lines;
};

TEST(MemReadLine, TableOfLines) {
  const Case cases[] = {
      {"a\nbc\n", 512, {"a\n", "bc\n"}},
      {"a\r\nb", 512, {"a\r\n", "b"}},       // '\r' copied, last line without '\n'
      {"abcdef\nx", 4, {"abc", "def", "\n", "x"}}, // long line in pieces
      {"\n\n", 2, {"\n", "\n"}},
      {"ab", 2, {"a", "b"}},
      {"", 512, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ReadAll(c.text, c.bufSize), c.lines) << c.text << " / " << c.bufSize;
}

TEST(MemReadLine, RefusesBadArguments) {
  const char text[] = "line\n";
  char buf[8] = "keep";
  int pos = 0;
  EXPECT_EQ(MemReadLine(text, 5, &pos, buf, 1), nullptr); // under two bytes
  EXPECT_EQ(MemReadLine(text, 5, &pos, buf, 0), nullptr);
  EXPECT_EQ(MemReadLine(nullptr, 5, &pos, buf, 8), nullptr);
  EXPECT_EQ(MemReadLine(text, 5, &pos, nullptr, 8), nullptr);
  pos = 5;
  EXPECT_EQ(MemReadLine(text, 5, &pos, buf, 8), nullptr);
  pos = -1;
  EXPECT_EQ(MemReadLine(text, 5, &pos, buf, 8), nullptr);
  EXPECT_STREQ(buf, "keep");
}

} // namespace
