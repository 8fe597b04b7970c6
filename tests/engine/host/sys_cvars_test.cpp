// The frame-rate limiter with its power-savings mode, "render_blanks" and
// the search-key heartbeat.
#include "basis1/ccommand.h"
#include "basis1/commandbuffer.h"
#include "basis1/convar_fixture.h"
#include "console/cmd.h"
#include "server/server.h"
#include "host/sys_cvars.h"
#include "host/sys_fpsmax.h"

#include <string>

namespace {

int s_nRefreshRate = 60;
int TestRefreshRate() { return s_nRefreshRate; }

class FrameRateLimit : public ConVarTest {
protected:
  void SetUp() override {
    ConVarTest::SetUp();
    PowerSavings_SetRefreshRateSource(TestRefreshRate);
  }
  void TearDown() override {
    mat_powersavingsmode.Revert();
    fps_max.Revert();
    PowerSavings_SetRefreshRateSource(nullptr);
    ConVarTest::TearDown();
  }
};

TEST_F(FrameRateLimit, DefaultIs300) {
  EXPECT_STREQ(fps_max.GetDefault(), "300");
  EXPECT_STREQ(fps_max.GetString(), "300");
  EXPECT_STREQ(fps_max_splitscreen.GetString(), "300");
}

TEST_F(FrameRateLimit, PowerSavingsHalvesTheRefreshRateAndRestoresTheUserLimit) {
  const struct {
    int refreshHz;
    int limit;
  } cases[] = {{60, 30}, {75, 38}, {50, 30}, {144, 72}, {0, 30}};
  fps_max.SetValue(120);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.refreshHz);
    s_nRefreshRate = c.refreshHz;
    mat_powersavingsmode.SetValue(1);
    EXPECT_EQ(fps_max.GetInt(), c.limit);
    mat_powersavingsmode.SetValue(0);
    EXPECT_EQ(fps_max.GetInt(), 120);
  }
  // A limit the user sets while power savings is on is the one restored.
  s_nRefreshRate = 60;
  mat_powersavingsmode.SetValue(1);
  fps_max.SetValue(90);
  mat_powersavingsmode.SetValue(0);
  EXPECT_EQ(fps_max.GetInt(), 90);
}

TEST_F(ConVarTest, RenderBlanksFallsBackToTenFrames) {
  const struct {
    const char *line;
    int frames;
    bool clamped;
  } cases[] = {{"render_blanks", 10, true},
               {"render_blanks 0", 10, true},
               {"render_blanks 2000", 10, true},
               {"render_blanks 1000", 1000, false},
               {"render_blanks 5", 5, false},
               {"render_blanks -3", 10, true},
               {"render_blanks 99999999999999999999", 10, true},
               {"render_blanks abc", 10, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    CCommand args;
    ASSERT_TRUE(args.Tokenize(c.line));
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderBlanks_FrameCount(args), c.frames);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.clamped ? "Clamping to 10 frames" : "");
  }
}

TEST_F(ConVarTest, SearchKeyChangeSendsAHeartbeatWhileAServerRuns) {
  CCommandBuffer &buffer = Cbuf_GetBuffer(0);
  sv_search_key.SetValue("idle");
  EXPECT_EQ(buffer.GetCommandCount(), 0);

  sv.m_State = ss_active;
  sv_search_key.SetValue("lobby");
  sv.m_State = ss_dead;
  ASSERT_EQ(buffer.GetCommandCount(), 1);
  buffer.BeginProcessingCommands(1);
  ASSERT_TRUE(buffer.DequeueNextCommand());
  EXPECT_STREQ(buffer.GetCommand().GetCommandString(), "heartbeat");
  buffer.EndProcessingCommands();
  sv_search_key.Revert();
}

} // namespace
