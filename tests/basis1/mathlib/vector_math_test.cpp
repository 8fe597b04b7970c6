// Vector normalisation, transforms by matrix3x4_t and basis building.
#include "math_test_util.h"

namespace {

TEST(VectorNormalize, ReturnsLengthAndScalesWithEpsilonGuard) {
  Vector v(3, 4, 0);
  EXPECT_EQ(VectorNormalize(v), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 3.0f / (5.0f + FLT_EPSILON));
  EXPECT_FLOAT_EQ(v.y, 4.0f / (5.0f + FLT_EPSILON));
  EXPECT_EQ(v.z, 0.0f);

  Vector zero(0, 0, 0);
  EXPECT_EQ(VectorNormalize(zero), 0.0f);
  EXPECT_EQ(zero, Vector(0, 0, 0));

  Vector w(0, -2, 0);
  VectorNormalizeNoLength(w);
  EXPECT_TRUE(VecNear(w, Vector(0, -1, 0), 1e-6f));
}

TEST(VectorTransform, RigidTransformAndItsInverseRoundTrip) {
  matrix3x4_t m;
  AnglesAndOriginToMatrix(QAngle(20, 75, -30), Vector(10, -4, 7), m);
  const Vector p(1.5f, -2.0f, 8.0f);

  Vector world, back;
  VectorTransform(p, m, world);
  VectorInverseTransform(world, m, back);
  EXPECT_TRUE(VecNear(back, p, 1e-4f));

  Vector rotated, unrotated;
  VectorRotate(p, m, rotated);
  EXPECT_TRUE(VecNear(rotated + m.GetOrigin(), world, 1e-4f));
  VectorInverseRotate(rotated, m, unrotated);
  EXPECT_TRUE(VecNear(unrotated, p, 1e-5f));

  // In place.
  Vector q = p;
  VectorTransform(q, m, q);
  EXPECT_EQ(q, world);
}

TEST(VectorBasisFromForward, VerticalAndGeneralCases) {
  struct Case {
    Vector forward, right, up;
  } cases[] = {
      {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
      {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case &c : cases) {
    Vector right, up;
    VectorBasisFromForward(c.forward, right, up);
    EXPECT_TRUE(VecNear(right, c.right, 1e-6f));
    EXPECT_TRUE(VecNear(up, c.up, 1e-6f));
  }

  // A tilted forward yields an orthonormal right-handed frame.
  Vector forward(1, 2, 3), right, up;
  VectorNormalize(forward);
  VectorBasisFromForward(forward, right, up);
  EXPECT_NEAR(DotProduct(forward, right), 0.0f, 1e-6f);
  EXPECT_NEAR(DotProduct(forward, up), 0.0f, 1e-6f);
  EXPECT_NEAR(right.Length(), 1.0f, 1e-5f);
  EXPECT_TRUE(VecNear(right.Cross(forward), up, 1e-5f));
}

TEST(RotateVectorYaw, QuarterTurnInPlace) {
  Vector v(1, 0, 5);
  RotateVectorYaw(v, 90.0f, v);
  EXPECT_TRUE(VecNear(v, Vector(0, 1, 5), 1e-6f));
}

TEST(PlaneSignBits, OneBitPerNegativeComponent) {
  EXPECT_EQ(PlaneSignBits(Vector(1, 1, 1)), 0);
  EXPECT_EQ(PlaneSignBits(Vector(-1, 0, 0)), 1);
  EXPECT_EQ(PlaneSignBits(Vector(0, -1, 0)), 2);
  EXPECT_EQ(PlaneSignBits(Vector(-1, 2, -3)), 5);
  EXPECT_EQ(PlaneSignBits(Vector(-0.0f, 0, 0)), 0);
}

TEST(MathInt, FloorLog2AndPowerOfTwo) {
  const struct {
    uint32 n;
    int log;
  } logs[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {0x80000000u, 31}, {0xFFFFFFFFu, 31}};
  for (const auto &c : logs)
    EXPECT_EQ(FloorLog2(c.n), c.log) << c.n;

  const struct {
    uint32 n, pow;
  } pows[] = {{0, 1},          {1, 1}, {2, 2}, {5, 8}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u},
              {0x80000001u, 0}};
  for (const auto &c : pows)
    EXPECT_EQ(SmallestPowerOfTwoGreaterOrEqual(c.n), c.pow) << c.n;
}

TEST(LinearToGamma22, PowerOneOver2Point2) {
  EXPECT_EQ(LinearToGamma22(0.0f), 0.0f);
  EXPECT_EQ(LinearToGamma22(1.0f), 1.0f);
  EXPECT_NEAR(LinearToGamma22(0.5f), 0.72974005f, 1e-6f);
  EXPECT_NEAR(std::pow(LinearToGamma22(0.2f), 2.2f), 0.2f, 1e-6f);
}

} // namespace
