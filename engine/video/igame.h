// The main window object: the engine's one top-level window, the application's
// active state and the hand-off of input events to the engine. One object
// reached through g_pGame; the engine runs headless (no window, always
// active) until the windowed object replaces the headless one. Main thread.
#pragma once

#include <cstdint>

class IGame {
public:
  virtual ~IGame() = default;
  virtual bool Init(void *pvInstance) = 0;
  virtual bool Shutdown() = 0;
  virtual bool CreateGameWindow() = 0;
  virtual void DestroyGameWindow() = 0;
  virtual void AdoptWindow(void *hWnd) = 0;
  virtual bool AttachInput() = 0;
  virtual void DetachInput() = 0;
  virtual void PlayIntroMovies() = 0;
  virtual void *MainWindow() = 0;
  virtual void **MainWindowRef() = 0;
  virtual void DesktopInfo(int &width, int &height, int &refreshrate) = 0;
  virtual void SetWindowPosition(int x, int y) = 0;
  virtual void SetWindowExtent(int width, int height) = 0;
  virtual void WindowRect(int *x, int *y, int *w, int *h) = 0;
  virtual bool IsAppActive() = 0;
  virtual void DispatchInputEvents() = 0;
  virtual void NotifyScreenSizeChanged(int nOldWidth, int nOldHeight) = 0;
  virtual void PlayMovieList(const char *pMovieListFile, int nOption) = 0;
  virtual void PlayMovie(const char *pMovieFile, int nOption) = 0;
};

extern IGame *g_pGame;

// Test hook: install another object (null restores the headless one).
void SetGameObject(IGame *pGame);
