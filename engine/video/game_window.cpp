// The windowed main window object over the display layer.
#include "game_window.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "host/engine.h"
#include "ui/enginemgui.h"
#include "ivideomode.h"
#include "console/keys.h"
#include "host/sys.h"
#include "window/window.h"

#include <cstring>

namespace {

constexpr int kMaxTitle = 256;

void QueueQuit() {
  const int nSlot = GetActiveSplitScreenSlot();
  Cbuf_ResetWaitDelay(nSlot);
  Cbuf_AddText(nSlot, "quit\n");
}

} // namespace

void GameWindowTitle(const char *pGameName, char *pOut, int nOutSize) {
  if (nOutSize <= 0)
    return;
  const char *pTitle = (pGameName && pGameName[0]) ? pGameName : "GRAVANE 2";
  Q_strncpy(pOut, pTitle, nOutSize < kMaxTitle ? nOutSize : kMaxTitle);
}

bool CGame::Init(void *pvInstance) {
  m_bExternalWindow = false;
  m_hInstance = pvInstance;
  return true;
}

bool CGame::Shutdown() {
  m_hInstance = nullptr;
  return true;
}

bool CGame::CreateGameWindow() {
  char title[kMaxTitle];
  KeyValues *pModInfo = new KeyValues("ModInfo");
  const char *pGame = "";
  if (g_pFullFileSystem && pModInfo->LoadFromFile(g_pFullFileSystem, "gameinfo.txt"))
    pGame = pModInfo->GetString("game");
  GameWindowTitle(pGame, title, sizeof(title));
  if (Q_stristr(pModInfo->GetString("type"), "multiplayer"))
    ProbeGamePort();
  pModInfo->deleteThis();
  ListenForForwardedCommands();

  // No display: the engine runs without a window, as in text mode.
  if (window::IsHeadless()) {
    SetAppActive(true);
    return true;
  }

  const bool bBordered =
      g_pVideoMode->IsWindowed() && !CommandLine()->FindParm("-noborder") && !g_pVideoMode->HasNoBorder();
  void *hWindow = window::CreateGameWindow(title, g_pVideoMode->Width(), g_pVideoMode->Height(), bBordered);
  if (!hWindow) {
    Error("Fatal Error:  Unable to create game window!");
  }
  SetMainWindow(hWindow);
  // A new window comes up in front with the focus: the application is active.
  SetAppActive(true);
  return true;
}

void CGame::DestroyGameWindow() {
  if (m_bExternalWindow) {
    m_hWindow = nullptr;
    m_bExternalWindow = false;
    return;
  }
  window::DestroyGameWindow(m_hWindow);
  m_hWindow = nullptr;
  m_ForwardedCommands.Close();
}

void CGame::AdoptWindow(void *hWnd) {
  m_bExternalWindow = true;
  SetMainWindow(hWnd);
}

bool CGame::AttachInput() {
  if (m_bExternalWindow)
    SetAppActive(true);
  return true;
}

void CGame::DetachInput() {
  if (m_bExternalWindow)
    SetAppActive(false);
}

void CGame::SetMainWindow(void *hWnd) {
  m_hWindow = hWnd;
  if (m_iDesktopWidth == 0 || m_iDesktopHeight == 0)
    window::DesktopInfo(m_iDesktopWidth, m_iDesktopHeight, m_iDesktopRefreshRate);
}

void CGame::DesktopInfo(int &width, int &height, int &refreshrate) {
  if (m_iDesktopWidth != 0) {
    width = m_iDesktopWidth;
    height = m_iDesktopHeight;
    refreshrate = m_iDesktopRefreshRate;
    return;
  }
  window::DesktopInfo(width, height, refreshrate);
}

void CGame::SetWindowPosition(int x, int y) {
  m_x = x;
  m_y = y;
}

void CGame::SetWindowExtent(int width, int height) {
  m_width = width;
  m_height = height;
}

void CGame::WindowRect(int *x, int *y, int *w, int *h) {
  if (x)
    *x = m_x;
  if (y)
    *y = m_y;
  if (w)
    *w = m_width;
  if (h)
    *h = m_height;
}

void CGame::SetAppActive(bool bActive) {
  if (Sys_IsTextMode())
    bActive = true;
  if (bActive == m_bActiveApp)
    return;
  m_bCanPostActivateEvents = false;
  if (g_pVideoMode) {
    if (bActive)
      g_pVideoMode->ReacquireDisplay();
    else
      g_pVideoMode->ReleaseDisplay();
  }
  m_bActiveApp = bActive;
  m_bCanPostActivateEvents = true;
}

bool CGame::HandleEvent(const int32_t *pRecord) {
  const int32_t nType = pRecord[0];
  switch (nType) {
  case window::kEventActivate:
    SetAppActive(pRecord[2] != 0);
    return true;
  case window::kEventWindowMove:
    SetWindowPosition(pRecord[2], pRecord[3]);
    if (g_pVideoMode)
      g_pVideoMode->OnWindowMoved();
    return true;
  case 103:
  case window::kEventQuit:
    if (eng && eng->GetState() == IEngine::DLL_ACTIVE)
      eng->SetQuitting(IEngine::QUIT_TODESKTOP);
    return true;
  case window::kEventCloseRequest:
    // Alt+F4 does not close the engine; the close button asks for "quit".
    if (pRecord[2] == 0)
      QueueQuit();
    return true;
  default:
    return false;
  }
}

void CGame::DispatchEvent(const int32_t *pRecord) {
  switch (pRecord[0]) {
  case window::kEventButtonPressed:
  case window::kEventButtonReleased:
  case window::kEventButtonDoubleClicked:
  case window::kEventButtonCodeTyped:
  case KEY_EVENT_CODE_RELEASED:
    Key_Event(pRecord[0], pRecord[2]);
    return;
  case window::kEventAnalog:
    // The UI surface and the client library's analog input take these; with
    // neither loaded nobody wants the pointer.
    return;
  default:
    // Typed characters are the UI surface's alone; the rest goes through the
    // event table.
    HandleEvent(pRecord);
    return;
  }
}

void CGame::DispatchInputEvents() {
  window::InputRecord records[64];
  int n;
  while ((n = window::PollEvents(records, 64)) > 0) {
    for (int i = 0; i < n; ++i) {
      const int32_t words[5] = {records[i].m_nType, records[i].m_nTick, records[i].m_nData,
                                records[i].m_nData2, records[i].m_nData3};
      DispatchEvent(words);
    }
    if (n < 64)
      break;
  }
  ServeForwardedCommands();
}
