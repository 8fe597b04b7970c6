// The display layer over SDL2.
#include "window/window.h"
#include "window_local.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace window {

namespace {

bool s_bVideo = false;
bool s_bSignalInstalled = false;
std::atomic<bool> s_bQuitSignalled{false};
Uint32 s_nStartTicks = 0;
char s_InitError[256] = "";
RecordQueue s_Pending;

void OnTerminate(int) { s_bQuitSignalled.store(true); }

void InstallQuitSignal() {
  if (s_bSignalInstalled)
    return;
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  s_bSignalInstalled = true;
}

bool DriverShowsNothing(const char *pDriver) {
  for (const char *pName : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(pDriver, pName) == 0)
      return true;
  return false;
}

SDL_Window *AsWindow(Handle hWindow) { return static_cast<SDL_Window *>(hWindow); }

InputRecord Record(int32_t nType, int32_t nData = 0, int32_t nData2 = 0) {
  return {nType, Tick(), nData, nData2, 0};
}

// One SDL window event as its records. SDL_QUIT follows the close event,
// handled there; events with no meaning here give nothing.
void TranslateWindowEvent(const SDL_WindowEvent &event, RecordQueue &out) {
  switch (event.event) {
  case SDL_WINDOWEVENT_MOVED:
    out.Push(Record(kEventWindowMove, event.data1, event.data2));
    break;
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    out.Push(Record(kEventActivate, 1));
    break;
  case SDL_WINDOWEVENT_FOCUS_LOST:
    // The releases of the keys held come no more once the focus is gone.
    ReleaseHeldButtons(Tick(), out);
    out.Push(Record(kEventActivate, 0));
    break;
  case SDL_WINDOWEVENT_CLOSE:
    out.Push(Record(kEventCloseRequest, (SDL_GetModState() & KMOD_ALT) ? 1 : 0));
    break;
  default:
    break;
  }
}

void Translate(const SDL_Event &event, RecordQueue &out) {
  if (event.type == SDL_WINDOWEVENT)
    TranslateWindowEvent(event.window, out);
  else
    TranslateInput(event, Tick(), out);
}

} // namespace

bool Init() {
  InstallQuitSignal();
  if (s_bVideo)
    return true;
  // The engine owns SIGTERM and SIGINT; SDL must not turn them into its own
  // quit events behind the engine's back.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_strlcpy(s_InitError, SDL_GetError(), sizeof(s_InitError));
    return false;
  }
  // With no window system SDL falls back to a driver that shows nothing;
  // that counts as no display unless the user named the driver.
  const char *pDriver = SDL_GetCurrentVideoDriver();
  if (!getenv("SDL_VIDEODRIVER") && pDriver && DriverShowsNothing(pDriver)) {
    SDL_snprintf(s_InitError, sizeof(s_InitError),
                 "no window system answered, only SDL's \"%s\" driver, which shows nothing", pDriver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s_bVideo = true;
  s_nStartTicks = SDL_GetTicks();
  return true;
}

void Shutdown() {
  if (!s_bVideo)
    return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also frees its hints and other global state, which
  // would otherwise be lost when the module holding SDL is unloaded.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
    SDL_Quit();
  s_bVideo = false;
  s_Pending.Clear();
  ResetInputState();
}

bool IsHeadless() { return !s_bVideo; }

const char *InitError() { return s_InitError; }

Handle CreateGameWindow(const char *pTitleUtf8, int nWidth, int nHeight, bool bBordered) {
  if (!s_bVideo || nWidth <= 0 || nHeight <= 0)
    return nullptr;
  Uint32 flags = SDL_WINDOW_SHOWN | (bBordered ? 0 : SDL_WINDOW_BORDERLESS);
  return SDL_CreateWindow(pTitleUtf8 ? pTitleUtf8 : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          nWidth, nHeight, flags);
}

void DestroyGameWindow(Handle hWindow) {
  if (hWindow)
    SDL_DestroyWindow(AsWindow(hWindow));
}

void SetTitle(Handle hWindow, const char *pTitleUtf8) {
  if (hWindow)
    SDL_SetWindowTitle(AsWindow(hWindow), pTitleUtf8 ? pTitleUtf8 : "");
}

void SetClientSize(Handle hWindow, int nWidth, int nHeight) {
  if (hWindow && nWidth > 0 && nHeight > 0)
    SDL_SetWindowSize(AsWindow(hWindow), nWidth, nHeight);
}

void SetPosition(Handle hWindow, int x, int y) {
  if (hWindow)
    SDL_SetWindowPosition(AsWindow(hWindow), x, y);
}

void SetBordered(Handle hWindow, bool bBordered) {
  if (hWindow)
    SDL_SetWindowBordered(AsWindow(hWindow), bBordered ? SDL_TRUE : SDL_FALSE);
}

void Show(Handle hWindow) {
  if (hWindow)
    SDL_ShowWindow(AsWindow(hWindow));
}

void Minimise(Handle hWindow) {
  if (hWindow)
    SDL_MinimizeWindow(AsWindow(hWindow));
}

void DesktopInfo(int &nWidth, int &nHeight, int &nRefreshRate) {
  nWidth = nHeight = nRefreshRate = 0;
  SDL_DisplayMode mode;
  if (!s_bVideo || SDL_GetDesktopDisplayMode(0, &mode) != 0)
    return;
  nWidth = mode.w;
  nHeight = mode.h;
  nRefreshRate = mode.refresh_rate;
}

int DisplayModeCount() {
  if (!s_bVideo)
    return 0;
  int n = SDL_GetNumDisplayModes(0);
  return n > 0 ? n : 0;
}

bool DisplayModeAt(int nIndex, DisplayMode &mode) {
  SDL_DisplayMode sdlMode;
  if (!s_bVideo || nIndex < 0 || SDL_GetDisplayMode(0, nIndex, &sdlMode) != 0)
    return false;
  mode = {sdlMode.w, sdlMode.h, sdlMode.refresh_rate};
  return true;
}

int32_t Tick() { return s_bVideo ? static_cast<int32_t>(SDL_GetTicks() - s_nStartTicks) : 0; }

int PollEvents(InputRecord *pOut, int nMax) {
  int n = 0;
  if (n < nMax && s_bQuitSignalled.exchange(false))
    pOut[n++] = Record(kEventQuit);
  if (!s_bVideo)
    return n;
  // One SDL event at a time, so the records of one that do not fit wait in
  // the queue and nothing is left in SDL's queue half given.
  SDL_Event event;
  while (n < nMax) {
    if (s_Pending.Pop(pOut[n])) {
      ++n;
      continue;
    }
    if (!SDL_PollEvent(&event))
      break;
    Translate(event, s_Pending);
  }
  return n;
}

} // namespace window
