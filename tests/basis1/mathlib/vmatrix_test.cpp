// VMatrix products, inversion and projections.
#include "math_test_util.h"

namespace {

TEST(MatrixInverseGeneral, TranslationAndGeneralMatrices) {
  VMatrix t = SetupMatrixTranslation(Vector(3, -4, 5)), inv;
  ASSERT_TRUE(MatrixInverseGeneral(t, inv));
  EXPECT_TRUE(MatNear(inv, SetupMatrixTranslation(Vector(-3, 4, -5)), 0.0f));

  // Zero diagonal entries force pivoting through the row permutation.
  const VMatrix cases[] = {
      VMatrix(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1),
      VMatrix(2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 0.5f, 0, 0, 2),
      VMatrix(0, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 0),
  };
  for (const VMatrix &m : cases) {
    ASSERT_TRUE(MatrixInverseGeneral(m, inv));
    EXPECT_TRUE(MatNear(m * inv, g_IdentityVMatrix, 1e-5f));
    EXPECT_TRUE(MatNear(inv * m, g_IdentityVMatrix, 1e-5f));
  }
}

TEST(MatrixInverseGeneral, SingularLeavesOutputUnchanged) {
  const VMatrix singular[] = {
      VMatrix(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1),     // a zero row
      VMatrix(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 0, 1),     // dependent rows
      VMatrix(1e-7f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), // pivot below 1e-6
  };
  for (const VMatrix &m : singular) {
    VMatrix out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    const VMatrix before = out;
    EXPECT_FALSE(MatrixInverseGeneral(m, out));
    EXPECT_EQ(out, before);
  }
}

TEST(MatrixInverseTR, MatchesGeneralInverseForRigid) {
  VMatrix m, tr, general;
  m.SetupMatrixOrgAngles(Vector(1, -2, 3), QAngle(20, 30, 40));
  MatrixInverseTR(m, tr);
  ASSERT_TRUE(MatrixInverseGeneral(m, general));
  EXPECT_TRUE(MatNear(tr, general, 1e-5f));
  EXPECT_TRUE(MatNear(m.InverseTR(), tr, 0.0f));
  EXPECT_TRUE(MatNear(m * tr, g_IdentityVMatrix, 1e-5f));
}

TEST(VMatrix, SetupMatrixOrgAnglesMatches3x4) {
  matrix3x4_t m3;
  AnglesAndOriginToMatrix(QAngle(-10, 80, 5), Vector(4, 5, 6), m3);
  VMatrix m;
  m.SetupMatrixOrgAngles(Vector(4, 5, 6), QAngle(-10, 80, 5));
  EXPECT_EQ(m, VMatrix(m3));
  EXPECT_EQ(m.As3x4(), m3);
  EXPECT_EQ(m.GetTranslation(), Vector(4, 5, 6));
  EXPECT_FALSE(m.IsIdentity());
  m.Identity();
  EXPECT_TRUE(m.IsIdentity());
}

TEST(MatrixMultiply, AliasedOutputs) {
  const VMatrix a(1, 2, 0, 0, 0, 1, 0, 3, 0, 0, 2, 0, 0, 0, 0, 1);
  const VMatrix b(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 1);
  const VMatrix ab = a * b;
  VMatrix x = a;
  MatrixMultiply(x, b, x);
  EXPECT_EQ(x, ab);
  x = b;
  MatrixMultiply(a, x, x);
  EXPECT_EQ(x, ab);
  EXPECT_EQ(ab, VMatrix(2, 1, 0, 0, 1, 0, 0, 3, 0, 0, 2, 8, 0, 0, 0, 1));
}

TEST(MatrixTranspose, InPlaceAndCopy) {
  VMatrix m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), t;
  MatrixTranspose(m, t);
  MatrixTranspose(m, m);
  EXPECT_EQ(m, t);
  EXPECT_EQ(t.m[0][3], 12.0f);
  EXPECT_EQ(t.m[3][0], 3.0f);
  EXPECT_EQ(t.Transpose().Transpose(), t);
}

TEST(VectorMultiply, FourThreeAndProjective) {
  const VMatrix m(1, 0, 0, 10, 0, 2, 0, 20, 0, 0, 3, 30, 0, 0, 1, 1);
  Vector4D v(1, 1, 1, 1);
  Vector4DMultiply(m, v, v);
  EXPECT_EQ(v, Vector4D(11, 22, 33, 2));

  Vector r(1, 1, 1);
  Vector3DMultiply(m, r, r);
  EXPECT_EQ(r, Vector(1, 2, 3));

  Vector p(1, 1, 1);
  Vector3DMultiplyPositionProjective(m, p, p);
  EXPECT_EQ(p, Vector(5.5f, 11, 16.5f));

  const VMatrix noW(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  Vector q;
  Vector3DMultiplyPositionProjective(noW, Vector(4, 5, 6), q);
  EXPECT_EQ(q, Vector(0, 0, 0));
}

TEST(MatrixBuilders, TranslationScaleRotation) {
  VMatrix m;
  MatrixBuildTranslation(m, 1, 2, 3);
  EXPECT_EQ(m * Vector(1, 1, 1), Vector(2, 3, 4));
  MatrixBuildScale(m, 2, 3, 4);
  EXPECT_EQ(m * Vector(1, 1, 1), Vector(2, 3, 4));
  EXPECT_EQ(m.m[3][3], 1.0f);
  MatrixBuildRotateZ(m, 90);
  EXPECT_TRUE(VecNear(m * Vector(1, 0, 0), Vector(0, 1, 0), 1e-7f));

  VMatrix axis;
  MatrixBuildRotationAboutAxis(axis, Vector(0, 0, 1), 90);
  EXPECT_TRUE(MatNear(axis, m, 1e-7f));
  EXPECT_EQ(axis.m[3][3], 1.0f);
  VMatrix copy;
  MatrixCopy(axis, copy);
  MatrixCopy(copy, copy);
  EXPECT_EQ(copy, axis);
}

TEST(MatrixBuildOrtho, BoxCornersToClipRange) {
  VMatrix m;
  MatrixBuildOrtho(m, -4, 3, 6, -2, 1, 11);
  const struct {
    Vector in, out;
  } cases[] = {
      {{-4, 3, -1}, {-1, -1, 0}},
      {{6, -2, -11}, {1, 1, 1}},
      {{1, 0.5f, -6}, {0, 0, 0.5f}},
  };
  for (const auto &c : cases) {
    Vector out;
    Vector3DMultiplyPositionProjective(m, c.in, out);
    EXPECT_TRUE(VecNear(out, c.out, 1e-6f));
  }
}

TEST(MatrixBuildPerspectiveX, FrustumEdgesAndDepth) {
  const float zNear = 2, zFar = 100, aspect = 16.0f / 9.0f;
  VMatrix m;
  MatrixBuildPerspectiveX(m, 90, aspect, zNear, zFar);
  // A 90-degree field of view: the right edge is where x equals depth.
  const struct {
    Vector in, out;
  } cases[] = {
      {{0, 0, -zNear}, {0, 0, 0}},
      {{0, 0, -zFar}, {0, 0, 1}},
      {{zNear, 0, -zNear}, {1, 0, 0}},
      {{0, -zFar / aspect, -zFar}, {0, -1, 1}},
  };
  for (const auto &c : cases) {
    Vector out;
    Vector3DMultiplyPositionProjective(m, c.in, out);
    EXPECT_TRUE(VecNear(out, c.out, 1e-5f));
  }

  VMatrix full, sub;
  MatrixBuildPerspectiveOffCenterX(full, 90, aspect, zNear, zFar, 0, 1, 0, 1);
  EXPECT_TRUE(MatNear(full, m, 1e-6f));
  // The right half of the view fills the whole clip range.
  MatrixBuildPerspectiveOffCenterX(sub, 90, aspect, zNear, zFar, 0, 1, 0.5f, 1);
  Vector out;
  Vector3DMultiplyPositionProjective(sub, Vector(0, 0, -zNear), out);
  EXPECT_NEAR(out.x, -1.0f, 1e-6f);
  Vector3DMultiplyPositionProjective(sub, Vector(zNear, 0, -zNear), out);
  EXPECT_NEAR(out.x, 1.0f, 1e-6f);
}

TEST(MatrixBuildPerspective, TextureSpace) {
  VMatrix m;
  MatrixBuildPerspective(m, 90, 60, 1, 50);
  const float ty = std::tan(DegToRad(30));
  const struct {
    Vector in, out;
  } cases[] = {
      {{0, 0, 1}, {0.5f, 0.5f, 0}},
      {{0, 0, 50}, {0.5f, 0.5f, 1}},
      {{10, 0, 10}, {0, 0.5f, 1.0f * 50 / 49 * (1 - 1.0f / 10)}},
      {{-10, 10 * ty, 10}, {1, 0, 1.0f * 50 / 49 * (1 - 1.0f / 10)}},
  };
  for (const auto &c : cases) {
    Vector out;
    Vector3DMultiplyPositionProjective(m, c.in, out);
    EXPECT_TRUE(VecNear(out, c.out, 1e-5f));
  }
}

} // namespace
