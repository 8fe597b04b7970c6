#include "benchmark/serverbenchmark.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "eiface.h"
#include "entity/baseentity.h"
#include "entity/entity_flags.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "handles/ehandle.h"
#include "mstdlib/random.h"
#include "player/player.h"
#include "props/propplacement.h"
#include "seams/baseentity_seam.h"
#include "seams/benchmark_seam.h"
#include "seams/engine_server_seam.h"
#include "util/util.h"

#include <cmath>

namespace {

ConVar sv_benchmark_numticks("sv_benchmark_numticks", "3300", 0,
                             "If > 0, then it only runs the benchmark for this # of ticks.");
ConVar sv_benchmark_automprofrecord(
    "sv_benchmark_automprofrecord", "0", 0,
    "If running a benchmark and this is set, it will record a mprof file over the "
    "duration of the benchmark with filename benchmark.mprof.");

constexpr int MAX_PROPS = 100;
constexpr int CHECKPOINT_TICKS = 50;
constexpr int MAX_CHECKPOINTS = 22;
constexpr float PROGRESS_INTERVAL = 3.0f;

ServerBenchmarkClockFn s_pfnClock = nullptr;
double Now() { return s_pfnClock ? s_pfnClock() : Plat_FloatTime(); }

enum BenchmarkState_t { BENCHMARKSTATE_NOT_RUNNING, BENCHMARKSTATE_START_WAIT, BENCHMARKSTATE_RUNNING };

class CServerBenchmark final : public IServerBenchmark {
public:
  CServerBenchmark() { m_RandomStream.SetSeed(1111); }

  bool CheckCommandLineStart() override {
    if (CommandLine()->FindParm("-sv_benchmark"))
      return InternalStartBenchmark(1, 3.0f);
    InternalStartBenchmark(0, 0.0f);
    return false;
  }

  bool InternalStartBenchmark(int nBenchmarkMode, float flCountdown) {
    if (nBenchmarkMode == 0) {
      if (m_BenchmarkState != BENCHMARKSTATE_NOT_RUNNING)
        EndBenchmark();
      return false;
    }
    m_nBenchmarkMode = nBenchmarkMode;
    if (!g_pServerBenchmarkHook)
      Error("This game doesn't support server benchmarks (no CServerBenchmarkHook found).");

    m_BenchmarkState = BENCHMARKSTATE_START_WAIT;
    m_flBenchmarkStartWaitTime = float(Now());
    m_flBenchmarkStartWaitTimeLength = flCountdown;
    m_nBenchmarkCheckpoints = 0;
    m_nLastPrintedCountdown = -1;
    if (engine)
      engine->SetDedicatedServerBenchmarkMode(true);
    g_pServerBenchmarkHook->OnRunStart();
    m_PhysicsModelNames.RemoveAll();
    g_pServerBenchmarkHook->CollectPhysicsModels(m_PhysicsModelNames);
    return true;
  }

  void AdvanceRun() override {
    if (m_BenchmarkState == BENCHMARKSTATE_NOT_RUNNING)
      return;
    if (m_BenchmarkState == BENCHMARKSTATE_START_WAIT) {
      const float flNow = float(Now());
      const float flRemaining = m_flBenchmarkStartWaitTimeLength - (flNow - m_flBenchmarkStartWaitTime);
      if (flRemaining > 0.0f) {
        const int nSeconds = int(std::ceil(flRemaining));
        if (nSeconds != m_nLastPrintedCountdown) {
          Msg("Starting benchmark in %d seconds...\n", nSeconds);
          m_nLastPrintedCountdown = nSeconds;
        }
        return;
      }
      Msg("Starting benchmark!\n");
      m_flLastBenchmarkCounterUpdate = m_flBenchmarkStartWaitTime = flNow;
      m_fl_ValidTime_BenchmarkStartTime = Now();
      m_nBenchmarkStartTick = gpGlobals->tickcount;
      m_nLastPhysicsObjectTick = m_nLastPhysicsForceTick = 0;
      m_BenchmarkState = BENCHMARKSTATE_RUNNING;
      if (sv_benchmark_automprofrecord.GetInt()) {
        EngineServer_ServerCommand("mprof_record_start benchmark\n");
        EngineServer_ServerExecute();
      }
      RandomSeed(0);
      m_RandomStream.SetSeed(0);
    }

    const int nTicks = TicksSinceRunStart();
    const int nNumTicks = sv_benchmark_numticks.GetInt();
    const float flNow = float(Now());
    if (flNow - m_flLastBenchmarkCounterUpdate > PROGRESS_INTERVAL) {
      Msg("Benchmark: %d%% complete.\n", nNumTicks ? nTicks * 100 / nNumTicks : 100);
      m_flLastBenchmarkCounterUpdate = flNow;
    }

    if (nTicks < nNumTicks) {
      if (m_nBenchmarkCheckpoints < MAX_CHECKPOINTS && nTicks % CHECKPOINT_TICKS == 0) {
        g_pServerBenchmarkHook->OnRunCheckpoint();
        ++m_nBenchmarkCheckpoints;
      }
      UpdateBenchmarkPhysics(nTicks, nNumTicks);
      g_pServerBenchmarkHook->OnRunTick();
      return;
    }

    if (sv_benchmark_automprofrecord.GetInt()) {
      EngineServer_ServerCommand("mprof_record_stop\n");
      EngineServer_ServerExecute();
    }
    const double flTotalTime = Now() - m_fl_ValidTime_BenchmarkStartTime;
    Warning("------------------ SERVER BENCHMARK RESULTS ------------------\n");
    Warning("Total time          : %.2f seconds\n", flTotalTime);
    Warning("Num ticks simulated : %d\n", nNumTicks);
    Warning("Ticks per second    : %.2f\n", flTotalTime > 0.0 ? nNumTicks / flTotalTime : 0.0);
    Warning("Benchmark CRC       : %d\n", CalculateBenchmarkCRC());
    Warning("--------------------------------------------------------------\n");
    EndBenchmark();
  }

  bool RunActive() override { return m_BenchmarkState == BENCHMARKSTATE_RUNNING; }

  bool IsLocalRunPlayer(CBaseEntity *pEntity) override {
    if (m_BenchmarkState == BENCHMARKSTATE_NOT_RUNNING || EngineServer_IsDedicatedServer())
      return false;
    return pEntity && pEntity->entindex() == 1;
  }

  int RunRandomInt(int low, int high) override { return m_RandomStream.RandomInt(low, high); }
  float RunRandomFloat(float low, float high) override {
    return float(m_RandomStream.RandomInt(int(low), int(high)));
  }

  int TicksSinceRunStart() override {
    return m_BenchmarkState == BENCHMARKSTATE_RUNNING ? gpGlobals->tickcount - m_nBenchmarkStartTick
                                                      : gpGlobals->tickcount;
  }

private:
  static bool IsFakeClient(CBaseEntity *pPlayer) { return (pPlayer->GetFlags() & FL_FAKECLIENT) != 0; }

  void CollectFakeClients(CUtlVector<CBaseEntity *> &players) {
    for (int i = 1; i <= gpGlobals->maxClients; ++i) {
      CBaseEntity *pPlayer = UTIL_PlayerByIndex(i);
      if (pPlayer && IsFakeClient(pPlayer))
        players.AddToTail(pPlayer);
    }
  }

  void UpdateBenchmarkPhysics(int nTicks, int nNumTicks) {
    const int nSpawnInterval = nNumTicks / MAX_PROPS;
    if (nTicks >= m_nLastPhysicsObjectTick + nSpawnInterval) {
      m_nLastPhysicsObjectTick += nSpawnInterval;
      if (m_PhysicsObjects.Count() < MAX_PROPS)
        TrySpawnProp();
    }
    const int nPushInterval = nNumTicks / 20;
    if (nTicks >= m_nLastPhysicsForceTick + nPushInterval) {
      m_nLastPhysicsForceTick += nPushInterval;
      for (int i = 0; i < m_PhysicsObjects.Count(); ++i) {
        CBaseEntity *pProp = m_PhysicsObjects[i].Get();
        if (!pProp || !pProp->VPhysicsGetObject())
          continue;
        // Three draws are made and thrown away so that the stream keeps its
        // established sequence.
        RunRandomFloat(-300000, 300000);
        RunRandomFloat(-300000, 300000);
        RunRandomFloat(300000, 300000);
        const float x = RunRandomFloat(-500000, 500000);
        const float y = RunRandomFloat(-500000, 500000);
        const float z = RunRandomFloat(0, 500000);
        Props_ApplyForceCenter(pProp, Vector(x, y, z));
      }
    }
  }

  void TrySpawnProp() {
    CUtlVector<CBaseEntity *> players;
    CollectFakeClients(players);
    if (players.Count() == 0 || m_PhysicsModelNames.Count() == 0)
      return;
    const char *pModel = m_PhysicsModelNames[RunRandomInt(0, m_PhysicsModelNames.Count() - 1)];
    CBaseEntity *pPlayer = players[RunRandomInt(0, players.Count() - 1)];
    const Vector vStart = pPlayer->EyePosition() + Vector(0, 0, 50);
    for (int iTry = 0; iTry < 15; ++iTry) {
      const float x = RunRandomFloat(-2000, 2000);
      const float y = RunRandomFloat(-2000, 2000);
      const Vector vEnd = vStart + Vector(x, y, 0);
      CBaseEntity *pProp =
          CreatePhysicsPropInPlace(pModel, vStart, vEnd, pPlayer, false, "prop_physics_multiplayer");
      if (pProp) {
        m_PhysicsObjects.AddToTail(CHandle<CBaseEntity>(pProp));
        const float vx = RunRandomFloat(-500, 500);
        const float vy = RunRandomFloat(-500, 500);
        const float vz = RunRandomFloat(-500, 500);
        pProp->SetAbsVelocity(Vector(vx, vy, vz));
        break;
      }
    }
  }

  int CalculateBenchmarkCRC() {
    CUtlVector<CBaseEntity *> players;
    CollectFakeClients(players);
    int crc = 0;
    for (int i = 0; i < players.Count(); ++i) {
      const Vector &origin = players[i]->GetAbsOrigin();
      crc += players[i]->GetTeamNumber() + int(origin.x) + int(origin.y);
    }
    return crc;
  }

  void EndBenchmark() {
    m_BenchmarkState = BENCHMARKSTATE_NOT_RUNNING;
    if (engine)
      engine->SetDedicatedServerBenchmarkMode(false);
  }

  BenchmarkState_t m_BenchmarkState = BENCHMARKSTATE_NOT_RUNNING;
  int m_nBenchmarkMode = 0;
  double m_fl_ValidTime_BenchmarkStartTime = 0.0;
  float m_flBenchmarkStartWaitTime = 0.0f;
  float m_flLastBenchmarkCounterUpdate = 0.0f;
  float m_flBenchmarkStartWaitTimeLength = 0.0f;
  int m_nBenchmarkStartTick = 0;
  int m_nLastPrintedCountdown = -1;
  int m_nLastPhysicsObjectTick = 0;
  int m_nLastPhysicsForceTick = 0;
  int m_nBenchmarkCheckpoints = 0;
  CUtlVector<CHandle<CBaseEntity>> m_PhysicsObjects;
  CUtlVector<const char *> m_PhysicsModelNames;
  CUniformRandomStream m_RandomStream;

  friend void ServerBenchmark_ForceStart();
};

CServerBenchmark s_ServerBenchmark;

} // namespace

IServerBenchmark *g_pServerBenchmark = &s_ServerBenchmark;
CServerBenchmarkHook *g_pServerBenchmarkHook = nullptr;

CServerBenchmarkHook::CServerBenchmarkHook() { g_pServerBenchmarkHook = this; }
CServerBenchmarkHook::~CServerBenchmarkHook() {
  if (g_pServerBenchmarkHook == this)
    g_pServerBenchmarkHook = nullptr;
}

void ServerBenchmark_SetClock(ServerBenchmarkClockFn pfnClock) { s_pfnClock = pfnClock; }

void ServerBenchmark_ForceStart() { s_ServerBenchmark.InternalStartBenchmark(1, 1.0f); }

namespace {
ConCommand sv_benchmark_force_start(
    "sv_benchmark_force_start",
    [](const CCommand &) {
      if (ClientMessages_IsCommandIssuedByServerAdmin())
        ServerBenchmark_ForceStart();
    },
    "Force start the benchmark. This is only for debugging. It's better to set sv_benchmark to 1 and restart "
    "the "
    "level.",
    0);
} // namespace
