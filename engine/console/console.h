// The console: every text the engine prints passes through one routine that
// filters it, appends it to the console log file when logging is on, and
// hands it to the console window, the debugger, the network console and the
// notify area drawn over the game. Also the numbered debug lines any code
// may place on screen. Any thread may print; drawing and ageing run on the
// main thread.
#pragma once

#include "color.h"

#include <cstdint>

class ILoggingListener;

constexpr int MAX_DBG_NOTIFY = 128;
constexpr int MAX_NOTIFY_TEXT = 256; // UTF-16 characters, terminator included

// Host start-up and shutdown.
void Con_Init();
void Con_Shutdown();
bool Con_IsStarted();
bool Con_IsLogging();

// The print entry: formats (at most 4095 characters) and prints in colour.
void Con_ColorPrintf(const Color &clr, const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
// The engine's logging listener: every logged message reaches the console
// through it (channels flagged "do not echo" excepted).
ILoggingListener *Con_GetLoggingListener();

// The remote console's capture of output: while the callback is set, the
// print entry hands text to it instead of printing.
using ConRedirectFn = void (*)(const char *pText);
void Con_SetRedirect(ConRedirectFn pfnRedirect);

// The text console of a game started with -textmode (not a dedicated
// server): the console's text goes to standard output, and the lines typed
// or piped on standard input run as commands. Con_Init starts it and
// Con_Shutdown stops it; the host frame pumps its input before running the
// command buffer. The pump never waits for input.
void Con_PumpTextConsole();
bool Con_HasTextConsole();

// The log file's name: "con_logfile" when it is a valid path, else
// "console.log".
const char *Con_LogFileName();

// Notify lines: the most recent printed lines, shown for "con_notifytime"
// seconds.
struct ConNotifyLine_t {
  Color m_Color;
  float m_flLifeRemaining;
  char16_t m_szText[MAX_NOTIFY_TEXT];
};
void Con_ClearNotify();
int Con_NotifyLineCount();
const ConNotifyLine_t &Con_NotifyLine(int i);
// Ages the notify lines by the frame time while the console is hidden;
// true while any notify or debug line is left to draw.
bool Con_AgeNotify(float flFrameTime);

// Debug lines: slots 0..MAX_DBG_NOTIFY-1.
struct con_nprint_t {
  int index;
  float time_to_live; // -1: one frame
  float color[3];
  bool fixed_width_font;
};
struct ConDebugLine_t {
  char16_t m_szText[MAX_NOTIFY_TEXT];
  float m_flExpire; // -1: show once
  float m_Color[3];
  bool m_bFixedFont;
};
void Con_NPrintf(int idx, const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
void Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
const ConDebugLine_t &Con_DebugLine(int idx);
bool Con_AnyDebugLineSet();
// The frame's debug lines: the slots to draw (in order) at time flNow; a
// show-once line is shown this time and then expires.
int Con_CollectDebugLines(float flNow, int *pSlots, int nMaxSlots);
