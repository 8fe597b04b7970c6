// The video mode's shared part: the mode list, the current mode and the view
// rectangle. The windowed object (videomode_window.cpp) adds the display and
// the window; tests drive the mode list through EnumerateModes.
#pragma once

#include "ivideomode.h"

struct AdapterMode {
  int m_nWidth;
  int m_nHeight;
  int m_nRefreshRate;
};

class CVideoMode_Common : public IVideoMode {
public:
  static constexpr int kMaxModes = 512;

  CVideoMode_Common();

  bool Init() override { return true; }
  void Shutdown() override { m_bInitialized = false; }
  bool DrawStartupGraphic() override { return true; }
  bool CreateGameWindow(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) override;
  int ModeCount() override { return m_nNumModes; }
  const VideoModeRecord *ModeAt(int nIndex) override;
  void OnWindowMoved() override;
  void ReacquireDisplay() override {}
  void ReleaseDisplay() override {}
  void PaintNoRendererBackground(void *, int, int) override {}
  void InvalidateNoRendererWindow() override {}
  int Width() override { return m_nModeWidth; }
  int Height() override { return m_nModeHeight; }
  bool IsWindowed() override { return m_bWindowed; }
  bool HasNoBorder() override { return m_bNoBorder; }
  const ViewRectRecord *ViewRect() override;
  void SetViewRect(const ViewRectRecord &rect) override { m_ViewRect = rect; }
  void InvalidateViewRect() override { m_bViewRectStale = true; }
  void ScreenshotTGA(const char *pFileName) override;
  void ScreenshotTGARegion(const char *pFileName, int x, int y, int w, int h, int nOutWidth, int nOutHeight,
                           bool bPFM, int nCubeFace) override;
  void MovieFrame(const MovieInfoRecord &info) override;
  void ScreenshotJPEG(const char *pFileName, int nQuality) override;
  bool ScreenshotJPEGToBuffer(CUtlBuffer &buf, int nQuality) override;
  void RestoreDesktopMode() override {}
  void ApplyDisplayMode(int, int, int) override {}
  void ReadFrameBuffer(int x, int y, int w, int h, void *pDest, int nImageFormat) override;
  void OnRendererModeChange() override {}

  // Builds the mode list from the adapter's modes: sizes below 640 x 480
  // only with bAllowSmall; per size the highest refresh rate not above the
  // desktop's once one is seen; at most kMaxModes; sorted by width, height.
  void EnumerateModes(const AdapterMode *pModes, int nCount, int nDesktopRefresh, bool bAllowSmall);
  // The list index for a size: -1 for mode -1's size, -2 for the custom
  // windowed size, else the exact match, else (full screen) the last entry
  // of that width, else 0.
  int FindModeIndex(int nWidth, int nHeight, bool bWindowed);
  void SetCurrentMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder);

protected:
  // Places and styles the main window for a mode; nothing in text mode.
  virtual void AdjustWindow(int nWidth, int nHeight, int nBPP, bool bWindowed, bool bNoBorder);
  void PlayIntroMoviesOnce();
  virtual void RefreshViewRect();
  // Whether the hardware configuration renders in HDR; PFM shots need it.
  virtual bool HDREnabled();
  // Encodes a BGR888 movie frame (a JPEG reads the frame again) and writes it;
  // a frame that cannot be written stops the movie.
  void WriteMovieFrameFile(const char *pFileName, const MovieInfoRecord &info, bool bJPEG, int nWidth, int nHeight,
                           const unsigned char *pBGR);
  void ScreenshotPFM(const char *pFileName, int x, int y, int w, int h, int nOutWidth, int nOutHeight,
                     int nCubeFace);

  int m_nNumModes = 0;
  VideoModeRecord m_rgModeList[kMaxModes];
  VideoModeRecord m_nSafeMode{640, 480, 32, 0};
  VideoModeRecord m_nCustomModeSize{-1, -1, 32, 0};
  bool m_bInitialized = false;
  bool m_bPlayedStartupVideo = false;
  int m_nModeWidth = 1024;
  int m_nModeHeight = 768;
  bool m_bWindowed = false;
  bool m_bNoBorder = false;
  bool m_bSetModeOnce = false;
  ViewRectRecord m_ViewRect{0, 0, 0, 0, 0};
  bool m_bViewRectStale = false;
};

// The TGA image of an RGB888 or RGBA8888 picture (top row first): an
// uncompressed true-colour file, 24 or 32 bits, bottom-up as TGA stores it.
// False for a size of 0 or one too big for the format.
bool WriteTGAImage(const unsigned char *pPixels, int nWidth, int nHeight, int nBytesPerPixel,
                   CUtlBuffer &out);

// The frame-buffer formats the read-backs use, in the image library's
// numbering.
enum VideoReadFormat {
  kReadRGBA8888 = 0,
  kReadABGR8888 = 1,
  kReadRGB888 = 2,
  kReadBGR888 = 3,
  kReadRGBA16161616F = 24,
};
// Bytes per pixel of those formats; 0 for any other.
int VideoReadFormatBytes(int nImageFormat);

// Writes the encoded image whole through the file system; false otherwise.
bool WriteImageFile(const char *pFileName, const CUtlBuffer &image);

// Where a cube face goes in the cross of six square tiles laid over a
// width x height frame: the tile's origin and edge.
void CubeFaceTile(int nFace, int nWidth, int nHeight, int &x, int &y, int &nEdge);
// A PFM file of top-row-first RGB float pixels (PFM stores the bottom row
// first, little-endian); false when it cannot be written whole.
bool WritePFMFile(const char *pFileName, int nWidth, int nHeight, const float *pPixels);
