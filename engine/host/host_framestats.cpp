// Frame statistics and end-of-frame diagnostics (see host_framestats.h).
#include "host_framestats.h"
#include "host_memdiag_cvars.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "basis0/platform.h"
#include "basis1/strtools.h"
#include "console/console.h"
#include "engine.h"
#include "host_cvars.h"
#include "host_frame.h"
#include "host_state.h"
#include "host_systems.h"
#include "hunk.h"

#include <cmath>

HostTimingRecord g_HostTimes;
float host_realframetime = 0.0f;
float host_framerate_deviation = 0.0f;
float host_frametime_stddeviation = 0.0f;

namespace {

constexpr int kFrameTimeRing = 100;
float s_FrameTimes[kFrameTimeRing] = {};
int s_nFrameTimeIndex = 0;

float s_flLastHeapCheck = 0.0f;
double s_flLastPeriodicDump = 0.0;
int64 s_nHeapHighWater = 0;

int s_nTicksAtLastSpeeds = 0;

float s_flLastIPCReport = 0.0f;
int s_nIPCFrameAtLastReport = 0;
int s_nIPCTicksAtLastReport = 0;

double FrameRateDeviation(const HostTimingRecord &t) {
  constexpr int kRing = HostTimingRecord::kRingSize;
  const int newest = (t.ringIndex + kRing - 1) % kRing;
  int n = 0;
  double sum = 0.0;
  while (n < kRing) {
    const float d = t.frameDurations[(newest - n + kRing) % kRing];
    if (d == 0.0f)
      break;
    ++n;
    sum += d;
    if (sum > 0.5)
      break;
  }
  if (n == 0)
    return 0.0;
  double weighted = 0.0, weights = 0.0;
  for (int j = 0; j < n; ++j) {
    const double w = std::exp(-2.0 * j / n);
    weighted += w * t.frameDurations[(newest - j + kRing) % kRing];
    weights += w;
  }
  const double mean = weighted / weights;
  const double latest = t.frameDurations[newest];
  return std::fabs((latest != 0.0 ? 1.0 / latest : 0.0) - (mean != 0.0 ? 1.0 / mean : 0.0));
}

// Long frames (loading) would swamp the deviation; they count as 0.25 s.
bool FrameTimeStdDeviation(const HostTimingRecord &t, double *pDeviation) {
  double values[HostTimingRecord::kRingSize];
  int k = 0;
  double sum = 0.0;
  for (float d : t.frameDurations) {
    if (d == 0.0f)
      continue;
    values[k] = d < 0.25f ? d : 0.25;
    sum += values[k++];
  }
  if (k < 2)
    return false;
  const double mean = sum / k;
  double squares = 0.0;
  for (int i = 0; i < k; ++i)
    squares += (values[i] - mean) * (values[i] - mean);
  *pDeviation = std::sqrt(squares / (k - 1));
  return true;
}

const char *MapNameOrNone() {
  const char *pMap = HostState_GetLevelName();
  return pMap[0] ? pMap : "nomap";
}

void RunHeapCheck() {
  const bool bQuiet = mem_test_quiet.GetBool() || mem_test_each_frame.GetBool();
  if (!bQuiet) {
    Msg("\nBegin mem_test\n");
    Msg("Memory status for %s: %s in use\n", MapNameOrNone(),
        Q_pretifymem(float(g_pMemAlloc->GetBytesInUse()), 2));
  }
  if (g_pMemAlloc->heapchk() != _HEAPOK) {
    if (Plat_IsInDebugSession())
      __builtin_trap();
    Error("Heap is corrupt\n");
  }
  if (!bQuiet)
    Msg("\nEnd mem_test\n");
}

} // namespace

void Host_UpdateFrameStats(double flFrameDuration) {
  HostTimingRecord &t = g_HostTimes;
  t.lastFrameDuration = flFrameDuration;
  t.frameDurations[t.ringIndex] = float(flFrameDuration);
  t.ringIndex = (t.ringIndex + 1) % HostTimingRecord::kRingSize;
  t.frameRateDeviation = FrameRateDeviation(t);
  FrameTimeStdDeviation(t, &t.frameTimeStdDeviation);
}

void Host_SpeedsReport() {
  HostTimingRecord &t = g_HostTimes;
  t.lastServerTimeMs = float(t.time_server * 1000.0);
  const int nSpeeds = host_speeds.GetInt();
  if (nSpeeds != 0) {
    const int fps = host_frametime < 0.0001f ? 999 : int(1.0f / host_frametime);
    char line[512];
    Q_snprintf(line, sizeof(line),
               "%3i fps -- inp(%3.1f) sv(%3.1f) cl(%3.1f) render(%3.1f) snd(%3.1f) cl_dll(%3.1f) exec(%3.1f) "
               "ents(%d) ticks(%d)",
               fps, t.time_input * 1000.0, t.time_server * 1000.0, t.time_client * 1000.0,
               t.time_render * 1000.0, t.time_sound * 1000.0, t.time_clientdll * 1000.0, t.time_exec * 1000.0,
               HostSystems().ServerActiveEdictCount(), host_totalticks - s_nTicksAtLastSpeeds);
    if (nSpeeds >= 2)
      Con_NPrintf(0, "%s", line);
    else
      DevMsg("%s\n", line);
  }
  s_nTicksAtLastSpeeds = host_totalticks;
  t.time_input = t.time_client = t.time_server = t.time_render = 0.0;
  t.time_sound = t.time_clientdll = t.time_exec = 0.0;
}

void Host_PrintFrameTimes(int nTicks, float flMinimumInterval) {
  s_FrameTimes[s_nFrameTimeIndex] = host_frametime;
  s_nFrameTimeIndex = (s_nFrameTimeIndex + 1) % kFrameTimeRing;
  float flMin = 1.0f, flSum = 0.0f;
  for (float f : s_FrameTimes) {
    flMin = f < flMin ? f : flMin;
    flSum += f;
  }
  Con_NPrintf(1, "ticks: %d, host_remainder: %f, host_frametime: %f, minimum interval: %f\n", nTicks,
              host_remainder, host_frametime, flMinimumInterval);
  Con_NPrintf(2, "Running min frametime: %f, running avg frametime: %f\n", flMin, flSum * 0.01f);
}

// The file system offers no statistics yet.
void Host_PrintIOStats() { Con_NPrintf(1, "IO stats is disabled.\n"); }

void Host_ResetMemoryCheckTime(float flNow) { s_flLastHeapCheck = flNow; }

void Host_CheckMemory() {
  const double now = Engine_Time();
  if (mem_test_each_frame.GetBool()) {
    RunHeapCheck();
  } else if (mem_test_every_n_seconds.GetFloat() > 0.0f &&
             float(now) - s_flLastHeapCheck > mem_test_every_n_seconds.GetFloat()) {
    s_flLastHeapCheck = float(now);
    RunHeapCheck();
  }

  if (mem_periodicdumps.GetFloat() > 0.0f && now - s_flLastPeriodicDump > mem_periodicdumps.GetFloat()) {
    s_flLastPeriodicDump = now;
    Msg("Memory status for %s: %s in use\n", MapNameOrNone(),
        Q_pretifymem(float(g_pMemAlloc->GetBytesInUse()), 2));
  }

  const int64 nInUse = g_pMemAlloc->GetBytesInUse();
  s_nHeapHighWater = nInUse > s_nHeapHighWater ? nInUse : s_nHeapHighWater;
  if (mem_dumpstats.GetInt() >= 1) {
    if (mem_dumpstats.GetInt() == 1)
      mem_dumpstats.SetValue(0);
    Msg("MEMORY:  Run-time Heap\n------------------------------------\n");
    Msg("\tHigh water %s\n", Q_pretifymem(float(s_nHeapHighWater), 4));
    Msg("\tCurrent mem %s\n", Q_pretifymem(float(nInUse), 4));
    Msg("------------------------------------\n");
    Msg("\tAllocated outside hunk:  %s\n", Q_pretifymem(float(nInUse - Hunk_CommittedSize()), 2));
  }
}

// This build makes no platform calls worth counting: the count is always 0.
void Host_ShowIPCCallCount() {
  const float rate = host_ShowIPCCallCount.GetFloat();
  if (rate == 0.0f)
    return;
  const float now = float(Engine_Time());
  const float interval = rate > 0.0f ? 1.0f / rate : 0.0f;
  if (rate > 0.0f && interval > 0.0f && now - s_flLastIPCReport < interval)
    return;
  const int nFrames = host_framenumber - s_nIPCFrameAtLastReport;
  const int nTicks = host_totalticks - s_nIPCTicksAtLastReport;
  if (nFrames < 0 || nTicks < 0) {
    // The counters started again (a new host): count from here.
    s_nIPCFrameAtLastReport = host_framenumber;
    s_nIPCTicksAtLastReport = host_totalticks;
    return;
  }
  if (nFrames == 0 || nTicks == 0)
    return;
  Msg("host_ShowIPCCallCount: %d IPC calls in the past [%d frames, %d ticks]  Avg: [%.2f/frame, %.2f/tick]\n",
      0, nFrames, nTicks, 0.0, 0.0);
  s_flLastIPCReport = now;
  s_nIPCFrameAtLastReport = host_framenumber;
  s_nIPCTicksAtLastReport = host_totalticks;
}
