// Angles to directions and back, and angle arithmetic.
#include "math_test_util.h"

namespace {

TEST(AnglesToVectors, AxesForKnownAngles) {
  struct Case {
    QAngle angles;
    Vector forward, right, up;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{90, 0, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
      {{0, 90, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
  };
  for (const Case &c : cases) {
    Vector f, r, u, fOnly;
    AnglesToVectors(c.angles, &f, &r, &u);
    AnglesToVectors(c.angles, &fOnly);
    EXPECT_TRUE(VecNear(f, c.forward, 1e-6f));
    EXPECT_TRUE(VecNear(r, c.right, 1e-6f));
    EXPECT_TRUE(VecNear(u, c.up, 1e-6f));
    EXPECT_EQ(fOnly, f);
  }
  Vector up;
  AnglesToVectors(QAngle(0, 0, 0), nullptr, nullptr, &up);
  EXPECT_TRUE(VecNear(up, Vector(0, 0, 1), 0.0f));
}

TEST(AnglesToVectors, MatchesMatrixColumnsAndTranspose) {
  const QAngle angles(-35, 120, 17);
  Vector f, r, u, a, b, c;
  AnglesToVectors(angles, &f, &r, &u);
  AnglesToVectorsTranspose(angles, &a, &b, &c);
  matrix3x4_t m;
  AnglesToMatrix(angles, m);
  Vector col0, col1, col2;
  MatrixGetColumn(m, 0, col0);
  MatrixGetColumn(m, 1, col1);
  MatrixGetColumn(m, 2, col2);
  EXPECT_EQ(col0, f);
  EXPECT_TRUE(VecNear(col1, -r, 1e-7f));
  EXPECT_EQ(col2, u);
  EXPECT_EQ(a, Vector(m[0][0], m[0][1], m[0][2]));
  EXPECT_EQ(b, Vector(m[1][0], m[1][1], m[1][2]));
  EXPECT_EQ(c, Vector(m[2][0], m[2][1], m[2][2]));
  EXPECT_EQ(m.GetOrigin(), vec3_origin);
}

TEST(VectorToAngles, PitchAndYawInZeroTo360) {
  struct Case {
    Vector forward;
    float pitch, yaw;
  } cases[] = {
      {{0, 0, 1}, 270, 0},  {{0, 0, -1}, 90, 0}, {{1, 0, 0}, 0, 0},     {{-1, 0, 0}, 0, 180},
      {{0, -1, 0}, 0, 270}, {{0, 1, 0}, 0, 90},  {{1, 1, 0}, 0, 45},    {{1, 0, -1}, 45, 0},
      {{1, 0, 1}, 315, 0},  {{0, 0, 0}, 90, 0},  {{-1, -1, 0}, 0, 225},
  };
  for (const Case &c : cases) {
    QAngle a(1, 1, 1);
    VectorToAngles(c.forward, a);
    EXPECT_NEAR(a.x, c.pitch, 1e-4f) << c.forward.x << " " << c.forward.y << " " << c.forward.z;
    EXPECT_NEAR(a.y, c.yaw, 1e-4f) << c.forward.x << " " << c.forward.y << " " << c.forward.z;
    EXPECT_EQ(a.z, 0.0f);
  }
}

TEST(VectorToAngles, InvertsAnglesToVectors) {
  const QAngle angles(30, 200, 0);
  Vector f;
  AnglesToVectors(angles, &f);
  QAngle back;
  VectorToAngles(f, back);
  EXPECT_TRUE(AngNear(back, angles, 1e-3f));
}

TEST(VectorAnglesWithUp, RecoversRollAndHandlesVertical) {
  const QAngle angles(-20, 60, 35);
  Vector f, r, u;
  AnglesToVectors(angles, &f, &r, &u);
  QAngle back;
  VectorAnglesWithUp(f, u, back);
  EXPECT_TRUE(AngNear(back, angles, 1e-3f));

  // Looking straight down with the up hint along +x: roll folds into yaw.
  VectorAnglesWithUp(Vector(0, 0, -1), Vector(1, 0, 0), back);
  EXPECT_NEAR(back.x, 90.0f, 1e-4f);
  EXPECT_NEAR(back.y, 0.0f, 1e-4f);
  EXPECT_EQ(back.z, 0.0f);
}

TEST(AngleNormalize, BothRanges) {
  const struct {
    float in, out;
  } signedCases[] = {{190, -170}, {-190, 170}, {540, 180}, {-540, -180}, {180, 180}, {720, 0}, {45, 45}};
  for (const auto &c : signedCases)
    EXPECT_EQ(AngleNormalize(c.in), c.out) << c.in;

  const struct {
    float in, out;
  } positiveCases[] = {{-90, 270}, {360, 0}, {725, 5}, {-720, 0}, {359.5f, 359.5f}};
  for (const auto &c : positiveCases)
    EXPECT_EQ(AngleNormalizePositive(c.in), c.out) << c.in;
}

TEST(StepAngleTowards, QuantisesThenStepsTheShortWay) {
  // 350 quantises to 63715 steps of 360/65536 degrees.
  EXPECT_EQ(StepAngleTowards(10, 350, 5), 63715 * 0.005493164f + 5.0f);
  EXPECT_NEAR(StepAngleTowards(10, 350, 5), 354.99695f, 1e-4f);
  // Negative speed steps the same way.
  EXPECT_EQ(StepAngleTowards(10, 350, -5), StepAngleTowards(10, 350, 5));
  // Within reach: the quantised target.
  EXPECT_EQ(StepAngleTowards(91, 80, 20), 16566 * 0.005493164f);
  // Backwards, across 0.
  EXPECT_EQ(StepAngleTowards(350, 10, 5), 1820 * 0.005493164f - 5.0f);
  // A negative angle quantises into [0, 360).
  EXPECT_EQ(StepAngleTowards(-10, -10, 1), (65536 - 1820) * 0.005493164f);
  // Angles far beyond a 32-bit step count still give a defined result.
  const float far = StepAngleTowards(1e9f, 1e9f, 1);
  EXPECT_GE(far, 0.0f);
  EXPECT_LT(far, 360.0f);
}

TEST(AngleDifference, ShortestSignedDifference) {
  const struct {
    float a, b, diff;
  } cases[] = {{10, 350, 20}, {350, 10, -20}, {0, 180, 180}, {180, 0, -180}, {90, 0, 90}, {-170, 170, 20}};
  for (const auto &c : cases)
    EXPECT_EQ(AngleDifference(c.a, c.b), c.diff) << c.a << " " << c.b;
}

TEST(AngleDelta, OneWrap) {
  const struct { float a, b, delta; } cases[] = {{10, 350, 20}, {350, 10, -20}, {0, 90, -90}, {720, 0, 360}};
  for (const auto &c : cases)
    EXPECT_EQ(AngleDelta(c.a, c.b), c.delta) << c.a << " " << c.b;
}

} // namespace
