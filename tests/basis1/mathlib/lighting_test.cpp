// The bump basis and the spot light's cone factor.
#include "mathlib/bumpvects.h"
#include "mathlib/lightdesc.h"

#include "math_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(BumpBasis, IsOrthonormalAroundZ) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(g_localBumpBasis[i].Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(g_localBumpBasis[i].z, 1.0f / std::sqrt(3.0f), 1e-6f);
    for (int j = i + 1; j < 3; ++j)
      EXPECT_NEAR(DotProduct(g_localBumpBasis[i], g_localBumpBasis[j]), 0.0f, 1e-6f);
  }
}

TEST(BumpNormals, FollowTheTextureAxesAndMirrorWithThem) {
  const Vector n(0, 0, 1);
  Vector out[3];
  GetBumpNormals(Vector(1, 0, 0), Vector(0, 1, 0), n, n, out);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(VecNear(out[i], g_localBumpBasis[i], 1e-6f)) << i;

  // A mirrored mapping flips the t axis; the s axis and normal stay.
  GetBumpNormals(Vector(1, 0, 0), Vector(0, -1, 0), n, n, out);
  for (int i = 0; i < 3; ++i) {
    const Vector &b = g_localBumpBasis[i];
    EXPECT_TRUE(VecNear(out[i], Vector(b.x, -b.y, b.z), 1e-6f)) << i;
  }
}

TEST(BumpNormals, OrthonormalAroundASmoothedNormal) {
  // Skewed, unnormalised texture axes on a sloped surface whose smoothed
  // normal leans away from the flat one.
  const Vector s(2, 0.5f, 0.3f), t(0.2f, 3, -0.1f);
  Vector flat = CrossProduct(s, t);
  VectorNormalize(flat);
  Vector smoothed = flat + Vector(0.1f, -0.2f, 0);
  VectorNormalize(smoothed);

  Vector out[3];
  GetBumpNormals(s, t, flat, smoothed, out);
  Vector sum(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(out[i].Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(DotProduct(out[i], smoothed), 1.0f / std::sqrt(3.0f), 1e-5f);
    for (int j = i + 1; j < 3; ++j)
      EXPECT_NEAR(DotProduct(out[i], out[j]), 0.0f, 1e-5f);
    sum += out[i];
  }
  EXPECT_TRUE(VecNear(sum, smoothed * std::sqrt(3.0f), 1e-5f));
  // The first direction leans along s.
  EXPECT_GT(DotProduct(out[0], s), 0.0f);
}

TEST(ConeFactor, InverseOfTheConeEdgeOrOne) {
  struct Case {
    float thetaDot, phiDot, expected;
  };
  const Case cases[] = {{0.9f, 0.5f, 2.5f},
                        {1.0f, 0.0f, 1.0f},
                        {0.5f, 0.5f, 1.0f},
                        {0.4f, 0.5f, 1.0f},
                        {0.5f + 1e-7f, 0.5f, 1.0f / ((0.5f + 1e-7f) - 0.5f)}};
  for (const Case &c : cases) {
    LightDescription_t light{};
    light.m_ThetaDot = c.thetaDot;
    light.m_PhiDot = c.phiDot;
    RecalculateConeFactor(light);
    EXPECT_FLOAT_EQ(light.m_OneOver_ThetaDot_Minus_PhiDot, c.expected) << c.thetaDot << " - " << c.phiDot;
  }
}

} // namespace
