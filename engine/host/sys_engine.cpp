// CEngine: the engine library's run state, the time between frames and the
// frame-rate cap.
#include "engine.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "common.h"
#include "host_state.h"
#include "host_systems.h"
#include "loop_external.h"
#include "server/sv_cvars.h"
#include "sys_cvars.h"
#include "sys_fpsmax.h"
#include "video/igame.h"

namespace {

CEngine s_Engine;

EngineClockFn s_pfnClock = nullptr;
EngineSleepFn s_pfnSleep = nullptr;
EngineSystemsFn s_pfnSystems = nullptr;

void EngineSleep(unsigned nMilliseconds) {
  if (s_pfnSleep)
    s_pfnSleep(nMilliseconds);
  else
    ThreadSleep(nMilliseconds);
}

// Without cheats, a game for several players is not allowed a cap below
// 30 frames a second (other than "no cap"): it would let a client slow its
// own simulation down.
void EnforceMinimumFrameRate() {
  constexpr int kMinimumFrameRate = 30;
  if (Host_IsDedicatedServer() || Cmd_IsRptActive() || Host_IsSinglePlayerGame())
    return;
  if (sv_cheats.GetInt() != 0)
    return;
  if (fps_max.GetFloat() < kMinimumFrameRate && fps_max.GetFloat() != 0.0f) {
    Warning("sv_cheats is 0 and fps_max is being limited to a minimum of 30 (or set to 0).\n");
    fps_max.SetValue(kMinimumFrameRate);
  }
}

} // namespace

IEngine *eng = &s_Engine;

void Engine_SetClock(EngineClockFn pfnClock) { s_pfnClock = pfnClock; }
void Engine_SetSleep(EngineSleepFn pfnSleep) { s_pfnSleep = pfnSleep; }
void Engine_SetSystems(EngineSystemsFn pfnSystems) { s_pfnSystems = pfnSystems; }
void Engine_Sleep(unsigned nMilliseconds) { EngineSleep(nMilliseconds); }
double Engine_Time() { return s_pfnClock ? s_pfnClock() : Plat_FloatTime(); }

bool CEngine::Load(bool bDedicated, const char *pBaseDir) {
  m_nDLLState = DLL_ACTIVE;
  m_nNextDLLState = DLL_ACTIVE;
  // The first frame measures from here, not from whenever the clock began.
  m_flPreviousTime = Engine_Time();
  m_flCurrentTime = m_flPreviousTime;
  m_flFrameTime = 0.0f;
  m_flSkippedTime = 0.0f;
  const bool bStarted = s_pfnSystems ? s_pfnSystems(true)
                                     : Sys_Init(g_AppSystemFactory, pBaseDir, g_pGame->MainWindowRef(), bDedicated);
  if (!bStarted)
    return false;
  HostSystems().ApplyMaterialGameConfig();
  return true;
}

void CEngine::Unload() {
  if (s_pfnSystems)
    s_pfnSystems(false);
  else
    Sys_Shutdown();
  m_nDLLState = DLL_INACTIVE;
  m_nNextDLLState = DLL_INACTIVE;
}

void CEngine::SetNextState(EngineState_t iNextState) { m_nNextDLLState = iNextState; }
IEngine::EngineState_t CEngine::GetState() { return m_nDLLState; }
float CEngine::GetFrameTime() { return m_flFrameTime; }
double CEngine::GetCurTime() { return m_flCurrentTime; }
int CEngine::GetQuitting() { return m_nQuitting; }
void CEngine::SetQuitting(int quittype) { m_nQuitting = quittype; }

bool CEngine::FilterTime(float dt, float *pMinFrameTime) {
  constexpr int kHighestFrameRate = 1000;
  *pMinFrameTime = 0.0f;
  EnforceMinimumFrameRate();

  const float fps = fps_max.GetFloat();
  if (fps <= 0.0f)
    return true;
  *pMinFrameTime = static_cast<float>(1.0 / (fps < kHighestFrameRate ? fps : kHighestFrameRate));

  CHostSystems &systems = HostSystems();
  return systems.DemoIsPlayingTimeDemo() || systems.ServerIsDedicatedBenchmark() || dt >= *pMinFrameTime;
}

void CEngine::Frame() {
  CHostSystems &systems = HostSystems();
  if (!g_pGame->IsAppActive() && !Host_IsDedicatedServer())
    systems.InputSleepUntilInput(50);

  const double now = Engine_Time();
  const float measured = static_cast<float>(now - m_flPreviousTime);
  m_flFrameTime += measured;
  m_flCurrentTime = now;
  m_flPreviousTime = now;

  // A clock that stepped backwards: wait until the lost time is made up.
  if (m_flFrameTime < 0.0f)
    return;

  float minFrameTime = 0.0f;
  if (!FilterTime(m_flFrameTime, &minFrameTime)) {
    if (sleep_when_meeting_framerate.GetInt() != 0 &&
        minFrameTime - m_flFrameTime >= sleep_when_meeting_framerate_headroom_ms.GetFloat() * 0.001f)
      EngineSleep(1);
    m_flSkippedTime += measured;
    return;
  }

  if (async_serialize.GetInt() != 0) {
    // Finishing the queue opens files synchronously on purpose; don't report them.
    static ConVarRef s_ReportSyncOpens("fs_report_sync_opens", true);
    const bool bHaveReport = s_ReportSyncOpens.IsValid();
    const int nReport = bHaveReport ? s_ReportSyncOpens.GetInt() : 0;
    if (bHaveReport && nReport != 0)
      s_ReportSyncOpens.SetValue(0);
    systems.FileSystemFinishAllAsync();
    if (bHaveReport && nReport != 0)
      s_ReportSyncOpens.SetValue(nReport);
  }

  systems.ProfilerSkippedTime(m_flSkippedTime);
  m_flSkippedTime = 0.0f;

  if (!Host_IsDedicatedServer())
    systems.ClientFrameStageStart();
  systems.ProfilerMarkFrame();

  if (m_nDLLState == DLL_ACTIVE || m_nDLLState == DLL_CLOSE || m_nDLLState == DLL_RESTART)
    HostState_Frame(m_flFrameTime);

  if (m_nNextDLLState != m_nDLLState) {
    m_nDLLState = m_nNextDLLState;
    if (m_nDLLState == DLL_CLOSE)
      SetQuitting(QUIT_TODESKTOP);
    else if (m_nDLLState == DLL_RESTART)
      SetQuitting(QUIT_RESTART);
  }
  m_flFrameTime = 0.0f;
}

bool Engine_MainLoop(EngineMessagePumpFn pfnPumpMessages) {
  while (eng->GetQuitting() == IEngine::QUIT_NOTQUITTING) {
    if (pfnPumpMessages)
      pfnPumpMessages();
    eng->Frame();
  }
  return eng->GetQuitting() != IEngine::QUIT_TODESKTOP;
}
