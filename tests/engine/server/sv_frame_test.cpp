// The server tick as the host drives it: which ticks advance the tick
// count, what the server library is asked each tick, and the snapshot send
// a single-player game in threaded-server mode defers to the host.
#include "engine/server/vengineserver_fixture.h"

#include "basis1/convar.h"
#include "host/host_frame.h"
#include "server/sv_frame.h"

namespace {

// The server library's variable, as the library would declare it.
ConVar sv_noclipduringpause("sv_noclipduringpause", "0");

class ServerFrameTest : public VEngineServerTest {
protected:
  void TearDown() override {
    sv_noclipduringpause.SetValue(0);
    threadedServerMode = false;
    SV_RunDeferredSend();
    VEngineServerTest::TearDown();
  }
};

TEST_F(ServerFrameTest, WhichTicksAdvanceTheTickCount) {
  struct Case {
    const char *what;
    server_state_t state;
    bool bNoClip;
    bool bRestoring;
    int advance;
  } cases[] = {
      {"active", ss_active, false, false, 1},
      {"paused", ss_paused, false, false, 0},
      {"paused with no-clip", ss_paused, true, false, 1},
      {"restoring a save", ss_active, false, true, 0},
      {"loading", ss_loading, false, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sv.m_State = c.state;
    sv_noclipduringpause.SetValue(c.bNoClip ? 1 : 0);
    m_GameDLL.m_bRestoring = c.bRestoring;
    const int before = sv.GetTick();
    SV_Frame(false);
    EXPECT_EQ(sv.GetTick() - before, c.advance);
  }
}

TEST_F(ServerFrameTest, TheLibraryThinksEveryTickAndUpdatesOnTheFinalOne) {
  SV_Frame(false);
  EXPECT_EQ(m_GameDLL.m_nGameFrames, 1);
  EXPECT_TRUE(m_GameDLL.m_bLastSimulating);
  EXPECT_EQ(m_GameDLL.m_nThinks, 0);
  EXPECT_EQ(m_GameDLL.m_nPreClientUpdates, 0);
  SV_Frame(true);
  EXPECT_EQ(m_GameDLL.m_nGameFrames, 2);
  EXPECT_EQ(m_GameDLL.m_nThinks, 1);
  EXPECT_EQ(m_GameDLL.m_nPreClientUpdates, 1);
  EXPECT_EQ(g_ServerGlobals.tickcount, sv.GetTick());

  // Paused, the library still thinks but does not simulate.
  sv.m_State = ss_paused;
  SV_Frame(true);
  EXPECT_EQ(m_GameDLL.m_nGameFrames, 3);
  EXPECT_FALSE(m_GameDLL.m_bLastSimulating);
}

TEST_F(ServerFrameTest, ThreadedSinglePlayerDefersTheSendToTheHost) {
  sv.m_nMaxClients = 1;
  threadedServerMode = true;
  SV_Frame(true);
  EXPECT_EQ(m_GameDLL.m_nPreClientUpdates, 0);
  SV_RunDeferredSend();
  EXPECT_EQ(m_GameDLL.m_nPreClientUpdates, 1);
  SV_RunDeferredSend(); // nothing left
  EXPECT_EQ(m_GameDLL.m_nPreClientUpdates, 1);
}

} // namespace
