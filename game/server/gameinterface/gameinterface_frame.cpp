// One server tick (GameFrame), the pass before networking (PreClientUpdate)
// and the engine's Think.
#include "gameinterface/gameinterface.h"
#include "gameinterface/gameinterface_local.h"

#include "benchmark/serverbenchmark.h"
#include "entityio/eventqueue.h"
#include "entitylist/entitylist.h"
#include "gamesystems/igamesystem.h"
#include "querycache/querycache.h"
#include "seams/engine_server_seam.h"
#include "seams/library_systems_seam.h"
#include "seams/mdlcache_lock.h"
#include "servertools/servertools.h"
#include "simulation/simulation.h"
#include "timedevents/timedeventmgr.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "globalvars.h"

namespace {

ConVar sv_showhitboxes("sv_showhitboxes", "-1", FCVAR_CHEAT,
                       "Send server-side hitboxes for specified entity to client (NOTE:  this uses lots of bandwidth, "
                       "use on listen server only).");
ConVar sv_massreport("sv_massreport", "0", 0, "mass overlay of physics objects");
ConVar trace_report("trace_report", "0", 0, "per-frame trace counters");

} // namespace

void CServerGameDLL::GameFrame(bool simulating) {
  if (g_ServerEntry.m_bRestoring)
    return;
  g_ServerEntry.m_bIsLogging = EngineServer_IsLogEnabled();

  // With alternate ticks an odd tick only updates the clients and the even
  // one simulates both.
  if (IsSimulatingOnAlternateTicks()) {
    if (gpGlobals->tickcount & 1) {
      UpdateAllClientData();
      return;
    }
    gpGlobals->frametime *= 2.0f;
  }
  const float oldframetime = gpGlobals->frametime;

  gEntList.CleanupDeleteList();
  HandleCastworkEntitySpawnRecords();
  {
    MDLCACHE_CRITICAL_SECTION();
    IGameSystem::FrameUpdatePreEntityThinkAllSystems();
    BeginGameFrame();
    NavMesh_Update();
    GameStatsUploader_UpdateConnection();
    QueryCache_Update();
    g_pServerBenchmark->AdvanceRun();
    Physics_RunThinkFunctions(simulating);
    IGameSystem::FrameUpdatePostEntityThinkAllSystems();
    ServiceEventQueue();
  }
  gEntList.CleanupDeleteList();
  UpdateAllClientData();
  GameRules_EndGameFrame();
  // The trace counters come with the engine's trace interface.
  ServiceTimedEvents();
  gpGlobals->frametime = oldframetime;
}

void CServerGameDLL::PreClientUpdate(bool simulating) {
  if (!simulating)
    return;
  // The debug overlays come with the debug-overlay and entity debug code.
  IGameSystem::PreClientUpdateAllSystems();
  // Server-side hitboxes come with the animating entity.
}

void CServerGameDLL::Think(bool finalTick) {
  if (m_fAutoSaveDangerousTime == 0 || m_fAutoSaveDangerousTime >= gpGlobals->curtime)
    return;
  // Committing needs player 1's state, which comes with the player; the
  // pending autosave is dropped as the uncommitted path does.
  m_fAutoSaveDangerousTime = 0;
  m_fAutoSaveDangerousMinHealthToCommit = 0;
}
