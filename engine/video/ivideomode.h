// The video mode: display modes, the current mode, the main window's
// placement per mode and frame-buffer read-back. One object reached through
// g_pVideoMode; until the windowed renderer lands the headless object reports
// its default mode and reads back black pixels. Main thread.
#pragma once

#include <cstdint>

class CUtlBuffer;

struct VideoModeRecord {
  int32_t width;
  int32_t height;
  int32_t bpp;
  int32_t refreshRate; // 0: not reported
};

struct ViewRectRecord {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t reserved; // kept and returned, not interpreted
};

struct MovieInfoRecord;

class IVideoMode {
public:
  virtual ~IVideoMode() = default;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool DrawStartupGraphic() = 0;
  virtual bool CreateGameWindow(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) = 0;
  virtual void AttachToWindow(void *hWnd) = 0;
  virtual bool SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) = 0;
  virtual int ModeCount() = 0;
  virtual const VideoModeRecord *ModeAt(int nIndex) = 0;
  virtual void OnWindowMoved() = 0;
  virtual void ReacquireDisplay() = 0;
  virtual void ReleaseDisplay() = 0;
  virtual void PaintNoRendererBackground(void *hDC, int nWidth, int nHeight) = 0;
  virtual void InvalidateNoRendererWindow() = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual bool IsWindowed() = 0;
  virtual bool HasNoBorder() = 0;
  virtual const ViewRectRecord *ViewRect() = 0;
  virtual void SetViewRect(const ViewRectRecord &rect) = 0;
  virtual void InvalidateViewRect() = 0;
  virtual void ScreenshotTGA(const char *pFileName) = 0;
  virtual void ScreenshotTGARegion(const char *pFileName, int x, int y, int w, int h, int nOutWidth,
                                   int nOutHeight, bool bPFM, int nCubeFace) = 0;
  virtual void MovieFrame(const MovieInfoRecord &info) = 0;
  virtual void ScreenshotJPEG(const char *pFileName, int nQuality) = 0;
  virtual bool ScreenshotJPEGToBuffer(CUtlBuffer &buf, int nQuality) = 0;
  virtual void RestoreDesktopMode() = 0;
  virtual void ApplyDisplayMode(int nWidth, int nHeight, int nBPP) = 0;
  virtual void ReadFrameBuffer(int x, int y, int w, int h, void *pDest, int nImageFormat) = 0;
  virtual void OnRendererModeChange() = 0;
};

extern IVideoMode *g_pVideoMode;

// Create the headless object into g_pVideoMode (the windowed renderer's
// object replaces it); Destroy deletes it and nulls the pointer.
void CreateVideoMode();
void DestroyVideoMode();
