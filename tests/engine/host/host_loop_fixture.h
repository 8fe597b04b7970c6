// The engine loop, host state machine and host frame for tests: the engine's
// registrations, a synthetic clock, sleeps counted instead of taken, and a
// host-systems object that tests steer (player slots, server tick count) and
// read back (what the frame called). Every test starts from a fresh host.
#pragma once

#include "host/host_local.h"
#include "server/sv_cvars.h"

#include "client/client.h"
#include "console/cmd.h"
#include "engine/module_registrations.h"
#include "host/engine.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "host/host_state.h"
#include "host/host_systems.h"
#include "host/loop_external.h"
#include "host/sys_fpsmax.h"
#include "server/server.h"

#include <functional>
#include <string>

// Turns the engine's sv_cheats on for a scope.
struct CheatsOn {
  CheatsOn() { sv_cheats.SetValue(1); }
  ~CheatsOn() { sv_cheats.SetValue(0); }
};

class CTestHostSystems : public CHostSystems {
public:
  int ServerTickCount() override { return nServerTickCount; }
  int ClientMaxClients() override { return nClientMaxClients; }
  bool DemoIsPlayingBack() override { return bDemoPaused; }
  bool DemoIsPlaybackPaused() override { return bDemoPaused; }
  void ModelCacheLock() override { ++nCacheLocks; }
  void ModelCacheUnlock() override { --nCacheLocks; }
  void ModelCacheBeginMapLoad() override { ++nMapLoads; }
  void ClientHudUpdate() override {
    if (pfnHudUpdate)
      pfnHudUpdate();
  }
  void InputSleepUntilInput(int) override { ++nInputSleeps; }

  int nServerTickCount = 0;
  int nClientMaxClients = 1;
  bool bDemoPaused = false;
  int nCacheLocks = 0;
  int nMapLoads = 0;
  int nInputSleeps = 0;
  std::function<void()> pfnHudUpdate;
};

class HostLoopTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    Cmd_Init();
    ModuleRegistrations::SetUp();
    s_flNow = 100.0;
    s_nSleeps = 0;
    Engine_SetClock([] { return s_flNow; });
    Engine_SetSleep([](unsigned) { ++s_nSleeps; });
    Engine_SetSystems([](bool) { return true; });
    SetHostSystems(&m_Systems);
    g_HostStatus.bDedicated = false;
    GetBaseLocalClient().m_nMaxClients = 1;
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    sv.m_State = ss_dead;
    host_state.interval_per_tick = 1.0f / 60.0f;
    ResetHost();
    fps_max.SetValue(0);
    sv_alternateticks().SetValue(0);
  }
  void TearDown() override {
    sv_alternateticks().Revert();
    fps_max.Revert();
    eng->SetQuitting(IEngine::QUIT_NOTQUITTING);
    eng->Unload();
    ResetHost();
    sv.m_State = ss_dead;
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    g_HostStatus.bDedicated = false;
    GetBaseLocalClient().m_nMaxClients = 0;
    SetHostSystems(nullptr);
    Engine_SetClock(nullptr);
    Engine_SetSleep(nullptr);
    Engine_SetSystems(nullptr);
    Cmd_Shutdown();
    ModuleRegistrations::TearDown();
  }

  static void ResetHost() {
    g_HostState = CHostState();
    HostState_Init();
    host_remainder = 0.0f;
    host_totalticks = 0;
    host_framenumber = 0;
    host_time = 0.0f;
    threadedServerMode = false;
    Host_SpeedsReport(); // the tick count of the next report starts here
  }

  static ConVar &sv_alternateticks() { return *g_pCVar->FindVar("sv_alternateticks"); }

  // Loads the engine on the synthetic clock.
  void LoadEngine() {
    ASSERT_TRUE(eng->Load(false, "."));
    eng->SetQuitting(IEngine::QUIT_NOTQUITTING);
  }
  void Advance(double seconds) { s_flNow += seconds; }

  // Everything printed while the function runs (messages, then warnings).
  static std::string Output(const std::function<void()> &run) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  CTestHostSystems m_Systems;
  static inline double s_flNow = 0.0;
  static inline int s_nSleeps = 0;
};
