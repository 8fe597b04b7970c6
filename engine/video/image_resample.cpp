// Separable area-weighted resampling: a horizontal pass into float rows, then
// a vertical pass, each with precomputed source spans and weights.
#include "image_resample.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

struct Tap {
  int m_nSource;
  float m_flWeight;
};

// For each of nDst output positions, the source pixels it covers and how much
// of it each one covers (weights sum to 1).
struct Taps {
  std::vector<int> m_First; // nDst + 1 offsets into m_Taps
  std::vector<Tap> m_Taps;
};

Taps BuildTaps(int nSrc, int nDst) {
  Taps taps;
  taps.m_First.reserve(size_t(nDst) + 1);
  const double scale = double(nSrc) / double(nDst);
  for (int i = 0; i < nDst; ++i) {
    taps.m_First.push_back(int(taps.m_Taps.size()));
    const double lo = i * scale;
    const double hi = (i + 1) * scale;
    const int first = int(std::floor(lo));
    const int last = std::min(nSrc - 1, int(std::ceil(hi)) - 1);
    for (int s = first; s <= last; ++s) {
      const double covered = std::min(hi, double(s + 1)) - std::max(lo, double(s));
      if (covered > 0.0)
        taps.m_Taps.push_back({s, float(covered / scale)});
    }
  }
  taps.m_First.push_back(int(taps.m_Taps.size()));
  return taps;
}

bool SizeOK(int nWidth, int nHeight) {
  return nWidth > 0 && nHeight > 0 && nWidth <= kMaxResampleSide && nHeight <= kMaxResampleSide;
}

// Resamples nChannels-channel pixels; Store converts an accumulated float back.
template <typename T, int nChannels, typename Store>
bool Resample(const T *pSrc, int nSrcW, int nSrcH, T *pDst, int nDstW, int nDstH, Store store) {
  if (!pSrc || !pDst || !SizeOK(nSrcW, nSrcH) || !SizeOK(nDstW, nDstH))
    return false;
  try {
    const Taps across = BuildTaps(nSrcW, nDstW);
    const Taps down = BuildTaps(nSrcH, nDstH);
    const size_t nRow = size_t(nDstW) * nChannels;
    std::vector<float> rows(nRow * size_t(nSrcH), 0.0f);
    for (int y = 0; y < nSrcH; ++y) {
      const T *pIn = pSrc + size_t(y) * size_t(nSrcW) * nChannels;
      float *pOut = &rows[size_t(y) * nRow];
      for (int x = 0; x < nDstW; ++x)
        for (int t = across.m_First[x]; t < across.m_First[x + 1]; ++t) {
          const Tap &tap = across.m_Taps[size_t(t)];
          for (int c = 0; c < nChannels; ++c)
            pOut[size_t(x) * nChannels + c] += float(pIn[size_t(tap.m_nSource) * nChannels + c]) * tap.m_flWeight;
        }
    }
    std::vector<float> sum(nRow);
    for (int y = 0; y < nDstH; ++y) {
      std::fill(sum.begin(), sum.end(), 0.0f);
      for (int t = down.m_First[y]; t < down.m_First[y + 1]; ++t) {
        const Tap &tap = down.m_Taps[size_t(t)];
        const float *pIn = &rows[size_t(tap.m_nSource) * nRow];
        for (size_t i = 0; i < nRow; ++i)
          sum[i] += pIn[i] * tap.m_flWeight;
      }
      T *pOut = pDst + size_t(y) * nRow;
      for (size_t i = 0; i < nRow; ++i)
        pOut[i] = store(sum[i]);
    }
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

} // namespace

bool ResampleRGBA8888(const uint8_t *pSrc, int nSrcWidth, int nSrcHeight, uint8_t *pDst, int nDstWidth,
                      int nDstHeight) {
  return Resample<uint8_t, 4>(pSrc, nSrcWidth, nSrcHeight, pDst, nDstWidth, nDstHeight, [](float v) {
    return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
  });
}

bool ResampleRGB323232F(const float *pSrc, int nSrcWidth, int nSrcHeight, float *pDst, int nDstWidth,
                        int nDstHeight) {
  return Resample<float, 3>(pSrc, nSrcWidth, nSrcHeight, pDst, nDstWidth, nDstHeight, [](float v) { return v; });
}
