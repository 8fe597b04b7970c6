// Resampling: shrinking averages the covered pixels, the same size copies,
// growing blends across pixel edges, and bad sizes fail without writing.
#include "video/image_resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageResample, RGBA8888Sizes) {
  // A 4x2 source, one channel varying per column, the rest per row.
  std::vector<uint8_t> src;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      src.insert(src.end(), {uint8_t(x * 60), uint8_t(y * 100), 7, uint8_t(200 + 4 * x)});
  struct Case {
    int w, h;
    std::vector<uint8_t> expected;
  } cases[] = {
      {4, 2, src},
      {2, 1, {30, 50, 7, 202, 150, 50, 7, 210}}, // 2x2 boxes
      {1, 1, {90, 50, 7, 206}},
      {3, 1, {15, 50, 7, 201, 90, 50, 7, 206, 165, 50, 7, 211}}, // thirds overlap two columns
      {8, 1, {0, 50, 7, 200, 0, 50, 7, 200, 60, 50, 7, 204, 60, 50, 7, 204,
              120, 50, 7, 208, 120, 50, 7, 208, 180, 50, 7, 212, 180, 50, 7, 212}},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> out(size_t(c.w) * c.h * 4, 0xEE);
    ASSERT_TRUE(ResampleRGBA8888(src.data(), 4, 2, out.data(), c.w, c.h)) << c.w << "x" << c.h;
    EXPECT_EQ(out, c.expected) << c.w << "x" << c.h;
  }
}

TEST(ImageResample, FloatKeepsRangeAndBlends) {
  // Values beyond 1 survive (HDR), and halving averages pairs exactly.
  const float src[] = {0.0f, 10.0f, -1.0f, 4.0f, 20.0f, 3.0f, // row 0
                       2.0f, 30.0f, 0.0f, 6.0f, 40.0f, 1.0f}; // row 1
  float out[3] = {};
  ASSERT_TRUE(ResampleRGB323232F(src, 2, 2, out, 1, 1));
  EXPECT_FLOAT_EQ(out[0], 3.0f);
  EXPECT_FLOAT_EQ(out[1], 25.0f);
  EXPECT_FLOAT_EQ(out[2], 0.75f);
}

TEST(ImageResample, BadSizesFailAndLeaveTheDestination) {
  const uint8_t src[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const int cases[][4] = {{0, 2, 2, 2},  {2, 0, 2, 2}, {2, 2, 0, 1},  {2, 2, 1, -1},
                          {-2, 2, 1, 1}, {2, 2, kMaxResampleSide + 1, 1}};
  for (const auto &c : cases) {
    uint8_t out[16] = {};
    EXPECT_FALSE(ResampleRGBA8888(src, c[0], c[1], out, c[2], c[3])) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_EQ(out[0], 0);
  }
  uint8_t out[4];
  EXPECT_FALSE(ResampleRGBA8888(nullptr, 1, 1, out, 1, 1));
  EXPECT_FALSE(ResampleRGBA8888(src, 1, 1, nullptr, 1, 1));
}

} // namespace
