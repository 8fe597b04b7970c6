// The video mode's shared part: mode list, current mode, view rectangle and
// the start-up sequence that creates the game window.
#include "videomode.h"

#include "basis0/dbg.h"
#include "igame.h"
#include "host/sys.h"

#include <algorithm>
#include <cstring>

CVideoMode_Common::CVideoMode_Common() { memset(m_rgModeList, 0, sizeof(m_rgModeList)); }

const VideoModeRecord *CVideoMode_Common::ModeAt(int nIndex) {
  if (nIndex == -2)
    return &m_nCustomModeSize;
  if (nIndex < 0 || nIndex >= m_nNumModes)
    return &m_nSafeMode; // -1, any other negative and past the end
  return &m_rgModeList[nIndex];
}

void CVideoMode_Common::EnumerateModes(const AdapterMode *pModes, int nCount, int nDesktopRefresh,
                                       bool bAllowSmall) {
  m_nNumModes = 0;
  for (int i = 0; i < nCount && m_nNumModes < kMaxModes; ++i) {
    const AdapterMode &mode = pModes[i];
    if (!bAllowSmall && (mode.m_nWidth < 640 || mode.m_nHeight < 480))
      continue;
    VideoModeRecord *pSame = nullptr;
    for (int j = 0; j < m_nNumModes; ++j) {
      if (m_rgModeList[j].width == mode.m_nWidth && m_rgModeList[j].height == mode.m_nHeight) {
        pSame = &m_rgModeList[j];
        break;
      }
    }
    if (pSame) {
      // Keep the highest rate the desktop runs at, once one has been seen.
      if (mode.m_nRefreshRate > nDesktopRefresh)
        continue;
      if (pSame->refreshRate > nDesktopRefresh || pSame->refreshRate < mode.m_nRefreshRate)
        pSame->refreshRate = mode.m_nRefreshRate;
      continue;
    }
    m_rgModeList[m_nNumModes++] = {mode.m_nWidth, mode.m_nHeight, 32, mode.m_nRefreshRate};
  }
  std::sort(m_rgModeList, m_rgModeList + m_nNumModes, [](const VideoModeRecord &a, const VideoModeRecord &b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
}

int CVideoMode_Common::FindModeIndex(int nWidth, int nHeight, bool bWindowed) {
  if (nWidth == m_nSafeMode.width && nHeight == m_nSafeMode.height)
    return -1;
  if (bWindowed && nWidth == m_nCustomModeSize.width && nHeight == m_nCustomModeSize.height)
    return -2;
  int nLastWidthMatch = -1;
  for (int i = 0; i < m_nNumModes; ++i) {
    if (m_rgModeList[i].width != nWidth)
      continue;
    nLastWidthMatch = i;
    if (m_rgModeList[i].height == nHeight)
      return i;
  }
  if (bWindowed || nLastWidthMatch < 0)
    return 0;
  return nLastWidthMatch;
}

void CVideoMode_Common::SetCurrentMode(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) {
  int nIndex = FindModeIndex(nWidth, nHeight, bWindowed);
  const VideoModeRecord *pMode = ModeAt(nIndex);
  if (!bWindowed || nIndex != 0) {
    m_nModeWidth = pMode->width;
    m_nModeHeight = pMode->height;
  } else {
    m_nModeWidth = nWidth;
    m_nModeHeight = nHeight;
  }
  m_bWindowed = bWindowed;
  m_bNoBorder = bNoBorder;
}

bool CVideoMode_Common::CreateGameWindow(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) {
  COM_TimestampedLog("CVideoMode_Common::Init  CreateGameWindow");
  if (bWindowed && nWidth && nHeight) {
    m_nCustomModeSize.width = nWidth;
    m_nCustomModeSize.height = nHeight;
  }
  SetCurrentMode(nWidth, nHeight, bWindowed, bNoBorder);

  COM_TimestampedLog("CreateGameWindow - Start");
  if (!g_pGame->CreateGameWindow())
    return false;
  COM_TimestampedLog("CreateGameWindow - Finish");

  AdjustWindow(m_nModeWidth, m_nModeHeight, 32, m_bWindowed, m_bNoBorder);

  COM_TimestampedLog("SetMode - Start");
  if (!SetMode(m_nModeWidth, m_nModeHeight, m_bWindowed, m_bNoBorder))
    return false;
  COM_TimestampedLog("SetMode - Finish");

  PlayIntroMoviesOnce();

  COM_TimestampedLog("DrawStartupGraphic - Start");
  DrawStartupGraphic();
  COM_TimestampedLog("DrawStartupGraphic - Finish");
  return true;
}

void CVideoMode_Common::PlayIntroMoviesOnce() {
  if (m_bPlayedStartupVideo)
    return;
  g_pGame->PlayIntroMovies();
  m_bPlayedStartupVideo = true;
}

void CVideoMode_Common::AdjustWindow(int nWidth, int nHeight, int, bool, bool) {
  if (Sys_IsTextMode())
    return;
  g_pGame->SetWindowExtent(nWidth, nHeight);
  OnWindowMoved();
  InvalidateViewRect();
}

void CVideoMode_Common::OnWindowMoved() {
  int x, y, w, h;
  g_pGame->WindowRect(&x, &y, &w, &h);
}

void CVideoMode_Common::RefreshViewRect() {
  if (!m_bViewRectStale)
    return;
  // No render target to ask: the current mode is the target's size.
  m_bViewRectStale = false;
  m_ViewRect.x = 0;
  m_ViewRect.y = 0;
  m_ViewRect.width = m_nModeWidth;
  m_ViewRect.height = m_nModeHeight;
  if (m_ViewRect.width == 0 || m_ViewRect.height == 0)
    m_bViewRectStale = true;
}

const ViewRectRecord *CVideoMode_Common::ViewRect() {
  RefreshViewRect();
  return &m_ViewRect;
}

int VideoReadFormatBytes(int nImageFormat) {
  switch (nImageFormat) {
  case kReadRGBA8888:
  case kReadABGR8888:
    return 4;
  case kReadRGB888:
  case kReadBGR888:
    return 3;
  case kReadRGBA16161616F:
    return 8;
  default:
    return 0;
  }
}

void CVideoMode_Common::ReadFrameBuffer(int, int, int w, int h, void *pDest, int nImageFormat) {
  // No renderer draws into a frame buffer yet: the picture is black.
  int nBytes = VideoReadFormatBytes(nImageFormat);
  if (!pDest || w <= 0 || h <= 0 || nBytes == 0)
    return;
  memset(pDest, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(nBytes));
}
