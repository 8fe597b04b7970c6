// The headless main window and video mode: no window and no display. The
// application is always active, the mode is the default 1024 x 768 full
// screen, and the frame is a black render target: screenshots and movie
// frames of it are written as files, read-backs into memory produce nothing.
// The windowed objects replace these.
#include "igame.h"
#include "ivideomode.h"
#include "movieinfo.h"
#include "videomode.h"
#include "videomode_jpeg.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

#include <cstring>
#include <vector>

namespace {

class CHeadlessGame final : public IGame {
public:
  bool Init(void *) override { return true; }
  bool Shutdown() override { return true; }
  bool CreateGameWindow() override { return true; }
  void DestroyGameWindow() override {}
  void AdoptWindow(void *hWnd) override { m_hWindow = hWnd; }
  bool AttachInput() override { return true; }
  void DetachInput() override {}
  void PlayIntroMovies() override {}
  void *MainWindow() override { return m_hWindow; }
  void **MainWindowRef() override { return &m_hWindow; }
  void DesktopInfo(int &width, int &height, int &refreshrate) override {
    width = 0;
    height = 0;
    refreshrate = 0; // unknown
  }
  void SetWindowPosition(int x, int y) override {
    m_x = x;
    m_y = y;
  }
  void SetWindowExtent(int width, int height) override {
    m_width = width;
    m_height = height;
  }
  void WindowRect(int *x, int *y, int *w, int *h) override {
    if (x)
      *x = m_x;
    if (y)
      *y = m_y;
    if (w)
      *w = m_width;
    if (h)
      *h = m_height;
  }
  bool IsAppActive() override { return true; }
  void DispatchInputEvents() override {}
  void NotifyScreenSizeChanged(int, int) override {}
  void PlayMovieList(const char *, int) override {}
  void PlayMovie(const char *, int) override {}

private:
  void *m_hWindow = nullptr;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};

class CHeadlessVideoMode final : public IVideoMode {
public:
  bool Init() override { return true; }
  void Shutdown() override {}
  bool DrawStartupGraphic() override { return true; }
  bool CreateGameWindow(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) override {
    return SetMode(nWidth, nHeight, bWindowed, bNoBorder);
  }
  void AttachToWindow(void *) override {}
  bool SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) override {
    if (nWidth > 0 && nHeight > 0) {
      m_nWidth = nWidth;
      m_nHeight = nHeight;
    }
    m_bWindowed = bWindowed;
    m_bNoBorder = bNoBorder;
    return true;
  }
  int ModeCount() override { return 0; }
  const VideoModeRecord *ModeAt(int nIndex) override { return nIndex == -2 ? &m_Custom : &m_Default; }
  void OnWindowMoved() override {}
  void ReacquireDisplay() override {}
  void ReleaseDisplay() override {}
  void PaintNoRendererBackground(void *, int, int) override {}
  void InvalidateNoRendererWindow() override {}
  int Width() override { return m_nWidth; }
  int Height() override { return m_nHeight; }
  bool IsWindowed() override { return m_bWindowed; }
  bool HasNoBorder() override { return m_bNoBorder; }
  const ViewRectRecord *ViewRect() override { return &m_ViewRect; }
  void SetViewRect(const ViewRectRecord &rect) override { m_ViewRect = rect; }
  void InvalidateViewRect() override {}
  void ScreenshotTGA(const char *pFileName) override { WriteFrame(pFileName, false, 0); }
  void ScreenshotTGARegion(const char *, int, int, int, int, int, int, bool, int) override {}
  void MovieFrame(const MovieInfoRecord &info) override {
    const int nLength = int(strnlen(info.m_szBaseName, sizeof(info.m_szBaseName)));
    char name[sizeof(info.m_szBaseName) + 32];
    if (info.m_nOutputFlags & MovieOutputTGA) {
      Q_snprintf(name, sizeof(name), "%.*s%04d.tga", nLength, info.m_szBaseName, info.m_nCurrentFrame);
      WriteFrame(name, false, 0);
    }
    if (info.m_nOutputFlags & MovieOutputJPEG) {
      Q_snprintf(name, sizeof(name), "%.*s%04d.jpg", nLength, info.m_szBaseName, info.m_nCurrentFrame);
      WriteFrame(name, true, info.m_nJpegQuality);
    }
  }
  void ScreenshotJPEG(const char *pFileName, int nQuality) override { WriteFrame(pFileName, true, nQuality); }
  bool ScreenshotJPEGToBuffer(CUtlBuffer &, int) override { return false; }
  void RestoreDesktopMode() override {}
  void ApplyDisplayMode(int, int, int) override {}
  // The image format's pixel size is the renderer's to know; nothing is read.
  void ReadFrameBuffer(int, int, int, int, void *, int) override {}
  void OnRendererModeChange() override {}

private:
  // The black frame, red first.
  void WriteFrame(const char *pFileName, bool bJpeg, int nQuality) {
    std::vector<unsigned char> pixels(size_t(m_nWidth) * size_t(m_nHeight) * 3, 0);
    CUtlBuffer image;
    const bool bEncoded =
        bJpeg ? WriteJPEGImage(pixels.data(), m_nWidth, m_nHeight, ClampJPEGQuality(nQuality), image)
              : WriteTGAImage(pixels.data(), m_nWidth, m_nHeight, 3, image);
    if (bEncoded && WriteImageFile(pFileName, image))
      DevMsg("Screenshot: %dx%d saved to '%s'.\n", m_nWidth, m_nHeight, pFileName);
    else
      Warning("Couldn't write bitmap data snapshot to file %s.\n", pFileName);
  }

  VideoModeRecord m_Default{640, 480, 32, 0};
  VideoModeRecord m_Custom{-1, -1, 32, 0};
  ViewRectRecord m_ViewRect{0, 0, 1024, 768, 0};
  int m_nWidth = 1024;
  int m_nHeight = 768;
  bool m_bWindowed = false;
  bool m_bNoBorder = false;
};

CHeadlessGame s_HeadlessGame;

} // namespace

IGame *g_pGame = &s_HeadlessGame;
void SetGameObject(IGame *pGame) { g_pGame = pGame ? pGame : &s_HeadlessGame; }

// The headless video mode; the windowed one (videomode_window.cpp) decides
// which to create.
IVideoMode *CreateHeadlessVideoMode() { return new CHeadlessVideoMode; }
