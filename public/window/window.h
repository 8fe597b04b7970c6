// The display layer: the game's one top-level window, the desktop's metrics
// and display modes, and the window system's events as the engine's input
// records. Backed by SDL2; with no display (or SDL's video unusable) the
// layer runs headless: Init is false, no window exists and only the quit
// signal produces events. Main thread only, except the SIGTERM handler.
#pragma once

#include <cstdint>

namespace window {

// The input system's five-word event record.
struct InputRecord {
  int32_t m_nType;
  int32_t m_nTick;
  int32_t m_nData;
  int32_t m_nData2;
  int32_t m_nData3;
};

// Record types this layer produces. Button records carry the button code
// (inputhub/buttoncode.h) in data.
enum : int32_t {
  kEventButtonPressed = 0,
  kEventButtonReleased = 1,
  kEventButtonDoubleClicked = 2,
  kEventAnalog = 3,            // data analog code, data2 value, data3 change
  kEventCharTyped = 4,         // data a Unicode code point of typed text
  kEventQuit = 100,            // SIGTERM: end the run in order
  kEventButtonCodeTyped = 202, // a key's press and each of its repeats
  kEventWindowMove = 2000,     // data x, data2 y
  kEventActivate = 2001,       // data 1 activated, 0 deactivated
  kEventCloseRequest = 2002,   // the close button or Alt+F4; data 1 when Alt was held
};

// Analog codes of kEventAnalog records: the pointer's position in the
// window's client area and the wheel's running total.
enum : int32_t {
  kAnalogMouseX = 0,
  kAnalogMouseY = 1,
  kAnalogMouseWheel = 2,
};

struct DisplayMode {
  int m_nWidth;
  int m_nHeight;
  int m_nRefreshRate; // 0: not reported
};

// Starts SDL's video (true) or stays headless (false). A driver that shows
// nothing (SDL's fallback when no window system answers) is no display
// unless SDL_VIDEODRIVER asked for it. SIGTERM becomes a kEventQuit record
// from here on, in either case.
bool Init();
void Shutdown();
bool IsHeadless();
// Why the last Init found no usable display, in the window system's words.
const char *InitError();

using Handle = void *;
// A window of the client size given, at the desktop's centre; bordered adds a
// title bar and border. Null when headless or when SDL refuses.
Handle CreateGameWindow(const char *pTitleUtf8, int nWidth, int nHeight, bool bBordered);
void DestroyGameWindow(Handle hWindow);
void SetTitle(Handle hWindow, const char *pTitleUtf8);
void SetClientSize(Handle hWindow, int nWidth, int nHeight);
void SetPosition(Handle hWindow, int x, int y);
void SetBordered(Handle hWindow, bool bBordered);
void Show(Handle hWindow);
void Minimise(Handle hWindow);

// The primary display's size and refresh rate; zeros when unknown.
void DesktopInfo(int &nWidth, int &nHeight, int &nRefreshRate);
// The primary display's modes, in the order the system lists them.
int DisplayModeCount();
bool DisplayModeAt(int nIndex, DisplayMode &mode);

// Milliseconds since Init, the input records' tick.
int32_t Tick();
// Moves pending window-system events into records; at most nMax, returns the
// number written. Events that do not fit stay queued for the next call.
// Buttons are released when the window loses the focus: a key held while
// switching away must not stay down for the engine.
int PollEvents(InputRecord *pOut, int nMax);

} // namespace window
