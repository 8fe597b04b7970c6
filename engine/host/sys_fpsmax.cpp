// The frame-rate limiter's console variables and the power-savings mode.
#include "sys_fpsmax.h"

namespace {

FnDisplayRefreshRate s_pfnRefreshRate = nullptr;

// The user's last limit, restored when power savings is turned off.
float s_flUserFpsMax = 300.0f;
// Set while power savings writes fps_max, so that its value is not taken for
// the user's.
bool s_bPowerSavingsSetting = false;

void FpsMaxChanged(IConVar *pVar, const char *, float) {
  if (!s_bPowerSavingsSetting)
    s_flUserFpsMax = ConVarRef(pVar).GetFloat();
}

void PowerSavingsChanged(IConVar *pVar, const char *, float) {
  s_bPowerSavingsSetting = true;
  if (ConVarRef(pVar).GetBool())
    fps_max.SetValue(PowerSavings_FrameRateLimit(s_pfnRefreshRate ? s_pfnRefreshRate() : 0));
  else
    fps_max.SetValue(s_flUserFpsMax);
  s_bPowerSavingsSetting = false;
}

} // namespace

ConVar fps_max("fps_max", "300", 0, "Frame rate limiter", FpsMaxChanged);
ConVar mat_powersavingsmode("mat_powersavingsmode", "0", FCVAR_ARCHIVE, "Power Savings Mode",
                            PowerSavingsChanged);
ConVar sleep_when_meeting_framerate("sleep_when_meeting_framerate", "1", 0,
                                    "Sleep instead of spinning if we're meeting the desired framerate.");
ConVar sleep_when_meeting_framerate_headroom_ms(
    "sleep_when_meeting_framerate_headroom_ms", "2.25", 0,
    "Only sleep if the current frame has at least this much time remaining, otherwise spin.");
ConVar fps_max_splitscreen("fps_max_splitscreen", "300", 0, "Frame rate limiter, splitscreen");

void PowerSavings_SetRefreshRateSource(FnDisplayRefreshRate pfnRefreshRate) {
  s_pfnRefreshRate = pfnRefreshRate;
}

int PowerSavings_FrameRateLimit(int nRefreshRateHz) {
  constexpr int kMinimumFrameRate = 30;
  const int half = nRefreshRateHz > 0 ? nRefreshRateHz / 2 + nRefreshRateHz % 2 : 0;
  return half < kMinimumFrameRate ? kMinimumFrameRate : half;
}
