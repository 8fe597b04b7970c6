// The region screenshot: a rectangle of the frame resampled to the asked size
// and written as an RGBA TGA, or as a PFM when HDR is asked for.
#include "videomode.h"
#include "image_resample.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/utlbuffer.h"
#include "filesystem.h"
#include "host/sys.h"

#include <new>
#include <vector>

namespace {

bool SideOK(int n) { return n > 0 && n <= kMaxResampleSide; }

} // namespace

void CVideoMode_Common::ScreenshotTGARegion(const char *pFileName, int x, int y, int w, int h, int nOutWidth,
                                            int nOutHeight, bool bPFM, int nCubeFace) {
  // The sizes come from console commands: a size no picture can have is
  // refused here rather than ending the engine as a failed resample does.
  if (!pFileName || !SideOK(w) || !SideOK(h) || !SideOK(nOutWidth) || !SideOK(nOutHeight)) {
    Warning("Can't resample\n");
    return;
  }
  try {
    if (bPFM) {
      ScreenshotPFM(pFileName, x, y, w, h, nOutWidth, nOutHeight, nCubeFace);
      return;
    }
    std::vector<uint8_t> region(size_t(w) * size_t(h) * 4);
    ReadFrameBuffer(x, y, w, h, region.data(), kReadRGBA8888);
    std::vector<uint8_t> out(size_t(nOutWidth) * size_t(nOutHeight) * 4);
    if (!ResampleRGBA8888(region.data(), w, h, out.data(), nOutWidth, nOutHeight))
      Sys_Error("Can't resample\n");
    CUtlBuffer image;
    if (!WriteTGAImage(out.data(), nOutWidth, nOutHeight, 4, image) || !WriteImageFile(pFileName, image))
      Sys_Error("Couldn't write bitmap data snapshot to file %s.\n", pFileName);
    DevMsg("Screenshot: %dx%d saved to '%s'.\n", w, h, pFileName);
  } catch (const std::bad_alloc &) {
    Warning("Can't resample\n");
  }
  // Nothing is presented without a renderer, so there are no buffers to swap.
}
