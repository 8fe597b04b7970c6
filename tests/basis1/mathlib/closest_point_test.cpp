// Closest points on lines, segments and boxes.
#include "math_test_util.h"
#include "mathlib/closest_point.h"

namespace {

const Vector kA(1, 1, 0), kB(5, 1, 0);

TEST(ClosestPoint, LineAndSegment) {
  const struct {
    Vector p;
    float lineT, segmentT;
    Vector onSegment;
    float segmentDist;
  } cases[] = {
      {{3, 4, 0}, 0.5f, 0.5f, {3, 1, 0}, 3},
      {{-3, 1, 3}, -1.0f, 0.0f, {1, 1, 0}, 5},
      {{9, 4, 0}, 2.0f, 1.0f, {5, 1, 0}, 5},
      {{5, 1, 0}, 1.0f, 1.0f, {5, 1, 0}, 0},
  };
  for (const auto &c : cases) {
    Vector onLine, onSegment;
    float lineT = -9, segmentT = -9;
    ClosestPointOnLine(c.p, kA, kB, onLine, &lineT);
    EXPECT_FLOAT_EQ(lineT, c.lineT);
    EXPECT_TRUE(VecNear(onLine, kA + (kB - kA) * c.lineT, 1e-6f));
    ClosestPointOnSegment(c.p, kA, kB, onSegment, &segmentT);
    EXPECT_FLOAT_EQ(segmentT, c.segmentT);
    EXPECT_TRUE(VecNear(onSegment, c.onSegment, 1e-6f));

    float t = -9;
    EXPECT_FLOAT_EQ(DistanceToSegment(c.p, kA, kB, &t), c.segmentDist);
    EXPECT_FLOAT_EQ(t, c.segmentT);
    EXPECT_FLOAT_EQ(DistanceSqrToSegment(c.p, kA, kB), c.segmentDist * c.segmentDist);
    EXPECT_NEAR(DistanceToLine(c.p, kA, kB), (c.p - onLine).Length(), 1e-6f);
  }
}

TEST(ClosestPoint, DegenerateLineIsPointA) {
  const Vector a(2, 2, 2), b(2.001f, 2, 2);
  Vector out;
  float t = -9;
  ClosestPointOnLine(Vector(10, 2, 2), a, b, out, &t);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(out, a);
  EXPECT_FLOAT_EQ(DistanceToSegment(Vector(2, 5, 6), a, b), 5.0f);
}

TEST(ClosestPoint, TwoDimensionalLine) {
  float t;
  EXPECT_FLOAT_EQ(DistanceToLine(Vector2D(3, 4), Vector2D(0, 0), Vector2D(1, 0), &t), 4.0f);
  EXPECT_FLOAT_EQ(t, 3.0f);
  EXPECT_FLOAT_EQ(DistanceToLine(Vector2D(3, 4), Vector2D(1, 1), Vector2D(1, 1), &t), 3.6055513f);
  EXPECT_EQ(t, 0.0f);
}

TEST(ClosestPoint, InBox) {
  const Vector mins(-1, -2, -3), maxs(1, 2, 3);
  Vector out;
  ClosestPointInBox(mins, maxs, Vector(0.5f, 9, -9), out);
  EXPECT_EQ(out, Vector(0.5f, 2, -3));
  ClosestPointInBox(mins, maxs, Vector(0, 0, 0), out);
  EXPECT_EQ(out, Vector(0, 0, 0));
}

TEST(ClosestPoint, FourPointsMatchSingle) {
  const Vector points[4] = {{3, 4, 0}, {-3, 1, 3}, {9, 4, 0}, {2, -7, 1}};
  const FourVectors four(points[0], points[1], points[2], points[3]);
  FourVectors onLine, onSegment;
  __m128 lineT, segmentT;
  ClosestPointOnLine(four, kA, kB, onLine, &lineT);
  ClosestPointOnSegment(four, kA, kB, onSegment, &segmentT);
  alignas(16) float lineTs[4], segmentTs[4];
  _mm_store_ps(lineTs, lineT);
  _mm_store_ps(segmentTs, segmentT);
  for (int i = 0; i < 4; ++i) {
    Vector expect;
    float t;
    ClosestPointOnLine(points[i], kA, kB, expect, &t);
    EXPECT_TRUE(VecNear(onLine.Get(i), expect, 1e-6f)) << i;
    EXPECT_FLOAT_EQ(lineTs[i], t);
    ClosestPointOnSegment(points[i], kA, kB, expect, &t);
    EXPECT_TRUE(VecNear(onSegment.Get(i), expect, 1e-6f)) << i;
    EXPECT_FLOAT_EQ(segmentTs[i], t);
  }

  // A degenerate line puts every lane at A.
  ClosestPointOnSegment(four, kA, kA, onSegment);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(onSegment.Get(i), kA);
}

} // namespace
