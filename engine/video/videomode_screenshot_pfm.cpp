// The PFM screenshot: an HDR region read back as half floats, widened to
// 32-bit floats, resampled and written as a portable float map.
#include "videomode.h"
#include "image_resample.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "host/sys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

float HalfToFloat(uint16_t h) {
  const int sign = (h & 0x8000) ? -1 : 1;
  const int exponent = (h >> 10) & 0x1F;
  const int mantissa = h & 0x3FF;
  if (exponent == 0) // zero or subnormal
    return float(sign) * std::ldexp(float(mantissa), -24);
  if (exponent == 31)
    return mantissa ? NAN : float(sign) * INFINITY;
  return float(sign) * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

} // namespace

void CubeFaceTile(int nFace, int nWidth, int nHeight, int &x, int &y, int &nEdge) {
  // Column and row of faces 0-5 in a cross four tiles wide, three high.
  static const int kTiles[6][2] = {{2, 1}, {0, 1}, {1, 1}, {3, 1}, {2, 0}, {2, 2}};
  // The largest edge at which the whole cross fits on the frame.
  nEdge = std::min(nWidth / 4, nHeight / 3);
  const int nTile = nFace >= 0 && nFace < 6 ? nFace : 0;
  x = kTiles[nTile][0] * nEdge;
  y = kTiles[nTile][1] * nEdge;
}

bool WritePFMFile(const char *pFileName, int nWidth, int nHeight, const float *pPixels) {
  if (!pFileName || !pPixels || nWidth <= 0 || nHeight <= 0 || !g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pFileName, "wb");
  if (!file)
    return false;
  char header[64];
  const int nHeader = snprintf(header, sizeof(header), "PF\n%d %d\n-1.000000\n", nWidth, nHeight);
  bool bOK = g_pFullFileSystem->Write(header, nHeader, file) == nHeader;
  const size_t nRowBytes = size_t(nWidth) * 3 * sizeof(float);
  for (int row = nHeight - 1; bOK && row >= 0; --row)
    bOK = g_pFullFileSystem->Write(pPixels + size_t(row) * size_t(nWidth) * 3, int(nRowBytes), file) ==
          int(nRowBytes);
  g_pFullFileSystem->Close(file);
  return bOK;
}

void CVideoMode_Common::ScreenshotPFM(const char *pFileName, int x, int y, int w, int h, int nOutWidth,
                                      int nOutHeight, int nCubeFace) {
  if (!HDREnabled()) {
    Warning("Unable to take PFM screenshots if HDR isn't enabled!\n");
    return;
  }
  // With no renderer there is no full-frame target to capture into nor a
  // cross on screen to show the face in (at CubeFaceTile's tile).
  (void)nCubeFace;
  const size_t nPixels = size_t(w) * size_t(h);
  std::vector<uint16_t> halves(nPixels * 4);
  ReadFrameBuffer(x, y, w, h, halves.data(), kReadRGBA16161616F);
  std::vector<float> wide(nPixels * 3);
  for (size_t i = 0; i < nPixels; ++i)
    for (int c = 0; c < 3; ++c)
      wide[i * 3 + size_t(c)] = HalfToFloat(halves[i * 4 + size_t(c)]);
  std::vector<float> out(size_t(nOutWidth) * size_t(nOutHeight) * 3);
  if (!ResampleRGB323232F(wide.data(), w, h, out.data(), nOutWidth, nOutHeight))
    Sys_Error("Can't resample\n");
  WritePFMFile(pFileName, nOutWidth, nOutHeight, out.data());
}
