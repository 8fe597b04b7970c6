// The frame-rate limiter's console variables, read by the engine frame
// (fps_max also by the game server), and the power-savings mode that lowers
// the limit to half the display's refresh rate.
#pragma once

#include "basis1/convar.h"

extern ConVar fps_max;
extern ConVar mat_powersavingsmode; // acts only through its callback
extern ConVar sleep_when_meeting_framerate;
extern ConVar sleep_when_meeting_framerate_headroom_ms;
extern ConVar fps_max_splitscreen; // registered only

// The display's refresh rate in Hz, as the video mode reports it; until one
// is installed the rate is unknown (0) and power savings uses its floor.
using FnDisplayRefreshRate = int (*)();
void PowerSavings_SetRefreshRateSource(FnDisplayRefreshRate pfnRefreshRate);

// The frame-rate limit for power savings: half the refresh rate, rounded up,
// at least 30.
int PowerSavings_FrameRateLimit(int nRefreshRateHz);
