// matrix3x4_t building, reading back, concatenation and inversion.
#include "math_test_util.h"

namespace {

matrix3x4_t Identity3x4() {
  matrix3x4_t m;
  MatrixSetIdentity(m);
  return m;
}

TEST(MatrixToAngles, RoundTripsAnglesToMatrix) {
  const QAngle cases[] = {{30, 60, 10}, {-45, -170, 80}, {0, 0, 0}, {89, 270, -179}, {10, 359, 0}};
  for (const QAngle &a : cases) {
    matrix3x4_t m;
    AnglesToMatrix(a, m);
    QAngle back;
    MatrixToAngles(m, back);
    matrix3x4_t again;
    AnglesToMatrix(back, again);
    // The angles may come back in another but equivalent range.
    EXPECT_TRUE(MatNear(again, m, 1e-5f)) << a.x << " " << a.y << " " << a.z;
  }
  matrix3x4_t m;
  AnglesToMatrix(QAngle(30, 60, 10), m);
  QAngle back;
  MatrixToAngles(m, back);
  EXPECT_TRUE(AngNear(back, QAngle(30, 60, 10), 1e-4f));
}

TEST(MatrixToAngles, StraightDownReportsRollZero) {
  matrix3x4_t m;
  AnglesToMatrix(QAngle(90, 40, 25), m);
  QAngle back;
  MatrixToAngles(m, back);
  EXPECT_NEAR(back.x, 90.0f, 1e-3f);
  EXPECT_EQ(back.z, 0.0f);
  // Yaw and roll are one rotation here: yaw - roll survives.
  EXPECT_NEAR(back.y, 15.0f, 1e-3f);
}

TEST(ConcatenateTransforms, IdentityAndAliasing) {
  matrix3x4_t m, out;
  AnglesAndOriginToMatrix(QAngle(12, -50, 33), Vector(1, 2, 3), m);
  const matrix3x4_t id = Identity3x4();
  ConcatenateTransforms(id, m, out);
  EXPECT_TRUE(MatNear(out, m, 0.0f));
  ConcatenateTransforms(m, id, out);
  EXPECT_TRUE(MatNear(out, m, 0.0f));

  // Composition order: a * b applies b first.
  matrix3x4_t a, b, ab;
  AnglesAndOriginToMatrix(QAngle(0, 90, 0), Vector(10, 0, 0), a);
  AnglesAndOriginToMatrix(QAngle(0, 0, 0), Vector(0, 0, 5), b);
  ConcatenateTransforms(a, b, ab);
  Vector p;
  VectorTransform(Vector(1, 0, 0), ab, p);
  EXPECT_TRUE(VecNear(p, Vector(10, 1, 5), 1e-5f));

  ConcatenateTransforms(a, b, a);
  EXPECT_TRUE(MatNear(a, ab, 0.0f));
}

TEST(MatrixInvertRigid, InverseComposesToIdentityInPlace) {
  matrix3x4_t m, inv, product;
  AnglesAndOriginToMatrix(QAngle(-25, 140, 60), Vector(-7, 3, 11), m);
  MatrixInvertRigid(m, inv);
  ConcatenateTransforms(m, inv, product);
  EXPECT_TRUE(MatNear(product, Identity3x4(), 1e-5f));
  ConcatenateTransforms(inv, m, product);
  EXPECT_TRUE(MatNear(product, Identity3x4(), 1e-5f));

  matrix3x4_t same = m;
  MatrixInvertRigid(same, same);
  EXPECT_TRUE(MatNear(same, inv, 0.0f));

  matrix3x4_t fromAngles;
  AnglesAndOriginToInverseMatrix(QAngle(-25, 140, 60), Vector(-7, 3, 11), fromAngles);
  EXPECT_TRUE(MatNear(fromAngles, inv, 1e-5f));
}

TEST(AnglesToInverseMatrix, IsTheTranspose) {
  matrix3x4_t m, inv;
  AnglesToMatrix(QAngle(5, 10, 15), m);
  AnglesToInverseMatrix(QAngle(5, 10, 15), inv);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(inv[i][j], m[j][i]);
    EXPECT_EQ(inv[i][3], 0.0f);
  }
}

TEST(MatrixBuildRotationAboutAxis, MatchesYawAndKeepsAxis) {
  matrix3x4_t rot, yaw;
  MatrixBuildRotationAboutAxis(Vector(0, 0, 1), 90.0f, rot);
  AnglesToMatrix(QAngle(0, 90, 0), yaw);
  EXPECT_TRUE(MatNear(rot, yaw, 1e-6f));

  Vector axis(1, 2, -2);
  VectorNormalize(axis);
  MatrixBuildRotationAboutAxis(axis, 73.0f, rot);
  Vector rotatedAxis;
  VectorRotate(axis, rot, rotatedAxis);
  EXPECT_TRUE(VecNear(rotatedAxis, axis, 1e-5f));
  Vector v(0, 1, 1), w;
  VectorRotate(v, rot, w);
  EXPECT_NEAR(w.Length(), v.Length(), 1e-5f);
  EXPECT_NEAR(DotProduct(w, axis), DotProduct(v, axis), 1e-5f);
}

TEST(MatrixTransformPlane, PointsOnThePlaneStayOnIt) {
  matrix3x4_t m;
  AnglesAndOriginToMatrix(QAngle(30, 45, 0), Vector(4, -2, 9), m);
  const Vector normal(0, 0, 1);
  const float dist = 5.0f;
  Vector outNormal;
  float outDist;
  MatrixTransformPlane(m, normal, dist, outNormal, outDist);
  const Vector onPlane[] = {{0, 0, 5}, {3, -1, 5}, {-8, 2, 5}};
  for (const Vector &p : onPlane) {
    Vector q;
    VectorTransform(p, m, q);
    EXPECT_NEAR(DotProduct(outNormal, q), outDist, 1e-4f);
  }
}

TEST(MatrixVectors, ColumnsForwardLeftUp) {
  Vector forward(1, 1, 0);
  VectorNormalize(forward);
  matrix3x4_t m;
  ForwardToMatrix(forward, m);
  Vector f, r, u, expectRight, expectUp;
  MatrixToVectors(m, f, r, u);
  VectorBasisFromForward(forward, expectRight, expectUp);
  EXPECT_EQ(f, forward);
  EXPECT_EQ(r, expectRight);
  EXPECT_EQ(u, expectUp);
  EXPECT_EQ(m.GetOrigin(), vec3_origin);

  MatrixSetColumn(Vector(7, 8, 9), 3, m);
  Vector origin;
  MatrixGetColumn(m, 3, origin);
  EXPECT_EQ(origin, Vector(7, 8, 9));
}

TEST(MatrixNearlyEqual, ToleranceOnEveryEntry) {
  matrix3x4_t a = Identity3x4(), b = Identity3x4();
  b[2][3] = 0.01f;
  EXPECT_TRUE(MatrixNearlyEqual(a, b, 0.011f));
  EXPECT_FALSE(MatrixNearlyEqual(a, b, 0.009f));
  b[2][3] = NAN;
  EXPECT_FALSE(MatrixNearlyEqual(a, b, 1.0f));
}

TEST(RadianAnglesToMatrix, ConvertsRollPitchYawOrder) {
  const RadianAngles r(0.3f, -0.2f, 1.1f);
  matrix3x4_t fromRadians, fromDegrees;
  RadianAnglesToMatrix(r, Vector(1, 2, 3), fromRadians);
  AnglesAndOriginToMatrix(QAngle(RadToDeg(-0.2f), RadToDeg(1.1f), RadToDeg(0.3f)), Vector(1, 2, 3),
                          fromDegrees);
  EXPECT_TRUE(MatNear(fromRadians, fromDegrees, 0.0f));
}

TEST(AnglesDelta, DeltaThenTransformGivesTarget) {
  const QAngle from(10, 20, 30), to(-40, 170, 5);
  QAngle delta;
  AnglesDelta(from, to, delta);
  matrix3x4_t deltaMatrix;
  AnglesToMatrix(delta, deltaMatrix);
  QAngle result;
  TransformAngles(from, deltaMatrix, result);
  matrix3x4_t expect, got;
  AnglesToMatrix(to, expect);
  AnglesToMatrix(result, got);
  EXPECT_TRUE(MatNear(got, expect, 1e-5f));

  AnglesDelta(from, from, delta);
  EXPECT_TRUE(AngNear(delta, QAngle(0, 0, 0), 1e-4f));
}

TEST(RotateVectorByAngles, UsesAnglesToMatrixRotation) {
  Vector out;
  RotateVectorByAngles(Vector(1, 0, 0), QAngle(0, 90, 0), out);
  EXPECT_TRUE(VecNear(out, Vector(0, 1, 0), 1e-6f));
  RotateVectorByAngles(Vector(1, 0, 0), QAngle(90, 0, 0), out);
  EXPECT_TRUE(VecNear(out, Vector(0, 0, -1), 1e-6f));
}

} // namespace
