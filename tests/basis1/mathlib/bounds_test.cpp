// Axis-aligned box helpers.
#include "mathlib/bounds.h"

#include "math_test_util.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace {

TEST(Bounds, ClearThenAddGivesTheEnclosingBox) {
  Vector mins, maxs;
  ClearBounds(mins, maxs);
  EXPECT_EQ(mins, Vector(FLT_MAX, FLT_MAX, FLT_MAX));
  EXPECT_EQ(maxs, Vector(-FLT_MAX, -FLT_MAX, -FLT_MAX));

  AddPointToBounds(Vector(1, -2, 3), mins, maxs);
  EXPECT_EQ(mins, Vector(1, -2, 3));
  EXPECT_EQ(maxs, Vector(1, -2, 3));
  AddPointToBounds(Vector(-1, 5, 3), mins, maxs);
  AddPointToBounds(Vector(0, 0, -7), mins, maxs);
  EXPECT_EQ(mins, Vector(-1, -2, -7));
  EXPECT_EQ(maxs, Vector(1, 5, 3));
}

TEST(Bounds, TransformAABB) {
  const Vector mins(-1, -2, -3), maxs(3, 2, 1);
  matrix3x4_t m;
  Vector outMins, outMaxs;

  MatrixSetIdentity(m);
  TransformAABB(m, mins, maxs, outMins, outMaxs);
  EXPECT_EQ(outMins, mins);
  EXPECT_EQ(outMaxs, maxs);

  // A 90-degree yaw swaps the x and y extents (x becomes y, y becomes -x).
  AnglesAndOriginToMatrix(QAngle(0, 90, 0), Vector(10, 20, 30), m);
  TransformAABB(m, mins, maxs, outMins, outMaxs);
  EXPECT_TRUE(VecNear(outMins, Vector(8, 19, 27), 1e-5f));
  EXPECT_TRUE(VecNear(outMaxs, Vector(12, 23, 31), 1e-5f));

  // A 45-degree yaw grows the box to hold the rotated corners; the outputs
  // may be the inputs.
  AnglesToMatrix(QAngle(0, 45, 0), m);
  Vector a(-1, -1, -1), b(1, 1, 1);
  TransformAABB(m, a, b, a, b);
  const float r = std::sqrt(2.0f);
  EXPECT_TRUE(VecNear(a, Vector(-r, -r, -1), 1e-5f));
  EXPECT_TRUE(VecNear(b, Vector(r, r, 1), 1e-5f));
}

TEST(Bounds, BoxPointDistanceSqr) {
  const Vector mins(0, 0, 0), maxs(2, 4, 6);
  struct Case {
    Vector point;
    float expected;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0},    {{0, 4, 6}, 0}, {{-3, 2, 3}, 9},   {{5, 2, 3}, 9},
      {{-3, -4, 3}, 25}, {{3, 5, 7}, 3}, {{-1, -1, -1}, 3}, {{1, 2, 106}, 10000},
  };
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(BoxPointDistanceSqr(mins, maxs, c.point), c.expected)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

} // namespace
