// The power and cosine approximations and the ulp comparison.
#include "mathlib/fastmath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(FastPow, ExactAtWholePowersOfTwo) {
  struct Case {
    float a, x, expected;
  };
  const Case cases[] = {{2, 3, 8}, {2, 0, 1}, {4, 2, 16}, {0.5f, 3, 0.125f}, {8, -1, 0.125f}, {1, 7, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(FastPow(c.a, c.x), c.expected) << c.a << "^" << c.x;
}

TEST(FastPow, SmallOrNegativeBaseGivesZero) {
  for (float a : {0.0f, -2.0f, 1.1920929e-7f, -kInf})
    EXPECT_EQ(FastPow(a, 2.0f), 0.0f) << a;
  EXPECT_GT(FastPow(2.4e-7f, 1.0f), 0.0f);
}

TEST(FastPow, ApproximatesPowAcrossTheUsedRange) {
  for (float a = 0.05f; a < 20.0f; a *= 1.37f)
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
      const float expected = std::pow(a, x);
      // The log and exp estimates are each good to well under 1%; the
      // exponent magnifies the first.
      ASSERT_NEAR(FastPow(a, x), expected, expected * 0.02f) << a << "^" << x;
    }
  EXPECT_NEAR(FastPow10(1.0f), 10.0f, 0.05f);
  EXPECT_NEAR(FastPow10(-2.0f), 0.01f, 0.0001f);
  EXPECT_NEAR(FastPow10(0.5f), std::sqrt(10.0f), 0.02f);
}

TEST(FastPow, ResultsBeyondTheFloatRangeSaturate) {
  EXPECT_EQ(FastPow(2.0f, 200.0f), kInf);
  EXPECT_EQ(FastPow(2.0f, -200.0f), 0.0f);
  EXPECT_EQ(FastPow10(1e30f), kInf);
  EXPECT_EQ(FastPow10(-1e30f), 0.0f);
  EXPECT_TRUE(std::isnan(FastPow(2.0f, kNaN)));
}

TEST(FastCos, QuadrantEdgesAndKnownValues) {
  const float pi = 3.14159265f;
  EXPECT_NEAR(FastCos(0.0f), 0.99984f, 1e-5f);
  EXPECT_NEAR(FastCos(pi), -0.99984f, 1e-5f);
  EXPECT_NEAR(FastCos(1.0f), 0.5403023f, 1e-6f);
  EXPECT_NEAR(FastCos(pi / 2), 0.0f, 1e-6f);
}

TEST(FastCos, IsEvenAndCloseToCos) {
  for (float x = -20.0f; x <= 20.0f; x += 0.01f) {
    ASSERT_EQ(FastCos(-x), FastCos(x)) << x;
    ASSERT_NEAR(FastCos(x), std::cos(x), 2e-4f) << x;
  }
}

TEST(FastCos, HugeAndNonFiniteInputsAreSafe) {
  EXPECT_LE(std::fabs(FastCos(1e20f)), 1.0f);
  EXPECT_LE(std::fabs(FastCos(-3e38f)), 1.0f);
  EXPECT_TRUE(std::isnan(FastCos(kInf)));
  EXPECT_TRUE(std::isnan(FastCos(kNaN)));
}

TEST(AlmostEqual, Table) {
  const float next = std::nextafter(1.0f, 2.0f);
  const float nextNext = std::nextafter(next, 2.0f);
  struct Case {
    float a, b;
    int ulps;
    bool expected;
  };
  const Case cases[] = {
      {1.0f, next, 1, true},
      {1.0f, nextNext, 1, false},
      {1.0f, nextNext, 2, true},
      {-1.0f, -next, 1, true},
      {-1.0f, -nextNext, 1, false},
      {0.0f, -0.0f, 0, true},
      {1.0f, 1.0f, 0, true},
      {kNaN, kNaN, 10, false},
      {kNaN, 1.0f, 1 << 30, false},
      {1.0f, -1.0f, 0x7FFFFFFF, false},
      {1e-45f, -1e-45f, 0x7FFFFFFF, false},
      {kInf, kInf, 0, true},
      {kInf, std::numeric_limits<float>::max(), 1 << 30, false},
      {-kInf, kInf, 0x7FFFFFFF, false},
      {std::numeric_limits<float>::max(), 0.0f, 0x7FFFFFFF, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(AlmostEqual(c.a, c.b, c.ulps), c.expected) << c.a << " vs " << c.b << " within " << c.ulps;
}

} // namespace
