// Quadratic roots and the monotonic quadratic fit.
#include "mathlib/solve.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(SolveQuadratic, Cases) {
  const struct {
    float a, b, c;
    bool ok;
    float r1, r2;
  } cases[] = {
      {1, 0, -4, true, 2, -2}, {1, -3, 2, true, 2, 1}, {-1, 0, 4, true, -2, 2}, {1, 0, 4, false, 0, 0},
      {0, 2, -6, true, 3, 3},  {0, 0, 1, false, 0, 0}, {0, 0, 0, true, 0, 0},   {1, 2, 1, true, -1, -1},
  };
  for (const auto &c : cases) {
    float r1 = 99, r2 = 99;
    EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, r1, r2), c.ok) << c.a << " " << c.b << " " << c.c;
    if (c.ok) {
      EXPECT_FLOAT_EQ(r1, c.r1);
      EXPECT_FLOAT_EQ(r2, c.r2);
    }
  }
}

float Eval(float a, float b, float c, float x) { return a * x * x + b * x + c; }

TEST(FitMonotonicQuadratic, ExactFitWhenAlreadyMonotonicOrNotMonotonic) {
  float a, b, c;
  // Rising with a positive slope at x = 1: the plain parabola.
  ASSERT_TRUE(FitMonotonicQuadratic(0, 0, 0.5f, 0.25f, 1, 1, a, b, c));
  EXPECT_NEAR(a, 1.0f, 1e-5f);
  EXPECT_NEAR(b, 0.0f, 1e-5f);
  EXPECT_NEAR(c, 0.0f, 1e-5f);
  // Points in any order.
  ASSERT_TRUE(FitMonotonicQuadratic(1, 1, 0, 0, 0.5f, 0.25f, a, b, c));
  EXPECT_NEAR(a, 1.0f, 1e-5f);
  // Not monotonic: an exact fit through all three, whatever the slope.
  ASSERT_TRUE(FitMonotonicQuadratic(0, 0, 0.5f, 1, 1, 0, a, b, c));
  EXPECT_NEAR(Eval(a, b, c, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(Eval(a, b, c, 0.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(Eval(a, b, c, 1), 0.0f, 1e-5f);
}

TEST(FitMonotonicQuadratic, PullsMiddlePointUntilSlopeAgrees) {
  float a, b, c;
  // Rising steeply then flat: the exact fit turns down before x = 1, so the
  // middle point is pulled towards the line until it no longer does.
  ASSERT_TRUE(FitMonotonicQuadratic(0, 0, 0.2f, 0.9f, 1, 1, a, b, c));
  EXPECT_GE(2 * a + b, 0.0f);
  EXPECT_NEAR(Eval(a, b, c, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(Eval(a, b, c, 1), 1.0f, 1e-5f);
  EXPECT_LT(Eval(a, b, c, 0.2f), 0.9f);
  // Falling: mirror image.
  ASSERT_TRUE(FitMonotonicQuadratic(0, 1, 0.2f, 0.1f, 1, 0, a, b, c));
  EXPECT_LE(2 * a + b, 0.0f);
  EXPECT_NEAR(Eval(a, b, c, 1), 0.0f, 1e-5f);
}

TEST(FitMonotonicQuadratic, RepeatedXFails) {
  float a = 7, b = 7, c = 7;
  EXPECT_FALSE(FitMonotonicQuadratic(0, 0, 0, 1, 1, 2, a, b, c));
  EXPECT_FALSE(FitMonotonicQuadratic(2, 0, 1, 1, 2, 2, a, b, c));
}

} // namespace
