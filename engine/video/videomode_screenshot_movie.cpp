// Movie frames: the whole frame read back once per recorded frame and written
// as numbered TGA and/or JPEG files.
#include "videomode.h"
#include "movieinfo.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "console/cmd.h"
#include "host/sys.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

void StopMovie() { Cbuf_AddText(0, "endmovie\n"); }

// The base name may fill its 256 characters without a terminator.
int BaseNameLength(const MovieInfoRecord &info) {
  return int(strnlen(info.m_szBaseName, sizeof(info.m_szBaseName)));
}

} // namespace

void CVideoMode_Common::WriteMovieFrameFile(const char *pFileName, const MovieInfoRecord &info, bool bJPEG,
                                            int nWidth, int nHeight, const unsigned char *pBGR) {
  CUtlBuffer image;
  bool bEncoded;
  if (bJPEG) {
    bEncoded = ScreenshotJPEGToBuffer(image, info.m_nJpegQuality);
  } else {
    // The TGA writer takes red first.
    const size_t nBytes = size_t(nWidth) * size_t(nHeight) * 3;
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[nBytes]);
    if (!rgb)
      return;
    for (size_t i = 0; i < nBytes; i += 3) {
      rgb[i] = pBGR[i + 2];
      rgb[i + 1] = pBGR[i + 1];
      rgb[i + 2] = pBGR[i];
    }
    bEncoded = WriteTGAImage(rgb.get(), nWidth, nHeight, 3, image);
  }
  if (!bEncoded)
    return;
  if (!WriteImageFile(pFileName, image)) {
    Warning("Couldn't write movie snapshot to file %s.\n", pFileName);
    StopMovie();
  }
}

void CVideoMode_Common::MovieFrame(const MovieInfoRecord &info) {
  if (info.m_szBaseName[0] == '\0') {
    StopMovie();
    Msg("Tried to write movie buffer with no filename set!\n");
    return;
  }
  const int nWidth = Width();
  const int nHeight = Height();
  if (nWidth <= 0 || nHeight <= 0)
    return;
  const size_t nBytes = size_t(nWidth) * size_t(nHeight) * 3;
  std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[nBytes]);
  if (!pixels)
    Sys_Error("Couldn't allocate bitmap header to snapshot.\n");
  ReadFrameBuffer(0, 0, nWidth, nHeight, pixels.get(), kReadBGR888);
  const std::pair<int, const char *> outputs[] = {{MovieOutputTGA, "tga"}, {MovieOutputJPEG, "jpg"}};
  for (const auto &[nFlag, pExtension] : outputs) {
    if (!(info.m_nOutputFlags & nFlag))
      continue;
    char name[sizeof(info.m_szBaseName) + 32];
    Q_snprintf(name, sizeof(name), "%.*s%04d.%s", BaseNameLength(info), info.m_szBaseName, info.m_nCurrentFrame,
               pExtension);
    WriteMovieFrameFile(name, info, nFlag == MovieOutputJPEG, nWidth, nHeight, pixels.get());
  }
  // AVI frames (MovieOutputAVI) wait for the AVI module.
}
