// Box-against-plane classification, polygon clipping, squares on planes and
// triangle measures.
#include "mathlib/polygon.h"
#include "mathlib/vplane.h"

#include "math_test_util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

CollisionPlane MakePlane(const Vector &normal, float dist, int type) {
  CollisionPlane p{};
  p.normal = normal;
  p.dist = dist;
  p.type = uint8(type);
  p.signbits = uint8(PlaneSignBits(normal));
  return p;
}

TEST(BoxOnPlaneSide, Table) {
  const Vector mins(0, 0, 0), maxs(1, 1, 1);
  const float h = std::sqrt(0.5f);
  struct Case {
    CollisionPlane plane;
    int expected;
  };
  const Case cases[] = {
      {MakePlane({1, 0, 0}, 0.5f, PLANE_X), 3},
      {MakePlane({1, 0, 0}, 2, PLANE_X), 2},
      {MakePlane({1, 0, 0}, 0, PLANE_X), 1},
      {MakePlane({1, 0, 0}, 1, PLANE_X), 2},
      {MakePlane({0, 1, 0}, -1, PLANE_Y), 1},
      {MakePlane({0, 0, 1}, 0.25f, PLANE_Z), 3},
      // Any other plane through its sign bits.
      {MakePlane({h, h, 0}, 0.5f, PLANE_ANY), 3},
      {MakePlane({h, h, 0}, 2, PLANE_ANY), 2},
      {MakePlane({h, h, 0}, 0, PLANE_ANY), 1},
      {MakePlane({-h, h, 0}, 0, PLANE_ANY), 3},
      {MakePlane({-h, -h, 0}, 0, PLANE_ANY), 3}, // touching at the corner counts as in front
      {MakePlane({-h, -h, 0}, 0.5f, PLANE_ANY), 2},
      {MakePlane({-h, -h, 0}, -2, PLANE_ANY), 1},
      {MakePlane({0, 0, -1}, -1, PLANE_ANY), 1},
      {MakePlane({0, 0, -1}, -1.5f, PLANE_ANY), 1},
      {MakePlane({0, 0, -1}, -0.5f, PLANE_ANY), 3},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BoxOnPlaneSide(mins, maxs, c.plane), c.expected)
        << "normal " << c.plane.normal.x << ", " << c.plane.normal.y << ", " << c.plane.normal.z << " dist "
        << c.plane.dist << " type " << int(c.plane.type);

  // Sign bits outside 0-7 measure both corners as 0.
  CollisionPlane odd = MakePlane({h, h, 0}, 0.5f, PLANE_ANY);
  odd.signbits = 8;
  EXPECT_EQ(BoxOnPlaneSide(mins, maxs, odd), 2);
  odd.dist = -0.5f;
  EXPECT_EQ(BoxOnPlaneSide(mins, maxs, odd), 1);
}

TEST(ClipPolyToPlane, Cases) {
  const Vector square[4] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
  Vector out[5];

  // Everything within the epsilon of the plane: nothing is in front.
  const Vector flat[3] = {{0, 0, 0.05f}, {1, 0, -0.05f}, {0, 1, 0}};
  EXPECT_EQ(ClipPolyToPlane(flat, 3, out, Vector(0, 0, 1), 0, 0.1f), 0);
  // Wholly behind.
  EXPECT_EQ(ClipPolyToPlane(square, 4, out, Vector(0, 0, 1), 1, 0.1f), 0);
  // In front and on the plane, none behind: returned unchanged.
  const Vector touching[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
  ASSERT_EQ(ClipPolyToPlane(touching, 3, out, Vector(0, 0, 1), 0, 0.1f), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(out[i], touching[i]);

  // Cut through the middle by an axial plane: the new points carry the
  // distance exactly, whatever the interpolation would round to.
  ASSERT_EQ(ClipPolyToPlane(square, 4, out, Vector(1, 0, 0), 1.1f, 0.01f), 4);
  EXPECT_EQ(out[0], Vector(1.1f, 0, 0));
  EXPECT_EQ(out[1], Vector(3, 0, 0));
  EXPECT_EQ(out[2], Vector(3, 3, 0));
  EXPECT_EQ(out[3], Vector(1.1f, 3, 0));
  // Facing the other way keeps the other half; the component is -dist.
  ASSERT_EQ(ClipPolyToPlane(square, 4, out, Vector(-1, 0, 0), -1.1f, 0.01f), 4);
  EXPECT_EQ(out[0], Vector(0, 0, 0));
  EXPECT_EQ(out[1], Vector(1.1f, 0, 0));
  EXPECT_EQ(out[2], Vector(1.1f, 3, 0));
  EXPECT_EQ(out[3], Vector(0, 3, 0));

  // Cutting off one corner adds a point.
  const float h = std::sqrt(0.5f);
  ASSERT_EQ(ClipPolyToPlane(square, 4, out, Vector(-h, -h, 0), -4 * h, 0.01f), 5);
  EXPECT_TRUE(VecNear(out[2], Vector(3, 1, 0), 1e-5f));
  EXPECT_TRUE(VecNear(out[3], Vector(1, 3, 0), 1e-5f));

  // A vertex on the plane is kept once and no crossing is made at it.
  const Vector tri[3] = {{0, 0, 0}, {2, -1, 0}, {2, 1, 0}};
  ASSERT_EQ(ClipPolyToPlane(tri, 3, out, Vector(0, 1, 0), 0, 0.01f), 3);
  EXPECT_EQ(out[0], Vector(0, 0, 0));
  EXPECT_TRUE(VecNear(out[1], Vector(2, 0, 0), 1e-6f));
  EXPECT_EQ(out[2], Vector(2, 1, 0));

  EXPECT_EQ(ClipPolyToPlane(square, 0, out, Vector(1, 0, 0), 0, 0.1f), 0);
}

TEST(ClipPolyToPlane, RandomPolygonsStayConvexInside) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int iteration = 0; iteration < 500; ++iteration) {
    const int count = 3 + int(rng() % 30);
    std::vector<Vector> poly(count), out(count + 1);
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * float(i) / float(count);
      poly[i] = Vector(10 * std::cos(a), 10 * std::sin(a), 0);
    }
    Vector normal(unit(rng), unit(rng), unit(rng) * 0.2f);
    VectorNormalize(normal);
    const float dist = unit(rng) * 12;
    const int n = ClipPolyToPlane(poly.data(), count, out.data(), normal, dist, 0.01f);
    ASSERT_LE(n, count + 1);
    ASSERT_TRUE(n == 0 || n >= 3) << n;
    for (int i = 0; i < n; ++i)
      ASSERT_GE(DotProduct(out[i], normal) - dist, -0.0101f);
  }
}

TEST(PolyFromPlane, SquareCentredOnThePlane) {
  Vector out[4];
  ASSERT_EQ(PolyFromPlane(out, Vector(0, 0, 1), 10, 4), 4);
  // Up is x, right is up × normal = -y: 8 units in x and y at z = 10.
  const Vector expected[4] = {{4, 4, 10}, {4, -4, 10}, {-4, -4, 10}, {-4, 4, 10}};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(VecNear(out[i], expected[i], 1e-5f)) << i;

  // An x-major normal uses z as its up hint; corners lie in the plane.
  const float h = std::sqrt(0.5f);
  ASSERT_EQ(PolyFromPlane(out, Vector(h, h, 0), 5, 100), 4);
  EXPECT_TRUE(VecNear(out[0], Vector(h, h, 0) * 5 + Vector(0, 0, 100) - Vector(-h, h, 0) * 100, 1e-3f));
  for (const Vector &p : out)
    EXPECT_NEAR(DotProduct(p, Vector(h, h, 0)), 5, 1e-3f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  out[0] = Vector(1, 2, 3);
  EXPECT_EQ(PolyFromPlane(out, Vector(nan, nan, nan), 1, 1), 0);
  EXPECT_EQ(out[0], Vector(1, 2, 3));
  EXPECT_EQ(PolyFromPlane(out, Vector(nan, 0, 1), 1, 1), 4);
}

TEST(TrianglePlane, NormalDistanceAndArea) {
  Vector normal;
  float dist;
  ComputeTrianglePlane(Vector(0, 0, 5), Vector(2, 0, 5), Vector(0, 3, 5), normal, dist);
  EXPECT_TRUE(VecNear(normal, Vector(0, 0, 1), 1e-6f));
  EXPECT_NEAR(dist, 5, 1e-5f);
  ComputeTrianglePlane(Vector(0, 0, 5), Vector(0, 3, 5), Vector(2, 0, 5), normal, dist);
  EXPECT_TRUE(VecNear(normal, Vector(0, 0, -1), 1e-6f));
  EXPECT_NEAR(dist, -5, 1e-5f);
  ComputeTrianglePlane(Vector(1, 1, 1), Vector(1, 1, 1), Vector(1, 1, 1), normal, dist);
  EXPECT_EQ(normal, Vector(0, 0, 0));

  EXPECT_FLOAT_EQ(TriangleArea(Vector(0, 0, 5), Vector(2, 0, 5), Vector(0, 3, 5)), 3);
  EXPECT_FLOAT_EQ(TriangleArea(Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2)), 0);
}

} // namespace
