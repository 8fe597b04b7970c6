// The shared-exponent colour, sRGB, the console display curve and HSV.
#include "mathlib/colorconversion.h"

#include "math_test_util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

::testing::AssertionResult SameColor(const ColorRGBExp32 &c, int r, int g, int b, int exponent) {
  if (c.r == r && c.g == g && c.b == b && c.exponent == exponent)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ") exp " << int(c.exponent);
}

TEST(RGBExp32, EncodesWithTheLargestComponentInTheTopHalfOfAByte) {
  struct Case {
    Vector in;
    int r, g, b, exponent;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{1, 0.5f, 0.25f}, 128, 64, 32, -7}, {{0, 0, 0}, 0, 0, 0, 0},     {{0.25f, 1, 0.5f}, 32, 128, 64, -7},
      {{0.5f, 0.25f, 1}, 64, 32, 128, -7}, {{255, 1, 0}, 255, 1, 0, 0}, {{256, 1, 0}, 128, 0, 0, 1},
      {{3, 3, 3}, 192, 192, 192, -6},      // ties pick z; all equal
      {{-1, 0.5f, -0.25f}, 0, 128, 0, -8}, // negatives store 0
      {{3e38f, 0, 0}, 225, 0, 0, 120},     // the largest float
      {{1e-36f, 0, 0}, 170, 0, 0, -127},   // the lowest exponents are still exact
      {{inf, 1, 0}, 255, 0, 0, 121},
  };
  for (const Case &c : cases) {
    ColorRGBExp32 out;
    VectorToRGBExp32(c.in, out);
    EXPECT_TRUE(SameColor(out, c.r, c.g, c.b, c.exponent)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
  }
}

TEST(RGBExp32, TinyColoursKeepTheExponentInItsByte) {
  ColorRGBExp32 out;
  VectorToRGBExp32(Vector(1e-40f, 0, 0), out); // a denormal: exponent field 0
  EXPECT_EQ(out.exponent, -128);
  EXPECT_EQ(out.r, int(1e-40 * std::ldexp(1.0, 128)));
  VectorToRGBExp32(Vector(std::numeric_limits<float>::quiet_NaN(), 1, 1), out);
  EXPECT_EQ(out.r, 0);
}

TEST(RGBExp32, DecodesExactly) {
  Vector v;
  RGBExp32ToVector(ColorRGBExp32{128, 64, 32, -7}, v);
  EXPECT_EQ(v, Vector(1, 0.5f, 0.25f));

  // Round trip over the byte range at several exponents.
  for (int exponent : {-20, -7, 0, 5}) {
    for (int c = 128; c < 256; ++c) {
      const ColorRGBExp32 in{uint8(c), uint8(c / 2), 3, int8(exponent)};
      RGBExp32ToVector(in, v);
      ColorRGBExp32 back;
      VectorToRGBExp32(v, back);
      ASSERT_TRUE(SameColor(back, in.r, in.g, in.b, in.exponent)) << c << " at " << exponent;
    }
  }
  RGBExp32ToVector(ColorRGBExp32{255, 1, 0, -128}, v);
  EXPECT_GT(v.x, 0.0f);
  // The encoder never writes exponents above 120; beyond that the decoded
  // value exceeds the float range.
  RGBExp32ToVector(ColorRGBExp32{255, 255, 255, 127}, v);
  EXPECT_EQ(v.x, std::numeric_limits<float>::infinity());
}

TEST(SrgbCurve, KnownPointsAndRoundTrip) {
  struct Case {
    float gamma, linear;
  };
  const Case cases[] = {
      {0, 0}, {1, 1}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.21404114f}, {0.02f, 0.02f / 12.92f}};
  for (const Case &c : cases) {
    EXPECT_NEAR(SrgbGammaToLinear(c.gamma), c.linear, 1e-6f) << c.gamma;
    EXPECT_NEAR(SrgbLinearToGamma(c.linear), c.gamma, 1e-5f) << c.linear;
  }
  EXPECT_EQ(SrgbGammaToLinear(-1), 0.0f);
  EXPECT_EQ(SrgbGammaToLinear(2), 1.0f);
  EXPECT_EQ(SrgbLinearToGamma(-1), 0.0f);
  EXPECT_NEAR(SrgbLinearToGamma(2), 1.0f, 1e-6f);
  for (float x = 0; x <= 1.0f; x += 1.0f / 512)
    ASSERT_NEAR(SrgbLinearToGamma(SrgbGammaToLinear(x)), x, 1e-5f) << x;
}

TEST(X360Curve, EndsAndRoundTrip) {
  EXPECT_EQ(X360GammaToLinear(0), 0.0f);
  EXPECT_EQ(X360GammaToLinear(1), 1.0f);
  EXPECT_EQ(X360GammaToLinear(-3), 0.0f);
  EXPECT_EQ(X360GammaToLinear(3), 1.0f);
  EXPECT_EQ(LinearToX360Gamma(0), 0.0f);
  EXPECT_NEAR(LinearToX360Gamma(1), 1.0f, 1e-6f);
  EXPECT_EQ(LinearToX360Gamma(5), 1.0f);
  // Segment starts: 64/255 gives 64/1023, 96/255 gives 128/1023, and 192/255
  // gives 512 plus its correction of 512/128.
  EXPECT_NEAR(X360GammaToLinear(64.0f / 255), 64.0f / 1023, 1e-6f);
  EXPECT_NEAR(X360GammaToLinear(96.0f / 255), 128.0f / 1023, 1e-6f);
  EXPECT_NEAR(X360GammaToLinear(192.0f / 255), 516.0f / 1023, 1e-6f);
  for (float x = 0; x <= 1.0f; x += 1.0f / 1024)
    ASSERT_NEAR(LinearToX360Gamma(X360GammaToLinear(x)), x, 1.0f / 255) << x;
  EXPECT_NEAR(SrgbGammaToX360Gamma(0.5f), LinearToX360Gamma(SrgbGammaToLinear(0.5f)), 0);
}

TEST(HSV, ConversionsTable) {
  struct Case {
    Vector rgb, hsv;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f}, {-1, 0, 0.5f}},
      {{0, 0, 0}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 1, 1}},
      {{1, 1, 0}, {60, 1, 1}},
      {{0, 1, 0}, {120, 1, 1}},
      {{0, 1, 1}, {180, 1, 1}},
      {{0, 0, 1}, {240, 1, 1}},
      {{1, 0, 1}, {300, 1, 1}},
      {{1, 0, 0.5f}, {330, 1, 1}},
      {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
  };
  for (const Case &c : cases) {
    Vector hsv;
    RGBtoHSV(c.rgb, hsv);
    EXPECT_TRUE(VecNear(hsv, c.hsv, 1e-5f)) << c.rgb.x << ", " << c.rgb.y << ", " << c.rgb.z;
    if (c.hsv.y != 0) {
      Vector rgb;
      HSVtoRGB(c.hsv, rgb);
      EXPECT_TRUE(VecNear(rgb, c.rgb, 1e-5f)) << "hue " << c.hsv.x;
    }
  }
  Vector rgb;
  HSVtoRGB(Vector(360, 1, 1), rgb);
  EXPECT_EQ(rgb, Vector(1, 0, 0));
  HSVtoRGB(Vector(123, 0, 0.25f), rgb);
  EXPECT_EQ(rgb, Vector(0.25f, 0.25f, 0.25f));
}

TEST(HSV, HueOutsideTheCircleLeavesTheOutputAlone) {
  for (float hue : {-1.0f, 360.5f, 1000.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Vector rgb(7, 8, 9);
    HSVtoRGB(Vector(hue, 1, 1), rgb);
    EXPECT_EQ(rgb, Vector(7, 8, 9)) << hue;
  }
  Vector rgb;
  HSVtoRGB(Vector(std::nextafter(360.0f, 0.0f), 1, 1), rgb);
  EXPECT_TRUE(VecNear(rgb, Vector(1, 0, 0), 1e-5f));
}

} // namespace
