// Point, box, sphere, cone, plane and ray tests.
#include "mathlib/collisionutils.h"

#include <gtest/gtest.h>

namespace {

const Vector kMins(-1, -1, -1), kMaxs(1, 1, 1);

TEST(CollisionUtils, PointsAndBoxesIncludeTheirBounds) {
  EXPECT_TRUE(IsPointInBox(Vector(1, -1, 0), kMins, kMaxs));
  EXPECT_FALSE(IsPointInBox(Vector(1.001f, 0, 0), kMins, kMaxs));
  // Sharing a face is intersecting; a gap is not.
  EXPECT_TRUE(IsBoxIntersectingBox(kMins, kMaxs, Vector(1, -5, -5), Vector(3, 5, 5)));
  EXPECT_FALSE(IsBoxIntersectingBox(kMins, kMaxs, Vector(1.01f, -5, -5), Vector(3, 5, 5)));
}

TEST(CollisionUtils, SpheresTouchingExactlyDoNotIntersect) {
  const struct {
    Vector centre;
    float radius;
    bool expected;
  } cases[] = {
      {Vector(3, 0, 0), 2.0f, false},                                 // exactly touching the +x face
      {Vector(3, 0, 0), 2.001f, true}, {Vector(0, 0, 0), 0.1f, true}, // inside
      {Vector(2, 2, 0), 1.41f, false},                                // off the edge, just short
      {Vector(2, 2, 0), 1.42f, true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsBoxIntersectingSphere(kMins, kMaxs, c.centre, c.radius), c.expected) << c.centre.x;
    EXPECT_EQ(IsBoxExtentsIntersectingSphere(Vector(0, 0, 0), kMaxs, c.centre, c.radius), c.expected);
    EXPECT_EQ(IsRectIntersectingCircle(Vector2D(-1, -1), Vector2D(1, 1), Vector2D(c.centre.x, c.centre.y),
                                       c.radius),
              c.expected);
  }
}

TEST(CollisionUtils, SphereAgainstCone) {
  // A 45-degree cone along +x from the origin.
  const float s = 0.70710678f, k = 0.70710678f;
  const Vector axis(1, 0, 0);
  EXPECT_TRUE(SphereTouchesCone(Vector(10, 0, 0), 1, Vector(0, 0, 0), axis, s, k));
  EXPECT_TRUE(SphereTouchesCone(Vector(10, 10.5f, 0), 1, Vector(0, 0, 0), axis, s, k)); // grazing the rim
  EXPECT_FALSE(SphereTouchesCone(Vector(10, 13, 0), 1, Vector(0, 0, 0), axis, s, k));
  EXPECT_FALSE(SphereTouchesCone(Vector(-10, 0, 0), 1, Vector(0, 0, 0), axis, s, k));  // behind the apex
  EXPECT_TRUE(SphereTouchesCone(Vector(-0.5f, 0, 0), 1, Vector(0, 0, 0), axis, s, k)); // holds the apex
}

TEST(CollisionUtils, SegmentOverlapWithZeroDeltaComponents) {
  const struct {
    Vector start, delta;
    bool expected;
  } cases[] = {
      {Vector(-5, 0, 0), Vector(10, 0, 0), true},     // straight through, zero y and z in the slab
      {Vector(-5, 2, 0), Vector(10, 0, 0), false},    // zero y outside the slab
      {Vector(-5, 1.02f, 0), Vector(10, 0, 0), true}, // within the tolerance
      {Vector(-5, 0, 0), Vector(3, 0, 0), false},     // stops short
      {Vector(0, 0, 0), Vector(0, 0, 0), true},       // a point inside
      {Vector(-5, -5, 0), Vector(10, 10, 0), true},   // diagonal through the centre
      {Vector(-5, -3, 0), Vector(3, 3, 0), false},    // diagonal passing the corner
  };
  for (const auto &c : cases) {
    EXPECT_EQ(BoxSegmentOverlap4(kMins, kMaxs, c.start, c.delta, 0.03125f), c.expected) << c.start.y;
    Ray_t ray;
    ray.Init(c.start, c.start + c.delta);
    EXPECT_EQ(BoxRayOverlap(kMins, kMaxs, ray, 0.03125f), c.expected);
    Vector inv;
    EXPECT_EQ(BoxSegmentOverlapInv4(kMins, kMaxs, c.start, c.delta, ray.ReciprocalDelta(inv), 0.03125f),
              c.expected);
  }
}

TEST(CollisionUtils, BoxRayOverlapGrowsByTheRaysExtents) {
  Ray_t ray;
  ray.Init(Vector(-5, 1.5f, 0), Vector(5, 1.5f, 0), Vector(-1, -1, -1), Vector(1, 1, 1));
  EXPECT_TRUE(BoxRayOverlap(kMins, kMaxs, ray, 0));
  EXPECT_TRUE(BoxRayOverlap4(kMins, kMaxs, ray, Vector(0, 0, 0)));
  ray.Init(Vector(0, 2.5f, 0), Vector(0, 2.5f, 0), Vector(-1, -1, -1), Vector(1, 1, 1));
  EXPECT_FALSE(BoxRayOverlap(kMins, kMaxs, ray, 0)); // stationary, a gap of 0.5
  EXPECT_TRUE(BoxRayOverlap4(kMins, kMaxs, ray, Vector(0, 0.5f, 0)));
}

TEST(CollisionUtils, PlaneFractionsAvoidDivisionByZero) {
  EXPECT_FLOAT_EQ(IntersectRayWithPlane(Vector(0, 0, 10), Vector(0, 0, -2), Vector(0, 0, 1), 4), 3.0f);
  EXPECT_EQ(IntersectRayWithPlane(Vector(0, 0, 10), Vector(1, 0, 0), Vector(0, 0, 1), 4), 0.0f);
  EXPECT_FLOAT_EQ(RayAxialPlaneFraction(Vector(0, 0, 0), Vector(0, 10, 0), 1, 1, 2.5f), 0.25f);
  EXPECT_FLOAT_EQ(RayAxialPlaneFraction(Vector(0, 0, 0), Vector(0, -10, 0), 1, -1, 2.5f), 0.25f);
  EXPECT_EQ(RayAxialPlaneFraction(Vector(0, 0, 0), Vector(5, 0, 0), 1, 1, 2.5f), 0.0f);
}

TEST(CollisionUtils, TraceRayAgainstBox) {
  trace_t tr;
  tr.Clear();
  // Entering the -x face half way.
  ASSERT_TRUE(TraceRayAgainstBox(Vector(-3, 0, 0), Vector(4, 0, 0), kMins, kMaxs, 0, tr));
  EXPECT_FALSE(tr.startSolid);
  EXPECT_FLOAT_EQ(tr.fraction, 0.5f);
  EXPECT_EQ(tr.endPos, Vector(-1, 0, 0));
  EXPECT_EQ(tr.plane.normal, Vector(-1, 0, 0));
  EXPECT_EQ(tr.plane.dist, 1.0f);
  EXPECT_EQ(tr.contents, CONTENTS_SOLID);
  // Starting inside and leaving at 0.75: start solid, start moved to the exit.
  float left = -1;
  tr.Clear();
  ASSERT_TRUE(TraceRayAgainstBox(Vector(0, 0, 0), Vector(0, 0, 4.0f / 3.0f), kMins, kMaxs, 0, tr, &left));
  EXPECT_TRUE(tr.startSolid);
  EXPECT_FALSE(tr.allSolid);
  EXPECT_EQ(tr.fraction, 0.0f);
  EXPECT_FLOAT_EQ(left, 0.75f);
  EXPECT_FLOAT_EQ(tr.startPos.z, 1.0f);
  EXPECT_EQ(tr.endPos, Vector(0, 0, 0));
  // Missing.
  EXPECT_FALSE(TraceRayAgainstBox(Vector(-3, 3, 0), Vector(6, 0, 0), kMins, kMaxs, 0, tr));
  EXPECT_EQ(tr.fraction, 1.0f);
}

TEST(CollisionUtils, BoxRayAgainstBoxReturnsPositionsInTheCallersFrame) {
  Ray_t ray; // a unit box whose origin is its bottom centre
  ray.Init(Vector(-5, 0, -0.5f), Vector(5, 0, -0.5f), Vector(-0.5f, -0.5f, 0), Vector(0.5f, 0.5f, 1));
  trace_t tr;
  tr.Clear();
  ASSERT_TRUE(TraceRayAgainstBox(ray, kMins, kMaxs, 0, tr));
  EXPECT_FLOAT_EQ(tr.fraction, 0.35f);
  EXPECT_FLOAT_EQ(tr.endPos.x, -1.5f);
  EXPECT_FLOAT_EQ(tr.endPos.z, -0.5f);
  EXPECT_FLOAT_EQ(tr.startPos.x, -5.0f);
}

TEST(CollisionUtils, ProjectionRangeAndTolerance) {
  float range[2];
  BoxProjectionRange(Vector(1, -2, 0), Vector(-1, -1, -1), Vector(2, 3, 4), range);
  EXPECT_EQ(range[0], -1.0f - 6.0f);
  EXPECT_EQ(range[1], 2.0f + 2.0f);

  Ray_t line;
  for (float len : {0.0f, 1.0f, 1000.0f}) {
    line.Init(Vector(0, 0, 0), Vector(len, 0, 0));
    EXPECT_EQ(RayBoxTolerance(line), 0.001f);
  }
  Ray_t box;
  box.Init(Vector(0, 0, 0), Vector(10, 0, 0), Vector(-2, -2, -2), Vector(2, 2, 2));
  EXPECT_FLOAT_EQ(RayBoxTolerance(box), 20.0f / 100.0f + 0.001f);
  box.Init(Vector(0, 0, 0), Vector(0.5f, 0, 0), Vector(-2, -2, -2), Vector(2, 2, 2));
  EXPECT_FLOAT_EQ(RayBoxTolerance(box), 1.0f + 0.001f); // short sweeps divide by 1
}

} // namespace
