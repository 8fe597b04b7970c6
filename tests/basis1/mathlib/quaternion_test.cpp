// Quaternion conversions, arithmetic and blending.
#include "math_test_util.h"

namespace {

Quaternion FromAngles(const QAngle &a) {
  Quaternion q;
  AnglesToQuaternion(a, q);
  return q;
}

// The same rotation: q or -q.
::testing::AssertionResult SameRotation(const Quaternion &a, const Quaternion &b, float tol) {
  if (QuatNear(a, b, tol))
    return ::testing::AssertionSuccess();
  return QuatNear(a, Quaternion(-b.x, -b.y, -b.z, -b.w), tol);
}

const QAngle kAngles[] = {{0, 0, 0},       {0, 90, 0},     {30, 60, 10},
                          {-45, 170, -80}, {80, -30, 120}, {10, 200, 45}};

TEST(Quaternion, AnglesConversionsAgreeWithMatrices) {
  EXPECT_TRUE(QuatNear(FromAngles(QAngle(0, 90, 0)), Quaternion(0, 0, 0.70710678f, 0.70710678f), 1e-6f));
  QAngle yaw;
  QuaternionToAngles(FromAngles(QAngle(0, 90, 0)), yaw);
  EXPECT_TRUE(AngNear(yaw, QAngle(0, 90, 0), 1e-4f));

  for (const QAngle &a : kAngles) {
    const Quaternion q = FromAngles(a);
    EXPECT_NEAR(QuaternionDot(q, q), 1.0f, 1e-6f);
    matrix3x4_t fromAngles, fromQuat;
    AnglesToMatrix(a, fromAngles);
    QuaternionToMatrix(q, fromQuat);
    EXPECT_TRUE(MatNear(fromQuat, fromAngles, 1e-5f)) << a.x << " " << a.y << " " << a.z;

    QAngle back;
    QuaternionToAngles(q, back);
    matrix3x4_t again;
    AnglesToMatrix(back, again);
    EXPECT_TRUE(MatNear(again, fromAngles, 1e-5f));

    Quaternion fromMatrix, viaAngles;
    Vector origin;
    fromAngles.SetOrigin(Vector(1, 2, 3));
    MatrixToQuaternion(fromAngles, fromMatrix, origin);
    EXPECT_TRUE(SameRotation(fromMatrix, q, 1e-5f));
    EXPECT_EQ(origin, Vector(1, 2, 3));
    MatrixToQuaternionViaAngles(fromAngles, viaAngles);
    EXPECT_TRUE(SameRotation(viaAngles, q, 1e-5f));

    Vector f, r, u;
    AnglesToVectors(a, &f, &r, &u);
    Quaternion fromBasis;
    BasisToQuaternion(f, r, u, fromBasis);
    EXPECT_TRUE(SameRotation(fromBasis, q, 1e-5f));
  }
}

TEST(Quaternion, StraightDownTakesTheVerticalBranch) {
  QAngle back;
  QuaternionToAngles(FromAngles(QAngle(90, 30, 20)), back);
  EXPECT_NEAR(back.x, 90.0f, 1e-2f);
  EXPECT_EQ(back.z, 0.0f);
}

TEST(MatrixToQuaternion, EveryBranch) {
  // Half turns about x, y and z have traces that send each to another
  // branch; a quarter turn uses the trace branch.
  const struct {
    Vector axis;
    float degrees;
  } cases[] = {{{1, 0, 0}, 180}, {{0, 1, 0}, 180}, {{0, 0, 1}, 180}, {{0, 0, 1}, 90}, {{0.6f, 0, 0.8f}, 170}};
  for (const auto &c : cases) {
    matrix3x4_t m;
    MatrixBuildRotationAboutAxis(c.axis, c.degrees, m);
    Quaternion q, expect;
    MatrixToQuaternion(m, q);
    AxisAngleToQuaternion(c.axis, c.degrees, expect);
    EXPECT_TRUE(SameRotation(q, expect, 1e-5f)) << c.degrees;
  }
}

TEST(Quaternion, RadianAnglesRoundTrip) {
  const RadianAngles r(0.4f, -0.3f, 2.0f);
  Quaternion q;
  RadianAnglesToQuaternion(r, q);
  EXPECT_TRUE(QuatNear(q, FromAngles(QAngle(RadToDeg(-0.3f), RadToDeg(2.0f), RadToDeg(0.4f))), 1e-6f));
  RadianAngles back;
  QuaternionToRadianAngles(q, back);
  EXPECT_NEAR(back.x, r.x, 1e-5f);
  EXPECT_NEAR(back.y, r.y, 1e-5f);
  EXPECT_NEAR(back.z, r.z, 1e-5f);
}

TEST(QuaternionNormalize, LengthAndZero) {
  Quaternion q(0, 3, 0, 4);
  EXPECT_EQ(QuaternionNormalize(q), 5.0f);
  EXPECT_TRUE(QuatNear(q, Quaternion(0, 0.6f, 0, 0.8f), 1e-7f));
  Quaternion zero(0, 0, 0, 0);
  EXPECT_EQ(QuaternionNormalize(zero), 0.0f);
  EXPECT_EQ(zero, Quaternion(0, 0, 0, 0));
}

TEST(QuaternionMultiply, ComposesLikeMatricesAndAliases) {
  const Quaternion p = FromAngles(QAngle(20, 40, 0)), q = FromAngles(QAngle(-10, 0, 60));
  Quaternion pq;
  QuaternionMultiply(p, q, pq);
  matrix3x4_t mp, mq, expect, got;
  QuaternionToMatrix(p, mp);
  QuaternionToMatrix(q, mq);
  ConcatenateTransforms(mp, mq, expect);
  QuaternionToMatrix(pq, got);
  EXPECT_TRUE(MatNear(got, expect, 1e-5f));

  Quaternion alias = p;
  QuaternionMultiply(alias, q, alias);
  EXPECT_EQ(alias, pq);
}

TEST(QuaternionMultiply, ConjugateGivesIdentityOnQsSide) {
  const struct {
    Quaternion q;
    float w;
  } cases[] = {
      {FromAngles(QAngle(0, 60, 0)), 1.0f},   // |w| > |xyz|
      {FromAngles(QAngle(0, 150, 0)), -1.0f}, // |w| < |xyz|: the conjugate flips
  };
  for (const auto &c : cases) {
    Quaternion conj, out;
    QuaternionConjugate(c.q, conj);
    QuaternionMultiply(c.q, conj, out);
    EXPECT_TRUE(QuatNear(out, Quaternion(0, 0, 0, c.w), 1e-6f));
  }
}

TEST(QuaternionAlign, PicksTheNearerSign) {
  const Quaternion p(0, 0, 0, 1), q(0, 0.6f, 0, -0.8f);
  Quaternion out;
  QuaternionAlign(p, q, out);
  EXPECT_EQ(out, Quaternion(-0.0f, -0.6f, -0.0f, 0.8f));
  QuaternionAlign(p, Quaternion(0, 0.6f, 0, 0.8f), out);
  EXPECT_EQ(out, Quaternion(0, 0.6f, 0, 0.8f));
}

TEST(QuaternionScaleAngle, ScalesTheRotationAngle) {
  Quaternion q, half, expect;
  AxisAngleToQuaternion(Vector(0, 0, 1), 100, q);
  QuaternionScaleAngle(q, 0.5f, half);
  AxisAngleToQuaternion(Vector(0, 0, 1), 50, expect);
  EXPECT_TRUE(QuatNear(half, expect, 1e-5f));

  Quaternion inverse;
  QuaternionScaleAngle(q, -1.0f, inverse);
  AxisAngleToQuaternion(Vector(0, 0, 1), -100, expect);
  EXPECT_TRUE(QuatNear(inverse, expect, 1e-5f));

  // w keeps q's sign.
  const Quaternion neg(-q.x, -q.y, -q.z, -q.w);
  QuaternionScaleAngle(neg, 0.5f, half);
  EXPECT_LT(half.w, 0.0f);
}

TEST(QuaternionAngleBetween, DegreesBetweenRotations) {
  Quaternion a, b;
  AxisAngleToQuaternion(Vector(1, 0, 0), 10, a);
  AxisAngleToQuaternion(Vector(1, 0, 0), 70, b);
  EXPECT_NEAR(QuaternionAngleBetween(a, b), 60.0f, 1e-3f);
  EXPECT_NEAR(QuaternionAngleBetween(a, a), 0.0f, 1e-3f);
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_NEAR(QuaternionAngleBetween(a, negB), 60.0f, 1e-3f);
}

TEST(VectorRotateByQuaternion, MatchesMatrixRotation) {
  for (const QAngle &a : kAngles) {
    const Vector v(1, -2, 3);
    Vector byQuat, byMatrix;
    VectorRotateByQuaternion(v, FromAngles(a), byQuat);
    RotateVectorByAngles(v, a, byMatrix);
    EXPECT_TRUE(VecNear(byQuat, byMatrix, 1e-5f));
  }
}

TEST(AnglesDeltaAxisAngle, AxisAndSignedAngle) {
  const struct {
    QAngle from, to;
    Vector axis;
    float degrees;
  } cases[] = {
      {{0, 10, 0}, {0, 40, 0}, {0, 0, 1}, 30},
      {{0, 0, 0}, {0, 0, 25}, {1, 0, 0}, 25},
      {{0, 0, 0}, {0, 200, 0}, {0, 0, -1}, 160},
  };
  for (const auto &c : cases) {
    Vector axis;
    float degrees;
    AnglesDeltaAxisAngle(c.from, c.to, axis, degrees);
    // Axis and angle may both come out negated.
    if (degrees * c.degrees < 0) {
      degrees = -degrees;
      axis.Negate();
    }
    EXPECT_NEAR(degrees, c.degrees, 1e-3f);
    EXPECT_TRUE(VecNear(axis, c.axis, 1e-4f));
  }
  Vector axis;
  float degrees;
  AnglesDeltaAxisAngle(QAngle(10, 20, 30), QAngle(10, 20, 30), axis, degrees);
  EXPECT_NEAR(degrees, 0.0f, 0.05f);
  EXPECT_TRUE(axis.IsValid());
}

TEST(QuaternionSlerp, EndpointsAndMidpoint) {
  const Quaternion p = FromAngles(QAngle(0, 0, 0)), q = FromAngles(QAngle(0, 90, 0));
  Quaternion out;
  QuaternionSlerp(p, q, 0.0f, out);
  EXPECT_TRUE(QuatNear(out, p, 1e-6f));
  QuaternionSlerp(p, q, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, q, 1e-6f));
  QuaternionSlerp(p, q, 0.5f, out);
  EXPECT_TRUE(QuatNear(out, FromAngles(QAngle(0, 45, 0)), 1e-6f));

  // Far hemisphere: t = 1 gives -q, and the path is the short one.
  const Quaternion negQ(-q.x, -q.y, -q.z, -q.w);
  QuaternionSlerp(p, negQ, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, q, 1e-6f));
  QuaternionSlerp(p, negQ, 0.5f, out);
  EXPECT_TRUE(QuatNear(out, FromAngles(QAngle(0, 45, 0)), 1e-6f));

  QuaternionBlend(p, negQ, 0.5f, out);
  EXPECT_TRUE(QuatNear(out, FromAngles(QAngle(0, 45, 0)), 1e-6f));
}

TEST(QuaternionSlerp, OppositeQuaternions) {
  const Quaternion q = FromAngles(QAngle(20, 50, 0));
  const Quaternion negQ(-q.x, -q.y, -q.z, -q.w);
  for (float t : {0.0f, 0.3f, 1.0f}) {
    Quaternion out;
    QuaternionSlerp(q, negQ, t, out);
    EXPECT_TRUE(QuatNear(out, q, 1e-6f)) << t;
  }
  // Without alignment the opposite-case branch runs: at t = 1 it gives the
  // perpendicular quaternion's x, y, z and q.z as w.
  Quaternion out;
  QuaternionSlerpNoAlign(q, negQ, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, Quaternion(-negQ.y, negQ.x, -negQ.w, negQ.z), 1e-6f));
  QuaternionSlerpNoAlign(q, negQ, 0.0f, out);
  EXPECT_TRUE(QuatNear(out, Quaternion(q.x, q.y, q.z, negQ.z), 1e-6f));
}

TEST(QuaternionBlendToIdentity, Endpoints) {
  const Quaternion q(0, 0, 0.6f, 0.8f), negQ(0, 0, -0.6f, -0.8f), unnormalised(0, 0, 1.2f, 1.6f);
  Quaternion out;
  QuaternionBlendToIdentity(q, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, Quaternion(0, 0, 0, 1), 0.0f));
  QuaternionBlendToIdentity(negQ, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, Quaternion(0, 0, 0, -1), 0.0f));
  QuaternionBlendToIdentity(unnormalised, 0.0f, out);
  EXPECT_TRUE(QuatNear(out, q, 1e-6f));
}

TEST(QuaternionHermiteSpline, EndpointsAndAlignment) {
  const Quaternion q0 = FromAngles(QAngle(0, -30, 0)), q1 = FromAngles(QAngle(0, 0, 0)),
                   q2 = FromAngles(QAngle(0, 30, 0));
  Quaternion out;
  QuaternionHermiteSpline(q0, q1, q2, 0.0f, out);
  EXPECT_TRUE(QuatNear(out, q1, 1e-6f));
  QuaternionHermiteSpline(q0, q1, q2, 1.0f, out);
  EXPECT_TRUE(QuatNear(out, q2, 1e-6f));
  // Evenly spaced rotations about one axis: the midpoint is near halfway
  // (the curve runs through quaternion space, not along the sphere).
  QuaternionHermiteSpline(q0, q1, q2, 0.5f, out);
  EXPECT_TRUE(QuatNear(out, FromAngles(QAngle(0, 15, 0)), 2e-3f));
  // Negated inputs are aligned to q2 first.
  const Quaternion negQ1(-q1.x, -q1.y, -q1.z, -q1.w);
  Quaternion aligned;
  QuaternionHermiteSpline(q0, negQ1, q2, 0.5f, aligned);
  EXPECT_TRUE(QuatNear(aligned, out, 1e-6f));
}

} // namespace
