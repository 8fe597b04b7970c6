// Approximations that trade precision for speed (the sound attenuation code
// and the model lighting use them) and a float comparison by units in the
// last place. Pure functions, safe from any thread.
#pragma once

// a to the power x for a > 0, from bit-level estimates of log2 and exp2;
// exact at whole-number exponents of powers of two. 0 for a at or below
// FLT_EPSILON. Results beyond the float range become 0 or infinity.
float FastPow(float a, float x);
// 10 to the power x by the same exponential step.
float FastPow10(float x);
// cos x from a quadrant reduction and a short odd polynomial; within about
// 2e-4 of the true value and even in x.
float FastCos(float x);

// True when a and b are at most maxUlps representable floats apart. An
// infinity only equals itself, NaN equals nothing, and values of opposite
// sign are equal only when both are zero.
bool AlmostEqual(float a, float b, int maxUlps);
