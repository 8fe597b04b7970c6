// Start-up of the math library.
#include "mathlib/mathlib_init.h"

#include "basis0/dbg.h"
#include "mathlib/gamma.h"
#include "mathlib/simdrandom.h"

namespace {
bool s_bMathLibInitialized = false;
} // namespace

void MathLib_CheckProcessor(bool hasSSE, bool hasSSE2) {
  if (!hasSSE || !hasSSE2)
    Error("SSE and SSE2 are required.");
}

void MathLib_Init(float gamma, float texGamma, float brightness, int overbright, bool allow3DNow,
                  bool allowSSE, bool allowSSE2, bool allowMMX) {
  if (s_bMathLibInitialized)
    return;
  s_bMathLibInitialized = true;

  // basis0 does not report processor features yet; the compiler's own
  // query reads the same processor flags until it does.
  __builtin_cpu_init();
  MathLib_CheckProcessor(__builtin_cpu_supports("sse"), __builtin_cpu_supports("sse2"));

  BuildGammaTable(gamma, texGamma, brightness, overbright);
  SeedSIMDRandomTables(0x31415926);
}

bool MathLib_MMXEnabled() { return true; }
bool MathLib_SSEEnabled() { return true; }
bool MathLib_SSE2Enabled() { return true; }
bool MathLib_3DNowEnabled() { return true; }
