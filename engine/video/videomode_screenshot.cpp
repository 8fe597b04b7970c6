// Frame-buffer read-backs written as files: the TGA screenshot.
#include "videomode.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/utlbuffer.h"
#include "filesystem.h"

#include <cstdint>
#include <vector>

bool WriteTGAImage(const unsigned char *pPixels, int nWidth, int nHeight, int nBytesPerPixel,
                   CUtlBuffer &out) {
  // TGA stores each size in 16 bits.
  if (!pPixels || nWidth <= 0 || nHeight <= 0 || nWidth > 0xFFFF || nHeight > 0xFFFF ||
      (nBytesPerPixel != 3 && nBytesPerPixel != 4))
    return false;
  const uint8_t header[18] = {
      0, // no image id
      0, // no colour map
      2, // uncompressed true colour
      0, 0, 0, 0, 0, // colour map description, unused
      0, 0, 0, 0,    // x and y origin
      static_cast<uint8_t>(nWidth & 0xFF), static_cast<uint8_t>(nWidth >> 8),
      static_cast<uint8_t>(nHeight & 0xFF), static_cast<uint8_t>(nHeight >> 8),
      static_cast<uint8_t>(nBytesPerPixel * 8),
      static_cast<uint8_t>(nBytesPerPixel == 4 ? 8 : 0), // alpha bits; bottom-up rows
  };
  out.Put(header, sizeof(header));
  const size_t nRowBytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nBytesPerPixel);
  std::vector<uint8_t> row(nRowBytes);
  for (int y = nHeight - 1; y >= 0; --y) {
    const unsigned char *pSrc = pPixels + static_cast<size_t>(y) * nRowBytes;
    // TGA keeps blue first.
    for (size_t i = 0; i < nRowBytes; i += static_cast<size_t>(nBytesPerPixel)) {
      row[i] = pSrc[i + 2];
      row[i + 1] = pSrc[i + 1];
      row[i + 2] = pSrc[i];
      if (nBytesPerPixel == 4)
        row[i + 3] = pSrc[i + 3];
    }
    out.Put(row.data(), static_cast<int>(nRowBytes));
  }
  return out.IsValid();
}

bool WriteImageFile(const char *pFileName, const CUtlBuffer &image) {
  if (!g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pFileName, "wb");
  if (!file)
    return false;
  const bool bWritten = g_pFullFileSystem->Write(image.Base(), image.TellPut(), file) == image.TellPut();
  g_pFullFileSystem->Close(file);
  return bWritten;
}

void CVideoMode_Common::ScreenshotTGA(const char *pFileName) {
  const int nWidth = Width();
  const int nHeight = Height();
  if (!pFileName || nWidth <= 0 || nHeight <= 0)
    return;
  std::vector<unsigned char> pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 3);
  ReadFrameBuffer(0, 0, nWidth, nHeight, pixels.data(), kReadRGB888);
  CUtlBuffer image;
  if (!WriteTGAImage(pixels.data(), nWidth, nHeight, 3, image))
    return;
  const bool bWritten = WriteImageFile(pFileName, image);
  if (bWritten)
    DevMsg("Screenshot: %dx%d saved to '%s'.\n", nWidth, nHeight, pFileName);
  else
    Warning("Couldn't write bitmap data snapshot to file %s.\n", pFileName);
}
