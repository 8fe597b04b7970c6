// Split strings, the byte ring and character sets.
#include "basis1/characterset.h"
#include "basis1/circularbuffer.h"
#include "basis1/splitstring.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Pieces(const CSplitString &split) {
  std::vector<std::string> out;
  for (int i = 0; i < split.Count(); ++i)
    out.emplace_back(split[i]);
  return out;
}

TEST(SplitStringTest, PiecesBetweenSeparators) {
  struct Case {
    const char *text, *sep;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,b,,c,", ",", {"a", "b", "c"}},
      {"keyAkeyBkey", "key", {"A", "B"}},
      {"1X2x3", "x", {"1", "2", "3"}},
      {",,,", ",", {}},
      {"", ",", {}},
      {"whole", ",", {"whole"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Pieces(CSplitString(c.text, c.sep)), c.pieces) << c.text;
}

TEST(SplitStringTest, EarliestSeparatorWinsThenListOrder) {
  const char *seps[] = {"ab", "a", ";"};
  EXPECT_EQ(Pieces(CSplitString("1;2ab3a4", seps, 3)), (std::vector<std::string>{"1", "2", "3", "4"}));
  const char *empty[] = {"", ","};
  EXPECT_EQ(Pieces(CSplitString("x,y", empty, 2)), (std::vector<std::string>{"x", "y"}));
}

struct Ring {
  explicit Ring(int n) : p(AllocateCircularBuffer(n)) {}
  ~Ring() { FreeCircularBuffer(p); }
  CCircularBuffer *operator->() { return p; }
  CCircularBuffer *p;
};

TEST(CircularBufferTest, ReadsWhatWasWrittenAndKeepsTheNewestOnOverflow) {
  Ring ring(4);
  char out[8] = {};
  EXPECT_EQ(ring->Write("abc", 3), 3);
  EXPECT_EQ(ring->Read(out, 2), 2);
  EXPECT_EQ(std::string(out, 2), "ab");
  EXPECT_EQ(ring->GetReadAvailable(), 1);
  // Wraps around the end.
  ring->Write("def", 3);
  EXPECT_EQ(ring->Peek(out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "cdef");
  EXPECT_EQ(ring->Read(out, 8), 4);
  EXPECT_EQ(ring->Read(out, 8), 0);

  ring->Write("123456", 6);
  EXPECT_EQ(ring->Read(out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "3456");

  ring->Write("xy", 2);
  ring->Write("z12345678", 9); // more than the capacity from a non-zero position
  EXPECT_EQ(ring->Read(out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "5678");
  ring->Write("pq", 2);
  ring->Write("rst", 3); // one byte short: the oldest is dropped
  EXPECT_EQ(ring->Read(out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "qrst");
}

TEST(CharacterSetTest, MarksExactlyItsCharacters) {
  characterset_t set;
  CharacterSetBuild(&set, "xyz\xe9");
  int count = 0;
  for (int c = 0; c < 256; ++c)
    count += IN_CHARACTERSET(set, char(c)) ? 1 : 0;
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(IN_CHARACTERSET(set, 'y'));
  EXPECT_TRUE(IN_CHARACTERSET(set, '\xe9'));
  EXPECT_FALSE(IN_CHARACTERSET(set, 'a'));
}

} // namespace
