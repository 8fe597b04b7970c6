// Start-up of the math library: the processor check, the gamma tables and
// the random states. Called once by the engine on the main thread before any
// other math function runs; later calls return at once.
#pragma once

// The four permissions are accepted for the callers' sake and have no
// effect: the math library always uses SSE and SSE2.
void MathLib_Init(float gamma, float texGamma, float brightness, int overbright, bool allow3DNow = true,
                  bool allowSSE = true, bool allowSSE2 = true, bool allowMMX = true);

// Ends the process through basis0's fatal Error with "SSE and SSE2 are
// required." unless the processor has both.
void MathLib_CheckProcessor(bool hasSSE, bool hasSSE2);

// Whether the math library uses each instruction set; always yes.
bool MathLib_MMXEnabled();
bool MathLib_SSEEnabled();
bool MathLib_SSE2Enabled();
bool MathLib_3DNowEnabled();
