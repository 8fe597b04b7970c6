// Index patterns for lines, loops, fans and quads.
#include "basis1/indexpatterns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Indices = std::vector<unsigned short>;
using Generator = void (*)(unsigned short *, int, int);

TEST(IndexPatternsTest, PatternsMatchTheirTables) {
  struct Case {
    const char *what;
    Generator generate;
    int count, first;
    Indices expected;
  } const cases[] = {
      {"quad", GenerateQuadIndexBuffer, 12, 10, {10, 11, 12, 10, 12, 13, 14, 15, 16, 14, 16, 17}},
      {"quad, partial quad ignored", GenerateQuadIndexBuffer, 8, 0, {0, 1, 2, 0, 2, 3, 0xEEEE, 0xEEEE}},
      {"polygon fan", GeneratePolygonIndexBuffer, 9, 5, {5, 6, 7, 5, 7, 8, 5, 8, 9}},
      {"line strip", GenerateLineStripIndexBuffer, 6, 3, {3, 4, 4, 5, 5, 6}},
      {"line loop", GenerateLineLoopIndexBuffer, 6, 0, {2, 0, 0, 1, 1, 2}},
      {"line loop of one vertex", GenerateLineLoopIndexBuffer, 2, 4, {4, 4}},
      {"line loop, odd count", GenerateLineLoopIndexBuffer, 5, 0, {1, 0, 0, 1, 0xEEEE}},
      {"16-bit wrap", GenerateLineStripIndexBuffer, 2, 0xFFFF, {0xFFFF, 0}},
  };
  for (const Case &c : cases) {
    Indices out(c.expected.size(), 0xEEEE);
    c.generate(out.data(), c.count, c.first);
    EXPECT_EQ(out, c.expected) << c.what;
    c.generate(nullptr, c.count, c.first); // writes nothing
  }
}

TEST(IndexPatternsTest, SequentialCountsUpAndReturnsTheCount) {
  Indices out(4);
  EXPECT_EQ(GenerateSequentialIndexBuffer(out.data(), 4, 7), 4);
  EXPECT_EQ(out, (Indices{7, 8, 9, 10}));
  EXPECT_EQ(GenerateSequentialIndexBuffer(nullptr, 4, 7), 4);
}

} // namespace
