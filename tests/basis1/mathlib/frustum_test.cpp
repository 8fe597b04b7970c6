// The SIMD frustum, its construction and the bounds of projected volumes.
#include "mathlib/frustum.h"

#include "math_test_util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The reference test: a box is outside when all eight corners lie behind
// one plane.
bool BruteForceCull(const Frustum_t &frustum, const Vector &mins, const Vector &maxs) {
  for (int i = 0; i < 8; ++i) {
    Vector normal;
    float dist;
    frustum.GetPlane(i, normal, dist);
    bool allBehind = true;
    for (int c = 0; c < 8 && allBehind; ++c) {
      const Vector corner(c & 1 ? maxs.x : mins.x, c & 2 ? maxs.y : mins.y, c & 4 ? maxs.z : mins.z);
      allBehind = DotProduct(normal, corner) < dist;
    }
    if (allBehind)
      return true;
  }
  return false;
}

void ExpectPlanes(const Frustum_t &frustum, const VPlane expected[FRUSTUM_NUMPLANES], float distTolerance) {
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i) {
    Vector normal;
    float dist;
    frustum.GetPlane(i, normal, dist);
    EXPECT_TRUE(VecNear(normal, expected[i].m_Normal, 1e-6f)) << "plane " << i;
    EXPECT_NEAR(dist, expected[i].m_Dist, distTolerance) << "plane " << i;
  }
}

Frustum_t ViewAlongX(float fovX = 90, float aspect = 1) {
  Frustum_t frustum;
  GeneratePerspectiveFrustum(Vector(0, 0, 0), QAngle(0, 0, 0), 4, 1000, fovX, aspect, frustum);
  return frustum;
}

TEST(Frustum, DefaultIsZeroAndNeverCulls) {
  const Frustum_t frustum;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&frustum);
  for (size_t i = 0; i < sizeof(frustum); ++i)
    ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_FALSE(frustum.CullBox(Vector(-1e30f, -1e30f, -1e30f), Vector(-1e29f, -1e29f, -1e29f)));
  EXPECT_FALSE(frustum.CullBox(Vector(5, 5, 5), Vector(6, 6, 6)));
}

TEST(Frustum, SetPlaneFillsItsLane) {
  Frustum_t frustum;
  for (int i = 0; i < 8; ++i)
    frustum.SetPlane(i, Vector(float(i) - 4, 1, -2), float(i) * 10);
  for (int i = 0; i < 8; ++i) {
    Vector normal;
    float dist;
    frustum.GetPlane(i, normal, dist);
    EXPECT_EQ(normal, Vector(float(i) - 4, 1, -2));
    EXPECT_EQ(dist, float(i) * 10);
    const FrustumPlaneBlock_t &b = frustum.Block(i / 4);
    const int lane = i % 4;
    EXPECT_EQ(b.negativeX[lane], i < 4 ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(b.negativeY[lane], 0u);
    EXPECT_EQ(b.negativeZ[lane], 0xFFFFFFFFu);
    EXPECT_EQ(b.absX[lane], std::fabs(float(i) - 4));
    EXPECT_EQ(b.absY[lane], 1.0f);
    EXPECT_EQ(b.absZ[lane], 2.0f);
  }

  // SetPlanes fills 0-5 and leaves the spare lanes alone.
  Frustum_t six;
  VPlane planes[FRUSTUM_NUMPLANES], back[FRUSTUM_NUMPLANES];
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i)
    planes[i].Init(Vector(0, float(i), 1), float(-i));
  six.SetPlanes(planes);
  six.GetPlanes(back);
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i) {
    EXPECT_EQ(back[i].m_Normal, planes[i].m_Normal);
    EXPECT_EQ(back[i].m_Dist, planes[i].m_Dist);
  }
  EXPECT_EQ(six.Block(1).normalZ[2], 0.0f);
  EXPECT_EQ(six.Block(1).dist[3], 0.0f);
}

TEST(Frustum, PerspectivePlanesAt90Degrees) {
  const Frustum_t frustum = ViewAlongX();
  const float h = std::sqrt(0.5f);
  // Angles (0, 0, 0): forward +x, right -y, up +z.
  const VPlane expected[FRUSTUM_NUMPLANES] = {
      {{h, h, 0}, 0}, {{h, -h, 0}, 0}, {{h, 0, -h}, 0}, {{h, 0, h}, 0}, {{1, 0, 0}, 4}, {{-1, 0, 0}, -1000},
  };
  ExpectPlanes(frustum, expected, 1e-4f);
}

TEST(Frustum, VerticalAngleFollowsTheAspectAndTheGuard) {
  struct Case {
    float fovX, aspect, topNormalX, topNormalZ;
  };
  // The top plane's normal is normalize(ty·forward - up) with ty the tangent
  // of half the vertical angle: 2·atan(tan(h/2)/aspect).
  const float inv5 = 1.0f / std::sqrt(5.0f);
  const Case cases[] = {
      {90, 2, 0.5f * 2 * inv5, -2 * inv5},
      {90, 0.5f, 2 * inv5, -inv5},
      {180, 2, 0.5f * 2 * inv5, -2 * inv5}, // vertical angle from 90 instead
      {0.5f, 1, std::sqrt(0.5f), -std::sqrt(0.5f)},
  };
  for (const Case &c : cases) {
    const Frustum_t frustum = ViewAlongX(c.fovX, c.aspect);
    Vector normal;
    float dist;
    frustum.GetPlane(FRUSTUM_TOP, normal, dist);
    EXPECT_TRUE(VecNear(normal, Vector(c.topNormalX, 0, c.topNormalZ), 1e-5f)) << c.fovX << " / " << c.aspect;
  }
  // The side planes keep the angle given: 0.5 degrees puts them almost on
  // the axis.
  Vector normal;
  float dist;
  ViewAlongX(0.5f, 1).GetPlane(FRUSTUM_RIGHT, normal, dist);
  EXPECT_NEAR(normal.x, std::tan(0.25f * 3.14159265f / 180), 1e-5f);
}

TEST(Frustum, CullBoxCases) {
  const Frustum_t frustum = ViewAlongX();
  struct Case {
    Vector mins, maxs;
    bool culled;
  };
  const Case cases[] = {
      {{10, -1, -1}, {12, 1, 1}, false},      // in front, inside
      {{0, -1, -1}, {2, 1, 1}, true},         // wholly before the near plane
      {{-50, -1, -1}, {-40, 1, 1}, true},     // behind the viewer
      {{3, -1, -1}, {5, 1, 1}, false},        // straddles the near plane
      {{95, -110, -5}, {105, -90, 5}, false}, // straddles the right side plane
      {{95, -210, -5}, {105, -190, 5}, true}, // wholly to the right
      {{95, 190, -5}, {105, 210, 5}, true},   // wholly to the left
      {{95, -5, 150}, {105, 5, 160}, true},   // wholly above
      {{1001, -1, -1}, {1002, 1, 1}, true},   // beyond the far plane
      {{999, -1, -1}, {1002, 1, 1}, false},   // straddles the far plane
      {{-2000, -2000, -2000}, {2000, 2000, 2000}, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(frustum.CullBox(c.mins, c.maxs), c.culled)
        << c.mins.x << ", " << c.mins.y << ", " << c.mins.z << " - " << c.maxs.x << ", " << c.maxs.y << ", "
        << c.maxs.z;
    EXPECT_EQ(BruteForceCull(frustum, c.mins, c.maxs), c.culled);
  }
}

TEST(Frustum, CullBoxMatchesTheCornerTestForAnyView) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-500, 500), extent(0, 200), angle(-180, 180);
  for (int view = 0; view < 20; ++view) {
    Frustum_t frustum;
    GeneratePerspectiveFrustum(Vector(coord(rng), coord(rng), coord(rng)),
                               QAngle(angle(rng) / 2, angle(rng), angle(rng)), 2, 800, 40 + extent(rng) / 2,
                               0.5f + extent(rng) / 100, frustum);
    for (int box = 0; box < 200; ++box) {
      const Vector mins(coord(rng), coord(rng), coord(rng));
      const Vector maxs = mins + Vector(extent(rng), extent(rng), extent(rng));
      ASSERT_EQ(frustum.CullBox(mins, maxs), BruteForceCull(frustum, mins, maxs));
    }
  }
}

TEST(Frustum, PlanesFromABoxMatrix) {
  // Scale and translate the unit cube to the box (-1, 2, 5) - (3, 4, 9).
  VMatrix m(4, 0, 0, -1, 0, 2, 0, 2, 0, 0, 4, 5, 0, 0, 0, 1);
  Frustum_t frustum;
  FrustumPlanesFromMatrix(m, frustum);
  const VPlane expected[FRUSTUM_NUMPLANES] = {
      {{-1, 0, 0}, -3}, {{1, 0, 0}, -1}, {{0, -1, 0}, -4}, {{0, 1, 0}, 2}, {{0, 0, 1}, 5}, {{0, 0, -1}, -9},
  };
  ExpectPlanes(frustum, expected, 1e-5f);
  EXPECT_FALSE(frustum.CullBox(Vector(0, 3, 6), Vector(1, 3.5f, 7)));
  EXPECT_TRUE(frustum.CullBox(Vector(3.5f, 3, 6), Vector(4, 3.5f, 7)));
}

// Maps the unit cube onto the view volume of a texture-space projection
// with z forward: near 1, far 100, 90 degrees each way.
VMatrix PerspectiveCubeToView() {
  VMatrix proj, inverse;
  MatrixBuildPerspective(proj, 90, 90, 1, 100);
  EXPECT_TRUE(MatrixInverseGeneral(proj, inverse));
  return inverse;
}

TEST(Frustum, PlanesFromAPerspectiveMatrix) {
  Frustum_t frustum;
  FrustumPlanesFromMatrix(PerspectiveCubeToView(), frustum);
  const Vector e(0.01f, 0.01f, 0.01f);
  struct Case {
    Vector point;
    bool culled;
  };
  const Case cases[] = {
      {{0, 0, 50}, false}, {{0, 0, 0.5f}, true}, {{0, 0, 150}, true},    {{40, 0, 50}, false},
      {{60, 0, 50}, true}, {{0, -60, 50}, true}, {{-49, 49, 50}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(frustum.CullBox(c.point - e, c.point + e), c.culled)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST(ProjectionBounds, BoxOfTheProjectedCube) {
  Vector mins, maxs;
  CalculateAABBFromProjectionMatrix(VMatrix(4, 0, 0, -1, 0, 2, 0, 2, 0, 0, 4, 5, 0, 0, 0, 1), mins, maxs);
  EXPECT_EQ(mins, Vector(-1, 2, 5));
  EXPECT_EQ(maxs, Vector(3, 4, 9));

  CalculateAABBFromProjectionMatrix(PerspectiveCubeToView(), mins, maxs);
  EXPECT_TRUE(VecNear(mins, Vector(-100, -100, 1), 1e-2f));
  EXPECT_TRUE(VecNear(maxs, Vector(100, 100, 100), 1e-2f));

  // Corners with w = 0 count as the origin.
  VMatrix flat = g_IdentityVMatrix;
  flat.m[3][3] = 0;
  CalculateAABBFromProjectionMatrix(flat, mins, maxs);
  EXPECT_EQ(mins, Vector(0, 0, 0));
  EXPECT_EQ(maxs, Vector(0, 0, 0));
}

TEST(ProjectionBounds, ForwardProjectionInvertsFirst) {
  // The inverse of the cube-to-world scale and offset above gives its box back.
  VMatrix cubeToWorld(4, 0, 0, -1, 0, 2, 0, 2, 0, 0, 4, 5, 0, 0, 0, 1), worldToCube;
  ASSERT_TRUE(MatrixInverseGeneral(cubeToWorld, worldToCube));
  Vector mins, maxs;
  ASSERT_TRUE(CalculateAABBFromForwardProjection(worldToCube, mins, maxs));
  EXPECT_TRUE(VecNear(mins, Vector(-1, 2, 5), 1e-4f));
  EXPECT_TRUE(VecNear(maxs, Vector(3, 4, 9), 1e-4f));

  Vector untouched(7, 7, 7);
  VMatrix singular = g_IdentityVMatrix;
  singular.m[1][1] = 0;
  EXPECT_FALSE(CalculateAABBFromForwardProjection(singular, untouched, untouched));
  EXPECT_EQ(untouched, Vector(7, 7, 7));
}

TEST(ProjectionBounds, SphereIsEquallyFarFromNearAndFarCorners) {
  Vector centre;
  float radius;
  CalculateSphereFromProjectionMatrix(PerspectiveCubeToView(), centre, radius);
  // On the axis, with the far corners (±100, ±100, 100) and the near ones
  // (±1, ±1, 1) on the sphere: 20000 + (100 - z)² = 2 + (z - 1)² gives
  // z = 151.5.
  EXPECT_TRUE(VecNear(centre, Vector(0, 0, 151.5f), 1e-2f));
  EXPECT_NEAR(radius, std::sqrt(150.5f * 150.5f + 2), 1e-2f);
  EXPECT_NEAR(centre.DistTo(Vector(100, 100, 100)), radius, 1e-2f);

  CalculateSphereFromProjectionMatrix(VMatrix(4, 0, 0, -1, 0, 2, 0, 2, 0, 0, 4, 5, 0, 0, 0, 1), centre,
                                      radius);
  EXPECT_TRUE(VecNear(centre, Vector(1, 3, 7), 1e-5f));
  EXPECT_NEAR(radius, std::sqrt(4 + 1 + 4.0f), 1e-5f);

  // Near and far faces at the same place: the sphere around that face.
  CalculateSphereFromProjectionMatrix(VMatrix(4, 0, 0, -1, 0, 2, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1), centre,
                                      radius);
  EXPECT_TRUE(VecNear(centre, Vector(1, 3, 5), 1e-5f));
  EXPECT_NEAR(radius, std::sqrt(5.0f), 1e-5f);
}

} // namespace
