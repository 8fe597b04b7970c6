// The video mode with a display: modes and the window come from the display
// layer. Text mode keeps the headless objects; without a display and without
// text mode the start ends with a fatal error that says so.
#include "videomode.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "game_window.h"
#include "igame.h"
#include "host/sys.h"
#include "window/window.h"

#include <vector>

namespace {

class CVideoMode_SurfaceSys final : public CVideoMode_Common {
public:
  bool Init() override;
  void Shutdown() override;
  void AttachToWindow(void *hWnd) override;
  bool SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) override;
  void ReacquireDisplay() override;
  void ReleaseDisplay() override;
  void RestoreDesktopMode() override;

protected:
  void AdjustWindow(int nWidth, int nHeight, int nBPP, bool bWindowed, bool bNoBorder) override;

private:
  void CenterWindow(int nWidth, int nHeight);
};

bool CVideoMode_SurfaceSys::Init() {
  m_bPlayedStartupVideo = false;
  m_bSetModeOnce = false;
  const bool bAllowSmall = CommandLine()->FindParm("-small") != 0;
  int nDesktopWidth, nDesktopHeight, nDesktopRefresh;
  g_pGame->DesktopInfo(nDesktopWidth, nDesktopHeight, nDesktopRefresh);
  std::vector<AdapterMode> modes;
  const int nCount = window::DisplayModeCount();
  modes.reserve(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    window::DisplayMode mode;
    if (window::DisplayModeAt(i, mode))
      modes.push_back({mode.m_nWidth, mode.m_nHeight, mode.m_nRefreshRate});
  }
  EnumerateModes(modes.data(), static_cast<int>(modes.size()), nDesktopRefresh, bAllowSmall);
  m_bInitialized = true;
  return true;
}

void CVideoMode_SurfaceSys::Shutdown() {
  RestoreDesktopMode();
  g_pGame->DestroyGameWindow();
  m_bInitialized = false;
}

void CVideoMode_SurfaceSys::AttachToWindow(void *hWnd) {
  if (!hWnd)
    return;
  g_pGame->AdoptWindow(hWnd);
  m_bWindowed = true;
  m_bNoBorder = false;
}

bool CVideoMode_SurfaceSys::SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) {
  const int nIndex = FindModeIndex(nWidth, nHeight, bWindowed);
  const VideoModeRecord *pMode = ModeAt(nIndex);
  if (!bWindowed || nIndex != 0) {
    nWidth = pMode->width;
    nHeight = pMode->height;
  }
  // There is no renderer to hand the mode to: the new mode takes effect at
  // once, as the renderer's mode-change report would make it.
  const bool bChanged =
      nWidth != m_nModeWidth || nHeight != m_nModeHeight || bWindowed != m_bWindowed || bNoBorder != m_bNoBorder;
  m_bSetModeOnce = true;
  if (bChanged) {
    SetCurrentMode(nWidth, nHeight, bWindowed, bNoBorder);
    AdjustWindow(m_nModeWidth, m_nModeHeight, 32, m_bWindowed, m_bNoBorder);
  }
  return true;
}

void CVideoMode_SurfaceSys::AdjustWindow(int nWidth, int nHeight, int, bool bWindowed, bool bNoBorder) {
  if (Sys_IsTextMode())
    return;
  void *hWindow = g_pGame->MainWindow();
  const bool bBordered = bWindowed && !CommandLine()->FindParm("-noborder") && !bNoBorder;
  window::SetBordered(hWindow, bBordered);
  window::SetClientSize(hWindow, nWidth, nHeight);
  CenterWindow(nWidth, nHeight);
  g_pGame->SetWindowExtent(nWidth, nHeight);
  OnWindowMoved();
  InvalidateViewRect();
}

void CVideoMode_SurfaceSys::CenterWindow(int nWidth, int nHeight) {
  int nDesktopWidth, nDesktopHeight, nRefresh;
  g_pGame->DesktopInfo(nDesktopWidth, nDesktopHeight, nRefresh);
  int x = nDesktopWidth > nWidth ? (nDesktopWidth - nWidth) / 2 : 0;
  int y = nDesktopHeight > nHeight ? (nDesktopHeight - nHeight) / 2 : 0;
  x = CommandLine()->ParmValue("-x", x);
  y = CommandLine()->ParmValue("-y", y);
  g_pGame->SetWindowPosition(x, y);
  void *hWindow = g_pGame->MainWindow();
  window::SetPosition(hWindow, x, y);
  window::Show(hWindow);
}

void CVideoMode_SurfaceSys::ReacquireDisplay() {
  if (m_bWindowed)
    return;
  window::Show(g_pGame->MainWindow());
  AdjustWindow(m_nModeWidth, m_nModeHeight, 32, m_bWindowed, m_bNoBorder);
}

void CVideoMode_SurfaceSys::ReleaseDisplay() {
  if (!m_bWindowed)
    RestoreDesktopMode();
}

void CVideoMode_SurfaceSys::RestoreDesktopMode() {
  if (!m_bWindowed)
    window::Minimise(g_pGame->MainWindow());
}

CGame s_Game;

} // namespace

IVideoMode *g_pVideoMode = nullptr;

IVideoMode *CreateHeadlessVideoMode();

void CreateVideoMode() {
  if (g_pVideoMode)
    return;
  if (Sys_IsTextMode()) {
    g_pVideoMode = CreateHeadlessVideoMode();
    return;
  }
  // Without a display a game asked for a window would run unseen, with no
  // console to end it: the user is told, and headless is theirs to ask for.
  if (!window::Init())
    Error("No display was found (%s).\nStart the game with -textmode to run it headless.\n",
          window::InitError());
  SetGameObject(&s_Game);
  g_pVideoMode = new CVideoMode_SurfaceSys;
}

void DestroyVideoMode() {
  delete g_pVideoMode;
  g_pVideoMode = nullptr;
  if (g_pGame == &s_Game) {
    SetGameObject(nullptr);
    window::Shutdown();
  }
}
