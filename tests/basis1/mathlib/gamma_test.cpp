// The gamma tables and the lookups through them.
#include "mathlib/gamma.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(GammaTable, EngineDefaultsGiveIdentityTextureGammaAndFullScreenRange) {
  BuildGammaTable(2.2f, 2.2f, 0.0f, 2);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(g_TextureGammaTable[i], i) << "index " << i;
  EXPECT_EQ(g_LinearToScreen[0], 0);
  EXPECT_EQ(g_LinearToScreen[1023], 255);
  EXPECT_EQ(g_LinearToTexture[0], 0);
  EXPECT_EQ(g_LinearToTexture[1023], 255);
  EXPECT_FLOAT_EQ(g_TextureToLinear[255], 1.0f);
  EXPECT_FLOAT_EQ(g_Gamma22ToLinear[128], float(std::pow(128 / 255.0, 2.2)));
  EXPECT_FLOAT_EQ(g_LinearToGamma22[128], float(std::pow(128 / 255.0, 1 / 2.2)));
}

TEST(GammaTable, OverbrightTablesHalveAtFactorTwoAndRoundHalfToEven) {
  BuildGammaTable(2.2f, 2.2f, 0.0f, 2);
  // Linear 1.0 at half scale is exactly 127.5: the even neighbour wins.
  EXPECT_EQ(g_OverbrightToScreenByte[1024], 128);
  EXPECT_FLOAT_EQ(g_OverbrightToScreen[1024], 0.5f);
  // Half scale leaves room for linear values up to 2^2.2.
  EXPECT_FLOAT_EQ(g_OverbrightToScreen[4095], float(std::pow(4095 / 1024.0, 1 / 2.2) * 0.5));

  struct Case {
    int overbright;
    int byteAt1024;
    float floatAt1024;
    int byteAt4095;
    float floatAt4095;
  };
  const Case cases[] = {
      {1, 255, 1.0f, 255, 1.0f}, {3, 255, 1.0f, 255, 1.0f}, {4, 64, 0.25f, 120, 0.4694133f}};
  for (const Case &c : cases) {
    BuildGammaTable(2.2f, 2.2f, 0.0f, c.overbright);
    EXPECT_EQ(g_OverbrightToScreenByte[1024], c.byteAt1024) << "overbright " << c.overbright;
    EXPECT_FLOAT_EQ(g_OverbrightToScreen[1024], c.floatAt1024) << "overbright " << c.overbright;
    EXPECT_EQ(g_OverbrightToScreenByte[4095], c.byteAt4095) << "overbright " << c.overbright;
    EXPECT_FLOAT_EQ(g_OverbrightToScreen[4095], c.floatAt4095) << "overbright " << c.overbright;
  }
}

TEST(GammaTable, GammaAboveThreeLimitsOnlyTheScreenTables) {
  BuildGammaTable(3.0f, 2.2f, 0.0f, 1);
  int screenAt3[1024];
  uint8 texAt3[256];
  std::copy(std::begin(g_LinearToScreen), std::end(g_LinearToScreen), screenAt3);
  std::copy(std::begin(g_TextureGammaTable), std::end(g_TextureGammaTable), texAt3);
  const float overbrightAt3 = g_OverbrightToScreen[512];

  BuildGammaTable(4.0f, 2.2f, 0.0f, 1);
  EXPECT_TRUE(std::equal(std::begin(screenAt3), std::end(screenAt3), g_LinearToScreen));
  EXPECT_TRUE(std::equal(std::begin(texAt3), std::end(texAt3), g_TextureGammaTable));
  EXPECT_FLOAT_EQ(g_OverbrightToScreen[512], float(std::pow(0.5, 1 / 4.0)));
  EXPECT_NE(g_OverbrightToScreen[512], overbrightAt3);
}

TEST(GammaTable, BrightnessCurveLiftsTheDarkEnd) {
  // Brightness 0 puts the threshold at an eighth, where the curve is the
  // identity; with gamma 1 the table is a plain rescale.
  BuildGammaTable(1.0f, 1.0f, 0.0f, 1);
  for (int i = 0; i < 1024; ++i)
    ASSERT_EQ(g_LinearToScreen[i], int(i / 1023.0 * 255.0)) << "index " << i;

  // Brightness 1: threshold 0.05, so linear 51/1023 (just below it) maps to
  // 51/1023 / 0.05 × 0.125 = 0.12463 -> 31.
  BuildGammaTable(1.0f, 1.0f, 1.0f, 1);
  EXPECT_EQ(g_LinearToScreen[51], 31);
  EXPECT_EQ(g_LinearToScreen[1023], 255);

  // Brightness above 1 also scales the input; the top saturates.
  BuildGammaTable(1.0f, 1.0f, 2.0f, 1);
  EXPECT_EQ(g_LinearToScreen[600], 255);
  for (int i = 1; i < 1024; ++i)
    ASSERT_LE(g_LinearToScreen[i - 1], g_LinearToScreen[i]) << "index " << i;
}

TEST(GammaTable, OddSettingsStayInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float gamma : {0.0f, -1.0f, nan, 1e-30f}) {
    for (float texGamma : {0.0f, -2.0f, nan}) {
      BuildGammaTable(gamma, texGamma, 0.5f, 2);
      for (int v : g_LinearToScreen)
        ASSERT_TRUE(v >= 0 && v <= 255);
      for (int v : g_LinearToTexture)
        ASSERT_TRUE(v >= 0 && v <= 255);
    }
  }
}

TEST(GammaLookup, IndexesAreKeptInsideTheTables) {
  BuildGammaTable(2.2f, 2.2f, 0.0f, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();

  EXPECT_EQ(TexLightToLinear(-1), 0.0f);
  EXPECT_EQ(TexLightToLinear(0), 0.0f);
  EXPECT_EQ(TexLightToLinear(128), g_TextureToLinear[128]);
  EXPECT_EQ(TexLightToLinear(256), 1.0f);
  EXPECT_EQ(TexLightToLinear(100000), 1.0f);

  struct Case {
    float linear;
    int index;
  };
  const Case cases[] = {{-0.5f, 0}, {0.0f, 0},   {0.5f, 511}, {1.0f, 1023}, {2.0f, 1023},
                        {-inf, 0},  {inf, 1023}, {nan, 0},    {1e30f, 1023}};
  for (const Case &c : cases) {
    EXPECT_EQ(LinearToTexture(c.linear), g_LinearToTexture[c.index]) << c.linear;
    EXPECT_EQ(LinearToScreenGamma(c.linear), g_LinearToScreen[c.index]) << c.linear;
  }
}

} // namespace
