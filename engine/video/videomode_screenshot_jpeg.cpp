// The JPEG screenshot: the whole frame read back as RGB888 and compressed.
#include "videomode.h"
#include "videomode_jpeg.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "filesystem.h"

#include <memory>
#include <new>

bool CVideoMode_Common::ScreenshotJPEGToBuffer(CUtlBuffer &buf, int nQuality) {
  const int nWidth = Width();
  const int nHeight = Height();
  if (nWidth <= 0 || nHeight <= 0)
    return false;
  const size_t nBytes = size_t(nWidth) * size_t(nHeight) * 3;
  std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[nBytes]);
  if (!pixels) {
    Msg("Unable to allocate %i bytes for image\n", int(nBytes));
    return false;
  }
  ReadFrameBuffer(0, 0, nWidth, nHeight, pixels.get(), kReadRGB888);
  return WriteJPEGImage(pixels.get(), nWidth, nHeight, nQuality, buf);
}

void CVideoMode_Common::ScreenshotJPEG(const char *pFileName, int nQuality) {
  if (!pFileName)
    return;
  CUtlBuffer image;
  if (!ScreenshotJPEGToBuffer(image, nQuality) || !WriteImageFile(pFileName, image)) {
    Warning("Couldn't write bitmap data snapshot to file %s.\n", pFileName);
    return;
  }
  const unsigned int nFileSize = static_cast<unsigned int>(image.TellPut());
  char raw[64], written[64];
  Q_strncpy(raw, Q_pretifymem(float(Width()) * float(Height()) * 3.0f, 2, false), sizeof(raw));
  Q_strncpy(written, Q_pretifymem(float(nFileSize), 2, false), sizeof(written));
  Msg("Wrote '%s':  %s (%dx%d) compresssed (quality %i) to %s\n", pFileName, raw, Width(), Height(),
      nQuality, written);
}
