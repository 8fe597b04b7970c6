// The host frame (see host_frame.h).
#include "host_frame.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/memalloc.h"
#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "client/cl_dll.h"
#include "client/cl_frame.h"
#include "client/client.h"
#include "common.h"
#include "console/cmd.h"
#include "console/console.h"
#include "engine.h"
#include "host_cvars.h"
#include "host_framestats.h"
#include "host_memdiag_cvars.h"
#include "host_recovery.h"
#include "icvar.h"
#include "loop_external.h"
#include "render/model_cvars.h"
#include "server/server.h"
#include "server/sv_cvars.h"
#include "server/sv_frame.h"
#include "server/sv_log.h"
#include "server/sv_netconsole.h"
#include "testscript.h"
#include "ui/enginemgui.h"

#include <cstring>

float host_elapsed = 0.0f;
float host_frametime = 0.0f;
float host_frametime_unlimited = 0.0f;
float host_frametime_raw = 0.0f;
float host_remainder = 0.0f;
int32_t host_totalticks = 0;
int32_t host_ticksthisframe = 0;
int32_t host_tickindex = 0;
int32_t host_framenumber = 0;
float host_time = 0.0f;
float host_fpsaverage = 0.0f;
bool threadedServerMode = false;

CGlobalVarsBase g_ServerGlobalVariables;
CGlobalVarsBase &g_ClientGlobalVariables = g_ClientGlobals;


namespace {

bool s_bMaterialQueueing = false;
SlotListenerState_t s_ListenerStates[kHostListenerSlots] = {};

// Threaded-server mode carries the client's view of the previous frame.
int s_nPrevTicks = 0;
float s_flPrevRemainder = 0.0f;
float s_flPrevFrameTime = 0.0f;

double s_flLastCompaction = 0.0;
double s_flLastFrameEnd = 0.0;
bool s_bFirstInput = true;

int s_nProfileFrames = 0;
double s_flProfileSum = 0.0;
double s_flProfileLastReport = 0.0;

bool CheatsAllowed() {
  if (Cmd_IsRptActive())
    return true;
  return sv_cheats.GetInt() != 0;
}

// Adds the time from construction to destruction to an accumulator.
class CScopedTimer {
public:
  explicit CScopedTimer(double &accumulator) : m_Accumulator(accumulator), m_flStart(Engine_Time()) {}
  ~CScopedTimer() { m_Accumulator += Engine_Time() - m_flStart; }
  CScopedTimer(const CScopedTimer &) = delete;
  CScopedTimer &operator=(const CScopedTimer &) = delete;

private:
  double &m_Accumulator;
  double m_flStart;
};

// Holds the model cache for the whole frame, however the frame ends.
class CModelCacheLock {
public:
  CModelCacheLock() { HostSystems().ModelCacheLock(); }
  ~CModelCacheLock() { HostSystems().ModelCacheUnlock(); }
  CModelCacheLock(const CModelCacheLock &) = delete;
  CModelCacheLock &operator=(const CModelCacheLock &) = delete;
};

bool IsDedicated() { return Host_IsDedicatedServer(); }

void SwitchDedicatedNetworkingToMultiplayer() {
  if (NET_IsDedicated() && !NET_IsMultiplayer())
    NET_SetMultiplayer(true);
}

void Host_PublishGlobalTimes() {
  const float interval = host_state.interval_per_tick;
  for (CGlobalVarsBase *pBlock : {&g_ServerGlobalVariables, &g_ClientGlobalVariables}) {
    pBlock->realtime = host_elapsed;
    pBlock->framecount = host_framenumber;
    pBlock->absoluteframetime = host_frametime;
    pBlock->interval_per_tick = interval;
  }
  g_ServerGlobalVariables.maxClients = Host_GetMaxClients();
}

void _Host_RunFrame_Input(float flExtraSampleTime, bool bFinalTick) {
  CScopedTimer timer(g_HostTimes.time_input);
  CHostSystems &systems = HostSystems();
  if (s_bFirstInput) {
    s_bFirstInput = false;
    InitNetConsole();
    NET_InitQueuedPacketSender();
    if (const char *pScript = CommandLine()->ParmValue("-testscript", static_cast<const char *>(nullptr));
        pScript && !GetTestScriptMgr()->StartScript(pScript))
      Error("StartTestScript( %s ) failed.", pScript);
  }
  systems.ClientProcessInput();
  {
    CScopedTimer exec(g_HostTimes.time_exec);
    Cbuf_Execute();
  }
  systems.ClientMove(flExtraSampleTime, bFinalTick);
}

void _Host_RunFrame_Server(bool bFinalTick) {
  CScopedTimer timer(g_HostTimes.time_server);
  SV_Frame(bFinalTick);
}

void Host_RunClientTick(bool bFinalTick) {
  CScopedTimer timer(g_HostTimes.time_client);
  CL_ReadPackets(bFinalTick);
  CClientState &cl = GetBaseLocalClient();
  // A new level's sign-on goes on once its resources are there.
  cl.CheckUpdatingPlexoResources();
  cl.ReportFileHashes();
  cl.RunFrame();
}

void Host_RunServerTicksJob(int nTicks) {
  CModelCacheLock lock;
  for (int i = 0; i < nTicks; ++i) {
    g_ServerGlobalVariables.tickcount = HostSystems().ServerTickCount();
    g_ServerGlobalVariables.simTicksThisFrame = nTicks - i;
    _Host_RunFrame_Server(i == nTicks - 1);
  }
}

void Host_RenderFrame() {
  if (g_pCVar) {
    static ConVar *const s_pPicMip = g_pCVar->FindVar("mat_picmip");
    Host_CheckCheatVarRange(s_pPicMip, -10, 2);
    Host_CheckCheatVarRange(&r_rootlod, 0, 2);
    Host_CheckCheatVarRange(&r_lod, -1, 2);
  }
  CHostSystems &systems = HostSystems();
  {
    CScopedTimer timer(g_HostTimes.time_render);
    if (r_ForceRestore.GetInt() != 0)
      r_ForceRestore.SetValue(0);
    systems.ScreenUpdate();
  }
  systems.SaveFrameRendered();
}

void _Host_RunFrame_Sound() {
  CScopedTimer timer(g_HostTimes.time_sound);
  if (host_threaded_sound.GetBool() && s_bMaterialQueueing)
    return; // the screen update runs it as a job
  CModelCacheLock lock;
  S_Update(GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL ? s_ListenerStates : nullptr);
}

void RunVoice() {
  if (Voice_Idle(1.0f / 60.0f) && Voice_IsRecording()) {
    // Captured voice goes out with the client's network channel, which
    // arrives with the client state.
  }
}

// Classic mode: input, server and client run in lockstep, tick by tick.
void RunTicksClassic(int nTicks, float prevRemainder) {
  CHostSystems &systems = HostSystems();
  const float interval = host_state.interval_per_tick;
  systems.ClientSetSampleTime(host_frametime);
  g_ClientGlobalVariables.simTicksThisFrame = 1;
  systems.ClientSetTiming(host_remainder, host_frametime);
  g_ServerGlobalVariables.simTicksThisFrame = 1;

  for (int tick = 0; tick < nTicks; ++tick) {
    const bool bFinalTick = tick == nTicks - 1;
    NET_RunFrame(Engine_Time());
    SwitchDedicatedNetworkingToMultiplayer();
    ++host_totalticks;
    ++host_tickindex;
    g_ServerGlobalVariables.tickcount = systems.ServerTickCount();
    g_ClientGlobalVariables.tickcount = systems.ClientTickCount();
    systems.ClientSetLocalBackdoor();
    float extraSample = prevRemainder;
    if (host_runframe_input_parcelremainder.GetBool()) {
      extraSample = prevRemainder < interval ? prevRemainder : interval;
      prevRemainder -= extraSample;
    } else {
      prevRemainder = 0.0f;
    }
    _Host_RunFrame_Input(extraSample, bFinalTick);
    _Host_RunFrame_Server(bFinalTick);
    NET_SendQueuedPackets();
    if (!IsDedicated())
      Host_RunClientTick(bFinalTick);
    systems.ToolsThink(bFinalTick);
  }

  RunVoice();
  systems.RelayServerFrame();
  if (nTicks == 0 && (systems.DemoIsFastForwarding() || systems.DemoIsPlayingTimeDemo()))
    Host_RunClientTick(true);

  if (!IsDedicated()) {
    systems.ClientSetInSimulation(false);
    g_ClientGlobalVariables.curtime = systems.ClientTime();
    g_ClientGlobalVariables.frametime = systems.ClientFrameTime();
    g_ClientGlobalVariables.interpolation_amount = systems.ClientTickRemainder() / interval;
    systems.ClientPrediction();
    systems.ClientExtraMouseUpdate(g_ClientGlobalVariables.frametime);
  }
}

// Threaded-server mode: the client works through the ticks the previous
// frame's server job produced while this frame's ticks go to a new job.
// Returns the ticks the job must run.
int RunTicksThreaded(int nTicks, float prevRemainder) {
  CHostSystems &systems = HostSystems();
  const float interval = host_state.interval_per_tick;
  systems.ClientSetTiming(s_flPrevRemainder, s_flPrevFrameTime);
  systems.ClientSetSampleTime(s_flPrevFrameTime);
  s_flPrevFrameTime = host_frametime;

  g_ClientGlobalVariables.simTicksThisFrame = s_nPrevTicks;
  g_ServerGlobalVariables.simTicksThisFrame = nTicks;
  g_ServerGlobalVariables.tickcount = systems.ServerTickCount();

  for (int tick = 0; tick < s_nPrevTicks; ++tick) {
    const bool bFinalTick = tick == s_nPrevTicks - 1;
    NET_RunFrame(Engine_Time());
    SwitchDedicatedNetworkingToMultiplayer();
    g_ClientGlobalVariables.tickcount = systems.ClientTickCount();
    systems.ClientSetLocalBackdoor();
    NET_SendQueuedPackets();
    if (!IsDedicated())
      Host_RunClientTick(bFinalTick);
    systems.ToolsThink(bFinalTick);
  }
  RunVoice();
  if (s_nPrevTicks == 0 && (systems.DemoIsFastForwarding() || systems.DemoIsPlayingTimeDemo()))
    Host_RunClientTick(true);

  systems.ClientSetInSimulation(false);
  g_ClientGlobalVariables.curtime = systems.ClientTime();
  g_ClientGlobalVariables.frametime = systems.ClientFrameTime();
  g_ClientGlobalVariables.interpolation_amount = systems.ClientTickRemainder() / interval;
  systems.ClientPrediction();
  systems.ClientSetInSimulation(true);
  g_ClientGlobalVariables.curtime = systems.ClientTime();
  g_ClientGlobalVariables.frametime = systems.ClientFrameTime();
  const int32_t savedTickCount = g_ClientGlobalVariables.tickcount;

  for (int tick = 0; tick < nTicks; ++tick) {
    ++host_totalticks;
    ++host_tickindex;
    g_ClientGlobalVariables.tickcount = host_totalticks;
    _Host_RunFrame_Input(prevRemainder, tick == nTicks - 1);
    prevRemainder = 0.0f;
    NET_RunFrame(Engine_Time());
  }

  systems.ClientSetInSimulation(false);
  g_ClientGlobalVariables.curtime = systems.ClientTime();
  g_ClientGlobalVariables.frametime = systems.ClientFrameTime();
  systems.ClientExtraMouseUpdate(g_ClientGlobalVariables.frametime);
  g_ClientGlobalVariables.tickcount = savedTickCount;
  s_nPrevTicks = nTicks;
  s_flPrevRemainder = host_remainder;
  NET_SetTime(Engine_Time());
  return nTicks;
}

// The frame from its time to its last tick; a host error aimed at the frame
// skips what is left of it.
void RunFrameBody(float time) {
  CHostSystems &systems = HostSystems();
  Host_AdvanceFrameTime(time);
  Host_PublishGlobalTimes();

  const bool bRendering = !IsDedicated();
  const float prevRemainder = host_remainder > 0.0f ? host_remainder : 0.0f;
  if (!systems.DemoIsPlaybackPaused())
    host_remainder += host_frametime;

  // Whole ticks; in single player the server's tick count is kept even.
  const float interval = host_state.interval_per_tick;
  const bool bAlternate = sv_alternateticks.GetBool() && systems.ClientMaxClients() == 1;
  const float minimum = bAlternate ? 2.0f * interval : interval;
  int nTicks = 0;
  if (host_remainder >= minimum) {
    nTicks = int(host_remainder / interval);
    if (bAlternate) {
      const int serverTicks = systems.ServerTickCount();
      nTicks = ((nTicks + serverTicks) & ~1) - serverTicks;
    }
    host_remainder -= nTicks * interval;
  }
  host_ticksthisframe = 0;

  systems.ModelCacheFrameBegin();
  if (host_print_frame_times.GetBool())
    Host_PrintFrameTimes(nTicks, minimum);
  if (fs_enable_stats.GetBool())
    Host_PrintIOStats();

  Con_PumpTextConsole();
  {
    CScopedTimer exec(g_HostTimes.time_exec);
    Cbuf_Execute();
  }
  SwitchDedicatedNetworkingToMultiplayer();

  g_ServerGlobalVariables.interpolation_amount = 0.0f;
  g_ClientGlobalVariables.interpolation_amount = 0.0f;
  systems.ClientSetInSimulation(true);
  host_ticksthisframe = nTicks;
  host_tickindex = 0;
  systems.ToolsSetClientReady(GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL);

  int nServerJobTicks = -1;
  if (threadedServerMode)
    nServerJobTicks = RunTicksThreaded(nTicks, prevRemainder);
  else
    RunTicksClassic(nTicks, prevRemainder);

  SV_LogFlushPeriodically();
  if (bRendering) {
    Host_RenderFrame();
    _Host_RunFrame_Sound();
  }

  const double now = Engine_Time();
  Host_UpdateFrameStats(now - s_flLastFrameEnd);
  s_flLastFrameEnd = now;
  host_realframetime = float(g_HostTimes.lastFrameDuration);
  host_framerate_deviation = float(g_HostTimes.frameRateDeviation);
  host_frametime_stddeviation = float(g_HostTimes.frameTimeStdDeviation);

  if (!IsDedicated()) {
    CScopedTimer timer(g_HostTimes.time_clientdll);
    systems.ClientHudUpdate();
  }

  // No worker takes the server job yet: the frame runs it itself, as a
  // single-player frame does when no worker got to it first.
  if (nServerJobTicks >= 0) {
    Host_RunServerTicksJob(nServerJobTicks);
    SV_RunDeferredSend();
  }

  Host_SpeedsReport();
  systems.ClientAddFrameStats(host_framerate_deviation);
  ++host_framenumber;
  if (!systems.DemoIsPlaybackPaused())
    host_time = host_totalticks * interval + systems.ClientTickRemainder();

  float fps = host_frametime;
  fps = fps < 0.0001f ? 0.0001f : (fps > 1.0f ? 1.0f : fps);
  host_fpsaverage = 0.100000024f * (1.0f / fps) + 0.9f * host_fpsaverage;

  if (CommandLine()->FindParm("-heapcheck") && g_pMemAlloc->heapchk() != _HEAPOK)
    Error("_Host_RunFrame (bottom):  _heapchk() != _HEAPOK\n");
  Host_CheckMemory();
  GetTestScriptMgr()->CheckPoint("frame_end");
  Host_ShowIPCCallCount();
}

bool ChooseThreadedServerMode() {
  CHostSystems &systems = HostSystems();
  if (SCR_IsLoadingPlaqueUp() || !sv.IsActive() || GetBaseLocalClient().m_nSignonState != SIGNONSTATE_FULL ||
      systems.ServerStartedFromSave())
    return false;
  switch (host_thread_mode.GetInt()) {
  case 0:
    return false;
  case 1:
    return false; // the thread pool reports no threads yet
  case 2:
    return true;
  default:
    return threadedServerMode; // keep the previous frame's mode
  }
}

} // namespace

void Host_AdvanceFrameTime(float dt) {
  CHostSystems &systems = HostSystems();
  host_elapsed += dt;
  const float interval = host_state.interval_per_tick;
  host_frametime = systems.ServerIsDedicatedBenchmark() || systems.DemoIsPlayingTimeDemo() ? interval : dt;

  const bool bCheats = CheatsAllowed();
  const bool bPlayingDemo = systems.DemoIsPlayingBack();
  float scale = host_timescale.GetFloat() > 0.0f && bCheats ? host_timescale.GetFloat() : 1.0f;
  scale *= systems.ServerTimeScale();
  if (bPlayingDemo)
    scale *= systems.DemoPlaybackTimeScale();

  const bool bToolsOnCommandLine = CommandLine()->FindParm("-tools") != 0;
  const bool bMovieTool = systems.ToolsMovieToolLoaded();
  const float fps = host_framerate.GetFloat();
  if (fps != 0.0f && (bCheats || bPlayingDemo)) {
    float locked;
    if (fps > 1.0f)
      locked = 1.0f / fps;
    else if (fps < -1.0f)
      locked = 1.0f / -fps < dt ? 1.0f / -fps : dt;
    else
      locked = fps;
    host_frametime = host_frametime_unlimited = host_frametime_raw = locked;
  } else if (scale != 1.0f) {
    const float unscaled = host_frametime;
    host_frametime *= scale;
    host_frametime_unlimited = host_frametime;
    const bool bToolMode = bToolsOnCommandLine || bMovieTool;
    const float limit = bToolMode ? 2.0f : 0.1f;
    host_frametime = host_frametime < limit * scale ? host_frametime : limit * scale;
    host_frametime_raw = unscaled < limit ? unscaled : limit;
    host_frametime_raw = host_frametime_raw > 0.001f ? host_frametime_raw : 0.001f;
  } else {
    host_frametime_unlimited = host_frametime;
    const float limit = bToolsOnCommandLine && !bMovieTool ? 2.0f : 0.1f;
    host_frametime = host_frametime < limit ? host_frametime : limit;
    host_frametime = host_frametime > 0.001f ? host_frametime : 0.001f;
    host_frametime_raw = host_frametime;
  }

  const float adjusted = systems.ClientAdjustFrameTime(host_frametime);
  const float drift = adjusted - host_frametime;
  host_frametime += drift;
  host_frametime_unlimited += drift;
  host_frametime_raw += drift;

  systems.SoundSetFrameTime(dt, host_frametime);
}

void _Host_RunFrame(float time) {
  CModelCacheLock lock;
  if (CommandLine()->FindParm("-heapcheck") && g_pMemAlloc->heapchk() != _HEAPOK)
    Error("_Host_RunFrame (top):  _heapchk() != _HEAPOK\n");

  // Incremental heap compaction belongs to an allocator that offers it;
  // basis0's does not, so only the interval is kept.
  const double now = Engine_Time();
  if (mem_incremental_compact_rate.GetFloat() > 0.0f &&
      now - s_flLastCompaction > mem_incremental_compact_rate.GetFloat())
    s_flLastCompaction = now;

  if (host_sleep.GetInt() != 0)
    ThreadSleep(unsigned(host_sleep.GetInt() > 0 ? host_sleep.GetInt() : 0));
  HostSystems().MapReslistFrame();

  try {
    RunFrameBody(time);
  } catch (const CHostRecoveryUnwind &unwind) {
    if (unwind.target != HostRecoveryPoint::Frame)
      throw;
  }
}

void Host_RunFrame(float time) {
  threadedServerMode = ChooseThreadedServerMode();
  if (!host_profile.GetBool()) {
    _Host_RunFrame(time);
    return;
  }
  const double start = Engine_Time();
  _Host_RunFrame(time);
  const double end = Engine_Time();
  s_flProfileSum += end - start;
  if (++s_nProfileFrames >= 1000) {
    const double elapsed = end - s_flProfileLastReport;
    Msg("host_profile : %i clients, %.1f msec, %.1f fps\n", HostSystems().ServerMaxClients(), s_flProfileSum,
        elapsed > 0.0 ? float(1000.0 / elapsed) : 0.0f);
    s_flProfileSum = 0.0;
    s_nProfileFrames = 0;
    s_flProfileLastReport = end;
  }
}

void Host_CheckCheatVarRange(ConVar *pVar, int nMinimum, int nMaximum) {
  static bool s_bInside = false;
  if (!pVar || s_bInside || CheatsAllowed() || Host_IsSinglePlayerGame())
    return;
  s_bInside = true; // setting the value runs change callbacks
  const int value = pVar->GetInt();
  if (value < nMinimum || value > nMaximum) {
    Warning("sv_cheats=0 prevented changing %s outside of the range [0,2] (was %d).\n", pVar->GetName(),
            value);
    pVar->SetValue(value < nMinimum ? nMinimum : nMaximum);
  }
  s_bInside = false;
}

bool Host_SingleStepAllowsTick() {
  static int s_nTicksAtStep = 0;
  if (!singlestep.GetBool())
    return true;
  if (!next.GetBool()) {
    s_nTicksAtStep = host_totalticks;
    return false;
  }
  if (s_nTicksAtStep == host_totalticks - 1)
    return true;
  next.SetValue(0);
  return false;
}

void Host_SetMaterialQueueing(bool bQueued) { s_bMaterialQueueing = bQueued; }
bool Host_IsMaterialQueueing() { return s_bMaterialQueueing; }

void Host_SetSlotListenerState(const SlotListenerState_t &state) {
  const int nSlot = GetActiveSplitScreenSlot();
  if (nSlot >= 0 && nSlot < kHostListenerSlots)
    s_ListenerStates[nSlot] = state;
}

const SlotListenerState_t *Host_GetSlotListenerState(const SlotListenerState_t *pStates, int nSlot) {
  if (nSlot == -1)
    nSlot = GetActiveSplitScreenSlot();
  if (!pStates || nSlot < 0 || nSlot >= kHostListenerSlots)
    return nullptr;
  return &pStates[nSlot];
}

bool Host_AnySlotListenerFlag(const SlotListenerState_t *pStates) {
  if (!pStates)
    return false;
  for (int nSlot = 0; nSlot < kHostListenerSlots; ++nSlot) {
    if (pStates[nSlot].flag)
      return true;
  }
  return false;
}

const SlotListenerState_t *Host_SlotListenerStates() { return s_ListenerStates; }

int Host_GetMaxClients() {
  CHostSystems &systems = HostSystems();
  const int nSignon = GetBaseLocalClient().m_nSignonState;
  if (nSignon >= 3 || (nSignon >= 2 && systems.DemoIsPlayingBack()))
    return systems.ClientMaxClients();
  if (sv.GetState() >= ss_loading)
    return systems.ServerMaxClients();
  return 1;
}
