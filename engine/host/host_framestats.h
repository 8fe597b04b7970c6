// The host frame's bookkeeping: per-step timing, short statistics of real
// frame durations for other systems, and the diagnostics the "host_speeds",
// "host_print_frame_times", "fs_enable_stats", "mem_*" and
// "host_ShowIPCCallCount" variables ask for. Main thread.
#pragma once

#include "basis1/convar.h"

#include <cstdint>

struct HostTimingRecord {
  // Seconds spent in each step this frame; cleared by Host_SpeedsReport.
  double time_input = 0.0;
  double time_client = 0.0;
  double time_server = 0.0;
  double time_render = 0.0;
  double time_sound = 0.0;
  double time_clientdll = 0.0;
  double time_exec = 0.0;
  float lastServerTimeMs = 0.0f;
  double lastFrameDuration = 0.0;
  double frameRateDeviation = 0.0;
  double frameTimeStdDeviation = 0.0;
  static constexpr int kRingSize = 50;
  float frameDurations[kRingSize] = {};
  int32_t ringIndex = 0;
};

extern HostTimingRecord g_HostTimes;

// The last frame's real duration and its two statistics, published as floats.
extern float host_realframetime;
extern float host_framerate_deviation;
extern float host_frametime_stddeviation;

extern ConVar mem_test_each_frame;
extern ConVar mem_test_every_n_seconds;
extern ConVar mem_test_quiet;

void Host_UpdateFrameStats(double flFrameDuration);
// Prints the "host_speeds" line when asked; the accumulators are cleared
// either way.
void Host_SpeedsReport();
// Only when their variables are set.
void Host_PrintFrameTimes(int nTicks, float flMinimumInterval);
void Host_PrintIOStats();
void Host_CheckMemory();
void Host_ShowIPCCallCount();
// The level teardown restarts the heap-check interval.
void Host_ResetMemoryCheckTime(float flNow);
