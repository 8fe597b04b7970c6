// The windowed main window object: the window the display layer gives, the
// desktop metrics and the input records of the window system. Installed in
// place of the headless object when the engine runs with a display.
#pragma once

#include "igame.h"
#include "intro_movies.h"
#include "os/os_instance.h"

// The main window's class: a second instance started with -hijack finds the
// running engine by it.
constexpr const char *kGameWindowClass = "Morvane001";

class CGame final : public IGame {
public:
  bool Init(void *pvInstance) override;
  bool Shutdown() override;
  bool CreateGameWindow() override;
  void DestroyGameWindow() override;
  void AdoptWindow(void *hWnd) override;
  bool AttachInput() override;
  void DetachInput() override;
  void PlayIntroMovies() override { IntroMovies_PlayIntro(); }
  void *MainWindow() override { return m_hWindow; }
  void **MainWindowRef() override { return &m_hWindow; }
  void DesktopInfo(int &width, int &height, int &refreshrate) override;
  void SetWindowPosition(int x, int y) override;
  void SetWindowExtent(int width, int height) override;
  void WindowRect(int *x, int *y, int *w, int *h) override;
  bool IsAppActive() override { return m_bActiveApp; }
  void DispatchInputEvents() override;
  void NotifyScreenSizeChanged(int, int) override {} // no client library to tell
  void PlayMovieList(const char *pList, int nOption) override { IntroMovies_PlayList(pList, nOption); }
  void PlayMovie(const char *pMovie, int nOption) override { IntroMovies_PlayMovie(pMovie, nOption); }

  void SetMainWindow(void *hWnd);
  void SetAppActive(bool bActive);
  // One input record through the event table; false when no row matches.
  bool HandleEvent(const int32_t *pRecord);
  // One input record as the frame's input pump hands it on: buttons to the
  // key bindings, the rest to the event table.
  void DispatchEvent(const int32_t *pRecord);
  // Runs the command lines a second instance forwarded (-hijack); nWaitMs
  // bounds the wait for one when none is pending (0 in the frame).
  void ServeForwardedCommands(int nWaitMs = 0);

  // Starts receiving forwarded command lines under the window class.
  void ListenForForwardedCommands(const char *pWindowClass = kGameWindowClass);

private:
  os::CopyDataReceiver m_ForwardedCommands;
  bool m_bExternalWindow = false;
  void *m_hWindow = nullptr;
  void *m_hInstance = nullptr;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  bool m_bActiveApp = false;
  bool m_bCanPostActivateEvents = false;
  int m_iDesktopWidth = 0, m_iDesktopHeight = 0, m_iDesktopRefreshRate = 0;
};

// One datagram from and to the game's port on the loopback address, done when
// a multiplayer game's window is created. Failures end it quietly.
void ProbeGamePort();

// The window title from a game folder's description text ("game" key, at
// most 255 characters); "GRAVANE 2" when it is empty or missing.
void GameWindowTitle(const char *pGameName, char *pOut, int nOutSize);
