// The shared-exponent colour, sRGB, the console display curve and HSV.
#include "mathlib/colorconversion.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// v × scale truncated into a byte; out-of-range and NaN values are limited
// first, since converting them would be undefined.
uint8 ScaledToByte(float v, double scale) {
  const double scaled = double(v) * scale;
  if (!(scaled > 0.0))
    return 0;
  return scaled >= 255.0 ? 255 : uint8(scaled);
}

} // namespace

void RGBExp32ToVector(const ColorRGBExp32 &in, Vector &out) {
  // 2^exponent / 255, the value of a 256-entry table indexed by exponent + 128.
  const float scale = float(std::ldexp(1.0, in.exponent) / 255.0);
  out.x = 255.0f * in.r * scale;
  out.y = 255.0f * in.g * scale;
  out.z = 255.0f * in.b * scale;
}

void VectorToRGBExp32(const Vector &in, ColorRGBExp32 &out) {
  float maxComponent;
  if (in.x > in.y && in.x > in.z)
    maxComponent = in.x;
  else if (in.y > in.z)
    maxComponent = in.y;
  else
    maxComponent = in.z;

  // The biased exponent field less 134 is floor(log2 max) - 7, which leaves
  // the largest component in 128..255 after scaling by 2^-e.
  int e = 0;
  if (maxComponent != 0.0f) {
    const int biased = int(std::bit_cast<uint32>(maxComponent) >> 23 & 0xFF);
    e = std::clamp(biased - 134, -128, 127);
  }
  // For every exponent a normal float can carry the scale is a power of two
  // and the product exact, so doing it in double changes no result; it only
  // keeps the extreme exponents from overflowing the scale.
  const double scale = std::ldexp(1.0, -e);
  out.r = ScaledToByte(in.x, scale);
  out.g = ScaledToByte(in.y, scale);
  out.b = ScaledToByte(in.z, scale);
  out.exponent = int8(e);
}

float SrgbGammaToLinear(float x) {
  x = Clamp01(x);
  return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}

float SrgbLinearToGamma(float x) {
  x = Clamp01(x);
  return x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
}

float X360GammaToLinear(float x) {
  x = Clamp01(x);
  float v;
  if (x < 64.0f / 255.0f) {
    v = 255.0f * x;
  } else if (x < 96.0f / 255.0f) {
    v = 510.0f * x - 64.0f;
    v += std::floor(v / 512.0f);
  } else if (x < 192.0f / 255.0f) {
    v = 1020.0f * x - 256.0f;
    v += std::floor(v / 256.0f);
  } else {
    v = 2040.0f * x - 1024.0f;
    v += std::floor(v / 128.0f);
  }
  return Clamp01(v / 1023.0f);
}

float LinearToX360Gamma(float x) {
  x = Clamp01(x);
  float v;
  if (x < 64.0f / 1023.0f)
    v = 4.0117645f * x;
  else if (x < 128.0f / 1023.0f)
    v = 2.0058823f * x + 32.0f / 255.0f;
  else if (x < 512.0f / 1023.0f)
    v = 1.0029411f * x + 64.0f / 255.0f;
  else
    v = 0.50147057f * x + 128.0f / 255.0f;
  return Clamp01(v);
}

float SrgbGammaToX360Gamma(float x) { return LinearToX360Gamma(SrgbGammaToLinear(x)); }

void RGBtoHSV(const Vector &rgb, Vector &hsv) {
  const float maxc = std::max({rgb.x, rgb.y, rgb.z});
  const float minc = std::min({rgb.x, rgb.y, rgb.z});
  hsv.z = maxc;
  hsv.y = maxc != 0.0f ? (maxc - minc) / maxc : 0.0f;
  if (hsv.y == 0.0f) {
    hsv.x = -1.0f;
    return;
  }
  const float delta = maxc - minc;
  float h;
  if (rgb.x == maxc)
    h = (rgb.y - rgb.z) / delta;
  else if (rgb.y == maxc)
    h = 2.0f + (rgb.z - rgb.x) / delta;
  else
    h = 4.0f + (rgb.x - rgb.y) / delta;
  h *= 60.0f;
  if (h < 0.0f)
    h += 360.0f;
  hsv.x = h;
}

void HSVtoRGB(const Vector &hsv, Vector &rgb) {
  const float s = hsv.y, v = hsv.z;
  if (s == 0.0f) {
    rgb.Init(v, v, v);
    return;
  }
  float h = hsv.x == 360.0f ? 0.0f : hsv.x;
  if (!(h >= 0.0f && h < 360.0f))
    return;
  h /= 60.0f;
  const int sector = std::min(int(h), 5);
  const float f = h - float(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
  case 0:
    rgb.Init(v, t, p);
    break;
  case 1:
    rgb.Init(q, v, p);
    break;
  case 2:
    rgb.Init(p, v, t);
    break;
  case 3:
    rgb.Init(p, q, v);
    break;
  case 4:
    rgb.Init(t, p, v);
    break;
  default:
    rgb.Init(v, p, q);
    break;
  }
}
