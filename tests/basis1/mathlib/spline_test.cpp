// Shaping curves, splines, knot lookups and soft range limiting.
#include "math_test_util.h"
#include "mathlib/spline.h"

namespace {

TEST(Bias, FixedPointsAndSquare) {
  for (float x : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
    EXPECT_NEAR(Bias(x, 0.5f), x, 1e-5f);
  for (float x : {0.2f, 0.7f})
    EXPECT_NEAR(Bias(x, 0.25f), x * x, 1e-5f);
  for (float amount : {0.01f, 0.25f, 0.5f, 0.9f, 1.0f, 2.0f}) {
    EXPECT_EQ(Bias(1.0f, amount), 1.0f) << amount;
    if (amount < 1.0f) {
      EXPECT_EQ(Bias(0.0f, amount), 0.0f) << amount;
    }
  }
  EXPECT_GT(Bias(0.3f, 0.8f), 0.3f);
  EXPECT_LT(Bias(0.3f, 0.2f), 0.3f);
}

TEST(GainCurve, SymmetricAboutTheMiddle) {
  for (float amount : {0.1f, 0.3f, 0.5f, 0.9f}) {
    EXPECT_NEAR(GainCurve(0.5f, amount), 0.5f, 1e-6f) << amount;
    EXPECT_NEAR(GainCurve(0.2f, amount) + GainCurve(0.8f, amount), 1.0f, 1e-6f) << amount;
    EXPECT_EQ(GainCurve(0.0f, amount), 0.0f);
    EXPECT_EQ(GainCurve(1.0f, amount), 1.0f);
  }
  EXPECT_NEAR(GainCurve(0.3f, 0.5f), 0.3f, 1e-6f);
}

TEST(CosineEase, Points) {
  EXPECT_NEAR(CosineEase(0.0f), 0.0f, 1e-7f);
  EXPECT_NEAR(CosineEase(0.5f), 0.5f, 1e-7f);
  EXPECT_NEAR(CosineEase(1.0f), 1.0f, 1e-7f);
  EXPECT_NEAR(CosineEase(0.25f), 0.14644661f, 1e-6f);
}

const Vector kA(-1, 2, 0), kB(0, 0, 1), kC(3, 1, 1), kD(5, -2, 4);

TEST(CatmullRomSpline, EndpointsLinearityAndTangent) {
  Vector out;
  CatmullRomSpline(kA, kB, kC, kD, 0.0f, out);
  EXPECT_EQ(out, kB);
  CatmullRomSpline(kA, kB, kC, kD, 1.0f, out);
  EXPECT_TRUE(VecNear(out, kC, 1e-6f));

  // Equally spaced collinear points move linearly.
  const Vector step(1, 2, -1), start(4, 4, 4);
  for (float t : {0.1f, 0.5f, 0.8f}) {
    CatmullRomSpline(start, start + step, start + step * 2, start + step * 3, t, out);
    EXPECT_TRUE(VecNear(out, start + step * (1 + t), 1e-5f)) << t;
  }

  // The tangent matches a finite difference.
  const float t = 0.4f, h = 1e-3f;
  Vector before, after, tangent;
  CatmullRomSpline(kA, kB, kC, kD, t - h, before);
  CatmullRomSpline(kA, kB, kC, kD, t + h, after);
  CatmullRomSplineTangent(kA, kB, kC, kD, t, tangent);
  EXPECT_TRUE(VecNear(tangent, (after - before) / (2 * h), 2e-3f));
}

TEST(CatmullRomSpline, NormalizedVariants) {
  // Moving A further out along its direction changes nothing once the
  // outer points are normalised to the middle segment's length.
  Vector near, far;
  CatmullRomSplineNormalized(kA, kB, kC, kD, 0.3f, near);
  CatmullRomSplineNormalized(kB + (kA - kB) * 7.0f, kB, kC, kD, 0.3f, far);
  EXPECT_TRUE(VecNear(near, far, 1e-5f));
  Vector out;
  CatmullRomSplineNormalized(kA, kB, kC, kD, 1.0f, out);
  EXPECT_TRUE(VecNear(out, kC, 1e-5f));

  // Normalising x: A and D are scaled to span the middle segment's x.
  const Vector a(-10, 0, 0), b(0, 0, 0), c(1, 1, 0), d(3, 5, 0);
  Vector normalised, expect;
  CatmullRomSplineNormalizeX(a, b, c, d, 0.5f, normalised);
  CatmullRomSpline(Vector(-1, 0, 0), b, c, Vector(2, 3, 0), 0.5f, expect);
  EXPECT_TRUE(VecNear(normalised, expect, 1e-6f));
  // A zero middle span leaves the points alone.
  CatmullRomSplineNormalizeX(a, b, Vector(0, 1, 0), d, 0.5f, normalised);
  CatmullRomSpline(a, b, Vector(0, 1, 0), d, 0.5f, expect);
  EXPECT_EQ(normalised, expect);
}

TEST(HermiteSpline, EndpointsAndTangents) {
  Vector out;
  HermiteSpline(kB, kC, kA, kD, 0.0f, out);
  EXPECT_EQ(out, kB);
  HermiteSpline(kB, kC, kA, kD, 1.0f, out);
  EXPECT_EQ(out, kC);
  EXPECT_EQ(HermiteSpline(0.75f, 1.0f, 0.75f, 0.0f, 0.0f), 0.75f);
  EXPECT_EQ(HermiteSpline(0.75f, 1.0f, 0.75f, 0.0f, 1.0f), 1.0f);
  EXPECT_NEAR(HermiteSpline(0.0f, 1.0f, 1.0f, 1.0f, 0.3f), 0.3f, 1e-6f);

  Vector threePoint, explicitTangents;
  HermiteSpline(kA, kB, kC, 0.6f, threePoint);
  HermiteSpline(kB, kC, kB - kA, kC - kB, 0.6f, explicitTangents);
  EXPECT_EQ(threePoint, explicitTangents);
}

TEST(KochanekBartelsSpline, ZeroParametersIsCatmullRom) {
  for (float t : {0.0f, 0.25f, 0.7f, 1.0f}) {
    Vector kb, cr;
    KochanekBartelsSpline(0, 0, 0, kA, kB, kC, kD, t, kb);
    CatmullRomSpline(kA, kB, kC, kD, t, cr);
    EXPECT_TRUE(VecNear(kb, cr, 1e-5f)) << t;
  }
  // Any parameters still run from B to C.
  Vector out;
  KochanekBartelsSpline(0.3f, -0.5f, 0.2f, kA, kB, kC, kD, 0.0f, out);
  EXPECT_EQ(out, kB);
  KochanekBartelsSpline(0.3f, -0.5f, 0.2f, kA, kB, kC, kD, 1.0f, out);
  EXPECT_TRUE(VecNear(out, kC, 1e-5f));
  // Full tension: zero tangents at both ends, the cubic ease.
  Vector eased, cubic;
  KochanekBartelsSpline(1, 0, 0, kA, kB, kC, kD, 0.3f, eased);
  CubicSpline(kA, kB, kC, kD, 0.3f, cubic);
  EXPECT_TRUE(VecNear(eased, cubic, 1e-6f));

  Vector normalised, catmull;
  KochanekBartelsSplineNormalizeX(0, 0, 0, Vector(-10, 0, 0), Vector(0, 0, 0), Vector(1, 1, 0),
                                  Vector(3, 5, 0), 0.5f, normalised);
  CatmullRomSplineNormalizeX(Vector(-10, 0, 0), Vector(0, 0, 0), Vector(1, 1, 0), Vector(3, 5, 0), 0.5f,
                             catmull);
  EXPECT_TRUE(VecNear(normalised, catmull, 1e-6f));
}

TEST(CubicAndBSpline, Values) {
  Vector out;
  CubicSpline(kA, kB, kC, kD, 0.5f, out);
  EXPECT_TRUE(VecNear(out, (kB + kC) * 0.5f, 1e-6f));
  CubicSpline(Vector(100, 100, 100), kB, kC, Vector(-9, -9, -9), 0.5f, out);
  EXPECT_TRUE(VecNear(out, (kB + kC) * 0.5f, 1e-6f));

  // At t = 0 a B-spline sits at (A + 4B + C) / 6.
  BSpline(kA, kB, kC, kD, 0.0f, out);
  EXPECT_TRUE(VecNear(out, (kA + kB * 4 + kC) / 6.0f, 1e-6f));
  BSpline(kA, kB, kC, kD, 1.0f, out);
  EXPECT_TRUE(VecNear(out, (kB + kC * 4 + kD) / 6.0f, 1e-6f));
  // The weights sum to one, so equal points stay put.
  BSpline(kC, kC, kC, kC, 0.37f, out);
  EXPECT_TRUE(VecNear(out, kC, 1e-6f));
}

TEST(InterpolateKnots, InsideOutsideAndWrap) {
  const float positions[] = {0, 10, 20};
  const float values[] = {1, 2, 3};
  const struct {
    float position;
    bool wrap;
    float a, b, fraction;
  } cases[] = {
      {15, false, 2, 3, 0.5f},    {15, true, 2, 3, 0.5f}, {25, false, 3, 3, 1}, {25, true, 3, 1, 0.5f},
      {-5, false, 1, 1, 1},       {-5, true, 3, 1, 0.5f}, {10, false, 1, 2, 1}, {0, false, 1, 1, 1},
      {2.5f, false, 1, 2, 0.25f}, {20, true, 2, 3, 1},
  };
  for (const auto &c : cases) {
    float a = -1, b = -1, fraction = -1;
    InterpolateKnots(positions, values, 3, 30, c.position, c.wrap, a, b, fraction);
    EXPECT_EQ(a, c.a) << c.position << " " << c.wrap;
    EXPECT_EQ(b, c.b) << c.position << " " << c.wrap;
    EXPECT_FLOAT_EQ(fraction, c.fraction) << c.position << " " << c.wrap;
  }

  // Many knots, with a first knot after 0 and a wrap before it.
  const float pos8[] = {5, 6, 7, 8, 9, 10, 11, 20};
  const float val8[] = {0, 1, 2, 3, 4, 5, 6, 7};
  float a, b, fraction;
  InterpolateKnots(pos8, val8, 8, 30, 10.5f, false, a, b, fraction);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_FLOAT_EQ(fraction, 0.5f);
  InterpolateKnots(pos8, val8, 8, 30, 2, true, a, b, fraction);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 0);
  EXPECT_FLOAT_EQ(fraction, 12.0f / 15.0f);

  // A period that leaves no span gives fraction 0 rather than NaN.
  InterpolateKnots(positions, values, 3, 20, 25, true, a, b, fraction);
  EXPECT_EQ(fraction, 0.0f);
}

TEST(SoftRangeCompress, MiddleLinearEdgesCompressed) {
  // The middle half of the range passes through unchanged.
  EXPECT_NEAR(SoftRangeCompress(0, -10, 10, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(SoftRangeCompress(5, -10, 10, 0), 5.0f, 1e-6f);
  EXPECT_NEAR(SoftRangeCompress(-7, -10, 10, 0), -7.0f, 1e-5f);
  // Beyond three quarters the curve flattens and never leaves the range.
  const float at9 = SoftRangeCompress(9, -10, 10, 0);
  EXPECT_GT(at9, 7.5f);
  EXPECT_LT(at9, 9.0f);
  EXPECT_NEAR(SoftRangeCompress(100, -10, 10, 0), 10.0f, 1e-6f);
  EXPECT_NEAR(SoftRangeCompress(-100, -10, 10, 0), -10.0f, 1e-6f);
  // The result is an offset from base, base held within the range.
  EXPECT_NEAR(SoftRangeCompress(2, 0, 100, 50), 2.0f, 1e-5f);
  EXPECT_NEAR(SoftRangeCompress(1000, 0, 100, 50), 50.0f, 1e-5f);
  // base 500 is held at 100, where the top edge compresses to 93.6.
  EXPECT_NEAR(SoftRangeCompress(0, 0, 100, 500), -6.4f, 1e-4f);
  // An empty range has nowhere to go.
  EXPECT_EQ(SoftRangeCompress(3, 5, 5, 5), 0.0f);
}

} // namespace
