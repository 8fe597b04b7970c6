// Perlin's improved noise.
#include "mathlib/noise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ImprovedPerlinNoise, MatchesTheReferenceValue) {
  // The value the published reference gives for (3.14, 42, 7), with 3.14
  // rounded to a float.
  EXPECT_NEAR(ImprovedPerlinNoise(Vector(3.14f, 42.0f, 7.0f)), 0.136920f, 1e-6f);
}

TEST(ImprovedPerlinNoise, ZeroAtIntegerPoints) {
  for (int x = -300; x <= 300; x += 37)
    for (int y = -5; y <= 5; ++y)
      for (int z : {-1000000, -1, 0, 1, 255, 256, 257}) {
        ASSERT_EQ(ImprovedPerlinNoise(Vector(float(x), float(y), float(z))), 0.0f)
            << x << ", " << y << ", " << z;
      }
}

TEST(ImprovedPerlinNoise, ContinuousAcrossCellBordersAndBounded) {
  const float step = 1.0f / 1024.0f;
  float previous = ImprovedPerlinNoise(Vector(-3.0f, 0.3f, 0.7f));
  for (float x = -3.0f + step; x <= 3.0f; x += step) {
    const float value = ImprovedPerlinNoise(Vector(x, 0.3f, 0.7f));
    ASSERT_LT(std::fabs(value - previous), 0.01f) << x;
    ASSERT_LE(std::fabs(value), 1.1f) << x;
    previous = value;
  }
  // The same point always gives the same value, and the lattice repeats
  // every 256 cells.
  EXPECT_EQ(ImprovedPerlinNoise(Vector(0.5f, 1.25f, 2.75f)), ImprovedPerlinNoise(Vector(0.5f, 1.25f, 2.75f)));
  EXPECT_FLOAT_EQ(ImprovedPerlinNoise(Vector(0.5f, 1.25f, 2.75f)),
                  ImprovedPerlinNoise(Vector(256.5f, -254.75f, 2.75f)));
  EXPECT_NE(ImprovedPerlinNoise(Vector(0.5f, 1.25f, 2.75f)), 0.0f);
}

TEST(ImprovedPerlinNoise, HugeAndNonFiniteCoordinatesAreSafe) {
  EXPECT_EQ(ImprovedPerlinNoise(Vector(3e38f, -3e38f, 1e20f)), 0.0f); // integers at that size
  EXPECT_TRUE(std::isnan(ImprovedPerlinNoise(Vector(std::numeric_limits<float>::infinity(), 0, 0))));
  EXPECT_TRUE(std::isnan(ImprovedPerlinNoise(Vector(0, std::numeric_limits<float>::quiet_NaN(), 0))));
}

} // namespace
