// Colour encodings that lighting data uses: the shared-exponent colour of
// lightmap samples, the sRGB curve, the console display's piecewise-linear
// gamma curve and HSV. Pure functions, safe from any thread.
#pragma once

#include "basis0/platform.h"
#include "mathlib/vector.h"

// (r, g, b) × 2^exponent: a light sample in four bytes, as stored in map
// lighting lumps.
struct ColorRGBExp32 {
  uint8 r, g, b;
  int8 exponent;
};
static_assert(sizeof(ColorRGBExp32) == 4);

// Each component c × 2^exponent.
void RGBExp32ToVector(const ColorRGBExp32 &in, Vector &out);
// Shares the exponent that puts the largest component in 128..255; the
// others are truncated at that scale. Zero gives zeros with exponent 0.
// Negative components store 0; the exponent is kept within its byte, so
// colours below 2^-121 lose precision and infinities store 255.
void VectorToRGBExp32(const Vector &in, ColorRGBExp32 &out);

// The sRGB decoding and encoding (IEC 61966-2-1), input limited to 0..1.
float SrgbGammaToLinear(float x);
float SrgbLinearToGamma(float x);
// The console display's piecewise-linear gamma curve and its inverse,
// input and output limited to 0..1.
float X360GammaToLinear(float x);
float LinearToX360Gamma(float x);
// An sRGB value re-encoded for the console display curve.
float SrgbGammaToX360Gamma(float x);

// rgb 0..1 to (hue in degrees, saturation, value); a grey has hue -1.
void RGBtoHSV(const Vector &rgb, Vector &hsv);
// The inverse; hue 360 counts as 0, and a hue outside 0..360 leaves rgb
// untouched unless the saturation is 0.
void HSVtoRGB(const Vector &hsv, Vector &rgb);
