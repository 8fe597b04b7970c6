// Start-up of the math library.
#include "mathlib/mathlib_init.h"

#include "mathlib/gamma.h"
#include "mathlib/simdrandom.h"

#include <gtest/gtest.h>

namespace {

TEST(MathLibInit, BuildsTablesAndSeedsOnceOnly) {
  MathLib_Init(2.2f, 2.2f, 0.0f, 2, false, true, true, false);
  EXPECT_EQ(g_OverbrightToScreenByte[1024], 128);
  EXPECT_FLOAT_EQ(GetSIMDRandStreamContext(0).m_Groups[0][0], 0.19239807f);

  // A second call changes nothing.
  MathLib_Init(1.0f, 1.0f, 0.0f, 4);
  EXPECT_EQ(g_OverbrightToScreenByte[1024], 128);
  EXPECT_TRUE(MathLib_SSEEnabled() && MathLib_SSE2Enabled() && MathLib_MMXEnabled() &&
              MathLib_3DNowEnabled());
}

TEST(MathLibInitDeathTest, ProcessorWithoutSSEOrSSE2IsFatal) {
  MathLib_CheckProcessor(true, true);
  EXPECT_EXIT(MathLib_CheckProcessor(false, true), testing::ExitedWithCode(100),
              "SSE and SSE2 are required.");
  EXPECT_EXIT(MathLib_CheckProcessor(true, false), testing::ExitedWithCode(100),
              "SSE and SSE2 are required.");
}

} // namespace
