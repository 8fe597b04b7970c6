// The gamma lookup tables and the lookups through them.
#include "mathlib/gamma.h"

#include <algorithm>
#include <cmath>

uint8 g_TextureGammaTable[256];
int g_LinearToScreen[1024];
float g_TextureToLinear[256];
float g_Gamma22ToLinear[256];
float g_LinearToGamma22[256];
int g_LinearToTexture[1024];
float g_OverbrightToScreen[4096];
uint8 g_OverbrightToScreenByte[4096];

namespace {

// Truncates toward zero into [lo, hi]. Limits are applied before the
// conversion so that odd settings (a gamma of 0 or below gives infinities)
// cannot overflow the integer; NaN gives lo.
int TruncateInRange(double value, int lo, int hi) {
  if (!(value > lo))
    return lo;
  if (value >= hi)
    return hi;
  return int(value);
}

// The brightness threshold: the share of the linear range that the screen
// curve stretches over the first eighth of the output.
double BrightnessThreshold(float brightness) {
  if (brightness <= 0.0f)
    return 0.125;
  if (brightness > 1.0f)
    return 0.05;
  return 0.125 - double(brightness) * brightness * 0.075;
}

double OverbrightScale(int overbright) {
  if (overbright == 2)
    return 0.5;
  if (overbright == 4)
    return 0.25;
  return 1.0;
}

} // namespace

void BuildGammaTable(float gamma, float texGamma, float brightness, int overbright) {
  const float screenGamma = std::min(gamma, 3.0f);
  const float invScreenGamma = 1.0f / screenGamma;
  const double threshold = BrightnessThreshold(brightness);

  const float texExponent = texGamma * invScreenGamma;
  for (int i = 0; i < 256; ++i)
    g_TextureGammaTable[i] = uint8(TruncateInRange(std::pow(i / 255.0, texExponent) * 255.0, 0, 255));

  for (int i = 0; i < 1024; ++i) {
    double f = i / 1023.0;
    if (brightness > 1.0f)
      f *= brightness;
    if (f <= threshold)
      f = f / threshold * 0.125;
    else
      f = (f - threshold) / (1.0 - threshold) * 0.875 + 0.125;
    g_LinearToScreen[i] = TruncateInRange(std::pow(f, invScreenGamma) * 255.0, 0, 255);
  }

  for (int i = 0; i < 256; ++i) {
    const double f = i / 255.0;
    g_TextureToLinear[i] = float(std::pow(f, texGamma));
    g_Gamma22ToLinear[i] = float(std::pow(f, 2.2));
    g_LinearToGamma22[i] = float(std::pow(f, 0.45454543828964233));
  }

  const float invTexGamma = 1.0f / texGamma;
  for (int i = 0; i < 1024; ++i)
    g_LinearToTexture[i] = TruncateInRange(std::pow(i / 1023.0, invTexGamma) * 255.0, 0, 255);

  const double scale = OverbrightScale(overbright);
  const float invGamma = 1.0f / gamma;
  for (int i = 0; i < 4096; ++i) {
    const double f = std::pow(i / 1024.0, invGamma);
    g_OverbrightToScreen[i] = float(std::min(f * scale, 1.0));
    // Round half to even, as the default rounding mode does.
    g_OverbrightToScreenByte[i] = uint8(TruncateInRange(std::nearbyint(f * 255.0 * scale), 0, 255));
  }
}

float TexLightToLinear(int index) {
  if (index < 0)
    return 0.0f;
  if (index > 255)
    return 1.0f;
  return g_TextureToLinear[index];
}

int LinearToTexture(float linear) { return g_LinearToTexture[TruncateInRange(linear * 1023.0f, 0, 1023)]; }

int LinearToScreenGamma(float linear) { return g_LinearToScreen[TruncateInRange(linear * 1023.0f, 0, 1023)]; }
