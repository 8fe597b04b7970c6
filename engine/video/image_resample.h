// Resampling of read-back pictures to another size: each output pixel is the
// area-weighted average of the source pixels it covers (a box filter when
// shrinking, a linear blend across pixel edges when growing). Rows top first.
#pragma once

#include <cstdint>

// Largest side either picture may have.
constexpr int kMaxResampleSide = 1 << 15;

// False for a size outside 1..kMaxResampleSide, null pixels or a failed
// allocation; the destination is then untouched.
bool ResampleRGBA8888(const uint8_t *pSrc, int nSrcWidth, int nSrcHeight, uint8_t *pDst, int nDstWidth,
                      int nDstHeight);
bool ResampleRGB323232F(const float *pSrc, int nSrcWidth, int nSrcHeight, float *pDst, int nDstWidth,
                        int nDstHeight);
