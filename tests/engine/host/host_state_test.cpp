// The host state machine: requests carried out in the next frame, the one
// request kept, the tick clamp after level changes, and recovery from host
// errors.
#include "host/host.h"
#include "basis1/commandbuffer.h"
#include "host_loop_fixture.h"
#include "host/host_recovery.h"

namespace {

using HostState = HostLoopTest;

TEST_F(HostState, MapThenQuitShutsDownWithoutLoadingTheMap) {
  LoadEngine();
  HostState_NewGame("test.bsp", false, false, false);
  EXPECT_STREQ(HostState_GetLevelName(), "test");
  EXPECT_TRUE(HostState_IsTransitioningToLoad());
  HostState_Shutdown();
  EXPECT_FALSE(HostState_IsTransitioningToLoad());

  HostState_Frame(0.01f);
  EXPECT_EQ(g_HostState.m_state, HS_GAME_SHUTDOWN);
  EXPECT_TRUE(HostState_IsGameShuttingDown());
  Advance(0.01);
  eng->Frame();
  EXPECT_EQ(g_HostState.m_state, HS_SHUTDOWN);
  EXPECT_EQ(eng->GetQuitting(), IEngine::QUIT_TODESKTOP);
  EXPECT_EQ(m_Systems.nMapLoads, 0);
}

TEST_F(HostState, NewGameRequestPassesThroughGameShutdown) {
  HostState_NewGame("maps/other", false, false, false);
  HostState_Frame(0.01f);
  EXPECT_EQ(g_HostState.m_state, HS_GAME_SHUTDOWN);
  // The new-game step runs after the shutdown, and its frame runs once too;
  // without a server library it falls back to running with no map.
  const int frames = host_framenumber;
  const std::string out = Output([] { HostState_Frame(0.01f); });
  EXPECT_NE(out.find("Can't start game, no valid server.dll loaded\n"), std::string::npos);
  EXPECT_EQ(m_Systems.nMapLoads, 1);
  EXPECT_EQ(g_HostState.m_state, HS_RUN);
  EXPECT_EQ(g_HostState.m_requestedState, HS_RUN);
  EXPECT_EQ(host_framenumber, frames + 1);
}

TEST_F(HostState, GameShutdownDuringShutdownHasNoEffect) {
  for (HOSTSTATES state : {HS_GAME_SHUTDOWN, HS_SHUTDOWN, HS_RESTART}) {
    SCOPED_TRACE(state);
    g_HostState.m_state = state;
    g_HostState.m_requestedState = HS_RUN;
    HostState_GameShutdown();
    EXPECT_EQ(g_HostState.m_requestedState, HS_RUN);
  }
  g_HostState.m_state = HS_RUN;
  HostState_GameShutdown();
  EXPECT_EQ(g_HostState.m_requestedState, HS_GAME_SHUTDOWN);
}

TEST_F(HostState, ADisconnectAfterQuitInTheSameFrameKeepsTheQuit) {
  for (auto request : {HostState_Shutdown, HostState_Restart}) {
    g_HostState.m_state = HS_RUN;
    g_HostState.m_requestedState = HS_RUN;
    request();
    const HOSTSTATES requested = g_HostState.m_requestedState;
    HostState_GameShutdown(); // what a disconnect does
    EXPECT_EQ(g_HostState.m_requestedState, requested);
  }
  g_HostState.m_requestedState = HS_RUN;
}

TEST_F(HostState, MissingSaveLeavesEveryFieldUnchanged) {
  HostState_NewGame("kept", false, true, false);
  const std::string out = Output([] { HostState_LoadGame("nosuch", true, true); });
  EXPECT_NE(out.find("Save file nosuch can't be found!\n"), std::string::npos);
  EXPECT_EQ(g_HostState.m_requestedState, HS_NEW_GAME);
  EXPECT_STREQ(g_HostState.m_mapName, "kept");
  EXPECT_STREQ(g_HostState.m_saveFile, "");
  EXPECT_TRUE(g_HostState.m_isBackgroundMap);
  EXPECT_FALSE(g_HostState.m_restoreLocation);
  EXPECT_FALSE(g_HostState.m_loadGameOption);
}

// Frames are held to one tick while the clamp lasts; the clamp only runs
// down while a client is fully in the game.
TEST_F(HostState, TickClampAfterLevelChangeAndStartUp) {
  const struct {
    const char *name;
    void (*request)();
    float clamp;
  } cases[] = {
      {"singleplayer", [] { HostState_ChangeLevelSP("next", "landmark"); }, 1.5f},
      {"multiplayer", [] { HostState_ChangeLevelMP("next", nullptr); }, 0.5f},
      {"start-up", [] {}, 1.0f},
  };
  const float interval = host_state.interval_per_tick;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ResetHost();
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    c.request();
    HostState_Frame(0.0f); // the run step takes the request
    HostState_Frame(0.0f); // the level-change step carries it out
    EXPECT_FLOAT_EQ(g_HostState.m_tickClampTime, c.clamp);

    // Connected but not yet in the game: held, and the clamp stays.
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
    HostState_Frame(0.25f);
    EXPECT_FLOAT_EQ(host_frametime, interval);
    EXPECT_FLOAT_EQ(g_HostState.m_tickClampTime, c.clamp);

    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_FULL;
    int held = 0;
    for (int i = 0; i < 20 && host_frametime != 0.1f; ++i) {
      HostState_Frame(0.25f);
      held += host_frametime == interval;
    }
    EXPECT_EQ(held, int(c.clamp / 0.25f));
    EXPECT_FLOAT_EQ(host_frametime, 0.1f);
  }
}

TEST_F(HostState, HostErrorReinitialisesTheStateMachine) {
  HostState_ChangeLevelSP("next", "landmark");
  HostState_Frame(0.0f);
  g_HostState.m_tickClampTime = 0.0f;
  m_Systems.pfnHudUpdate = [] { throw CHostRecoveryUnwind{HostRecoveryPoint::HostState}; };
  const int frames = host_framenumber;
  HostState_Frame(0.01f);
  EXPECT_TRUE(hostStateRecoveryArmed);
  EXPECT_EQ(host_framenumber, frames); // the rest of the frame was abandoned
  EXPECT_STREQ(g_HostState.m_mapName, "");
  EXPECT_FLOAT_EQ(g_HostState.m_tickClampTime, 1.0f);
  EXPECT_EQ(g_HostState.m_state, HS_RUN);
  EXPECT_EQ(m_Systems.nCacheLocks, 0);
}

TEST_F(HostState, ErrorAimedAtTheFrameSkipsOnlyTheFrame) {
  HostState_NewGame("kept", false, false, false);
  g_HostState.m_requestedState = HS_RUN;
  m_Systems.pfnHudUpdate = [] { throw CHostRecoveryUnwind{HostRecoveryPoint::Frame}; };
  const int frames = host_framenumber;
  HostState_Frame(0.01f);
  EXPECT_EQ(host_framenumber, frames);
  EXPECT_STREQ(g_HostState.m_mapName, "kept");
  EXPECT_EQ(m_Systems.nCacheLocks, 0);
  m_Systems.pfnHudUpdate = nullptr;
  HostState_Frame(0.01f);
  EXPECT_EQ(host_framenumber, frames + 1);
}

TEST_F(HostState, HostErrorInsideAFrameIsCaughtAndFramesGoOn) {
  HostState_NewGame("kept", false, false, false);
  g_HostState.m_requestedState = HS_RUN;
  HostState_Frame(0.01f); // arms the recovery point
  m_Systems.pfnHudUpdate = [] { Host_Error("lost %s", "contact"); };
  const int frames = host_framenumber;
  testing::internal::CaptureStdout();
  HostState_Frame(0.01f);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("\nHost_Error: lost contact\n\n"), std::string::npos) << said;
  EXPECT_EQ(host_framenumber, frames);
  m_Systems.pfnHudUpdate = nullptr;
  HostState_Frame(0.01f);
  EXPECT_EQ(host_framenumber, frames + 1);
}

TEST_F(HostState, FirstConnectionRestoresTheSavedLocation) {
  HostState_NewGame("map", false, false, false);
  HostState_SetSpawnLocation(Vector(1, 2, 3), QAngle(10, 20, 0));
  HostState_OnClientConnected();
  EXPECT_EQ(Cbuf_GetBuffer(0).GetCommandCount(), 2); // setpos_exact, setang_exact
  Output([] { Cbuf_Execute(); });
  EXPECT_FALSE(g_HostState.m_awaitingConnection);
  EXPECT_FALSE(g_HostState.m_restoreLocation);
  // Only once per connection.
  g_HostState.m_restoreLocation = true;
  HostState_OnClientConnected();
  EXPECT_TRUE(g_HostState.m_restoreLocation);
}

} // namespace
