// The gamma lookup tables: conversions between the linear light the lightmap
// and texture code works in and the gamma space of the screen and textures.
// The tables are process-wide per module; BuildGammaTable (run by
// MathLib_Init and again by the renderer when the video settings change)
// writes them from the main thread and everything else only reads them.
#pragma once

#include "basis0/platform.h"

// Texture byte -> texture byte corrected by texture gamma / screen gamma.
extern uint8 g_TextureGammaTable[256];
// Linear 0..1 in 1024 steps -> screen byte, after the brightness curve.
extern int g_LinearToScreen[1024];
// Texture byte -> linear light.
extern float g_TextureToLinear[256];
// Byte in gamma 2.2 -> linear, and linear byte -> gamma 2.2, both 0..1.
extern float g_Gamma22ToLinear[256];
extern float g_LinearToGamma22[256];
// Linear 0..1 in 1024 steps -> texture byte.
extern int g_LinearToTexture[1024];
// Linear 0..4 in steps of 1/1024 -> screen value with the overbright scale,
// as 0..1 floats and as bytes.
extern float g_OverbrightToScreen[4096];
extern uint8 g_OverbrightToScreenByte[4096];

// Fills every table above. Gamma is limited to 3 for the screen tables but
// not for the overbright ones; an overbright factor of 2 or 4 halves or
// quarters the overbright tables.
void BuildGammaTable(float gamma, float texGamma, float brightness, int overbright);

// The texture-to-linear entry; 0 below the table and 1 above it.
float TexLightToLinear(int index);
// Linear light 0..1 to a texture byte and to a screen byte, through the
// 1024-entry tables (index = linear × 1023, truncated and kept in range).
int LinearToTexture(float linear);
int LinearToScreenGamma(float linear);
