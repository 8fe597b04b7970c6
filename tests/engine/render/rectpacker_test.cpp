#include "render/rectpacker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(RectPacker, EmptyPageHasHeightOne) {
  auto packer = std::make_unique<CRectPacker>();
  EXPECT_TRUE(packer->Reset(7, 100, 64));
  int w = 0, h = 0;
  packer->GetMinimumDimensions(&w, &h);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(packer->GetAreaUsed(), 0);
  EXPECT_EQ(packer->GetUserValue(), 7);
}

TEST(RectPacker, FillsLowestWindowLeftmostFirst) {
  auto packer = std::make_unique<CRectPacker>();
  packer->Reset(0, 8, 64);
  struct Case {
    int w, h, x, y;
  } cases[] = {
      {4, 3, 0, 0}, // empty page: the leftmost window
      {4, 5, 4, 0}, // the right half is still empty
      {2, 1, 0, 3}, // lowest window is the left half; ties go left
      {4, 1, 0, 4}, // spans the 4-row column pair and one of the 3-row ones: lowest is columns 0..3
  };
  for (const Case &c : cases) {
    int x = -1, y = -1;
    ASSERT_TRUE(packer->AddRect(c.w, c.h, &x, &y)) << c.w << "x" << c.h;
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
  }
  EXPECT_EQ(packer->GetAreaUsed(), 12 + 20 + 2 + 4);
  int w = 0, h = 0;
  packer->GetMinimumDimensions(&w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8); // highest top is 5
}

TEST(RectPacker, TooTallWritesCornerAndRefusesLargerAtOnce) {
  auto packer = std::make_unique<CRectPacker>();
  packer->Reset(0, 16, 16);
  int x = -1, y = -1;
  ASSERT_TRUE(packer->AddRect(16, 10, &x, &y));
  // The window is found (corner written) but leaves no room below the page's
  // last two rows.
  x = y = -1;
  EXPECT_FALSE(packer->AddRect(4, 5, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 10);
  // At least as large in both extents: refused before any search.
  x = y = -1;
  EXPECT_FALSE(packer->AddRect(5, 5, &x, &y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // Smaller in one extent is tried again and fits.
  EXPECT_TRUE(packer->AddRect(8, 4, &x, &y));
  EXPECT_EQ(y, 10);
}

TEST(RectPacker, TooWideAndEmptySizes) {
  auto packer = std::make_unique<CRectPacker>();
  packer->Reset(0, 8, 32);
  int x = -1, y = -1;
  EXPECT_FALSE(packer->AddRect(9, 1, &x, &y));
  EXPECT_EQ(x, -1);
  // Empty sizes place nothing and do not poison later requests.
  EXPECT_FALSE(packer->AddRect(0, 4, &x, &y));
  EXPECT_FALSE(packer->AddRect(3, -1, &x, &y));
  EXPECT_TRUE(packer->AddRect(8, 1, &x, &y));
  EXPECT_EQ(packer->GetAreaUsed(), 8);
}

// The atlas builder's use: a 1024 page filled with many surfaces; nothing
// placed may overlap or leave the page.
TEST(RectPacker, AtlasPlacementsNeverOverlap) {
  auto packer = std::make_unique<CRectPacker>();
  packer->Reset(0, 1024, 1024);
  std::vector<unsigned char> used(1024 * 1024, 0);
  unsigned seed = 12345;
  int placed = 0, refused = 0, area = 0;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    int w = 1 + static_cast<int>((seed >> 16) % 64);
    int h = 1 + static_cast<int>((seed >> 8) % 64);
    int x = 0, y = 0;
    if (!packer->AddRect(w, h, &x, &y)) {
      ++refused;
      continue;
    }
    ++placed;
    area += w * h;
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_LE(x + w, 1024);
    ASSERT_LT(y + h, 1024);
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) {
        ASSERT_EQ(used[row * 1024 + col], 0) << "overlap at " << col << "," << row;
        used[row * 1024 + col] = 1;
      }
  }
  EXPECT_GT(placed, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(packer->GetAreaUsed(), area);
  int w = 0, h = 0;
  packer->GetMinimumDimensions(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 1024);
}

} // namespace
