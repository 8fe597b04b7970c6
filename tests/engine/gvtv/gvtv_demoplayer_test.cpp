// "editdemo": a demo file loaded into the relay at once through its "DEMO"
// channel. Whole files load and leave the relay holding them; missing,
// foreign and damaged files end the loading with a message, never a crash.
#include "engine/console/console_fixture.h"

#include "client/demo.h"
#include "demo/demofile.h"
#include "gvtv/gvtvserver.h"
#include "host/host_frame.h"
#include "host/host_version.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class GVTVDemoPlayerTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_pRelay = std::make_unique<CGVTVServer>();
    g_pRelayServer = m_pRelay.get();
  }
  void TearDown() override {
    demoplayer = CL_GetClientDemoPlayer();
    g_pRelayServer = nullptr;
    m_pRelay.reset();
    EngineCommandTest::TearDown();
  }

  // A demo in the game folder: a valid header, then what fn writes.
  void WriteDemo(const char *pName, const std::function<void(CDemoFile &)> &fn, int nTicks = 0) {
    CDemoFile file;
    ASSERT_TRUE(file.Open(pName, false));
    memcpy(file.m_DemoHeader.demofilestamp, DEMO_HEADER_ID, 8);
    file.m_DemoHeader.demoprotocol = DEMO_PROTOCOL;
    file.m_DemoHeader.networkprotocol = GetHostVersion();
    file.m_DemoHeader.playback_ticks = nTicks;
    file.WriteDemoHeader();
    fn(file);
    file.Close();
  }

  static void WritePacket(CDemoFile &f, unsigned char cmd, const democmdinfo_t &info, const std::vector<uint8_t> &data) {
    f.WriteCmdHeader(cmd, 1, 0);
    f.WriteCmdInfo(info);
    f.WriteSequenceInfo(1, 0);
    f.WriteRawData(data.data(), int(data.size()));
  }

  std::unique_ptr<CGVTVServer> m_pRelay;
};

TEST_F(GVTVDemoPlayerTest, AWholeDemoLoadsIntoTheRelay) {
  democmdinfo_t info{};
  info.flags = democmdinfo_t::FDEMO_NOINTERP;
  info.viewOrigin = Vector(1, 2, 3);
  WriteDemo(
      "whole.dem",
      [&](CDemoFile &f) {
        // Messages of six zero bits each: empty ones, handled by the channel.
        WritePacket(f, dem_signon, democmdinfo_t{}, {0x00});
        f.WriteCmdHeader(dem_synctick, 0, 0);
        WritePacket(f, dem_packet, info, {0x00, 0x00});
        WritePacket(f, dem_packet, info, {}); // no data: nothing to hand on
        f.WriteConsoleCommand("echo recorded", 2, 0);
        const unsigned char userCmd[] = {1, 2, 3};
        f.WriteUserCmd(5, userCmd, sizeof(userCmd), 2, 0);
        const unsigned char custom[] = {9, 9};
        f.WriteCustomData(0, custom, sizeof(custom), 3);
        f.WriteCmdHeader(dem_stop, 4, 0);
      },
      64);

  host_totalticks = 100;
  const std::string printed = Run("editdemo whole");
  EXPECT_NE(printed.find("Reading complete demo file at once...\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Reading time :"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("damaged"), std::string::npos) << printed;

  EXPECT_EQ(demoplayer, static_cast<IDemoPlayer *>(m_pRelay.get()));
  EXPECT_TRUE(m_pRelay->ClientState().m_bSaveMemory);
  EXPECT_TRUE(m_pRelay->IsPlayingBack());
  EXPECT_FALSE(m_pRelay->IsPlayingTimeDemo());
  EXPECT_FALSE(m_pRelay->IsSkipping());
  EXPECT_STREQ(m_pRelay->GetDemoFile()->GetFileName(), "whole.dem");
  EXPECT_EQ(m_pRelay->GetTotalTicks(), 64);
  EXPECT_EQ(m_pRelay->GetPlaybackStartTick(), 100);
  host_totalticks = 130;
  EXPECT_EQ(m_pRelay->GetPlaybackTick(), 30);
  EXPECT_EQ(m_pRelay->GetLastCmdInfo().flags, democmdinfo_t::FDEMO_NOINTERP);
  EXPECT_EQ(m_pRelay->GetLastCmdInfo().viewOrigin, Vector(1, 2, 3));
  // The demo channel is gone with the loading.
  EXPECT_EQ(m_pRelay->ClientState().m_NetChannel, nullptr);
  host_totalticks = 0;

  // While it holds the demo, an active relay's frame ends after measuring
  // its frame rate: no tick goes on air.
  m_pRelay->m_State = ss_active;
  m_pRelay->m_nTickCount = 7;
  const float flSavedFrameTime = host_frametime;
  host_frametime = 0.02f;
  m_pRelay->RunFrame();
  host_frametime = flSavedFrameTime;
  EXPECT_GT(m_pRelay->GetFPS(), 0.0f);
  EXPECT_EQ(m_pRelay->m_nTickCount, 7);
  m_pRelay->m_State = ss_dead;
}

TEST_F(GVTVDemoPlayerTest, FilesThatCannotBeLoaded) {
  WriteDemo("bigpacket.dem", [](CDemoFile &f) {
    WritePacket(f, dem_packet, democmdinfo_t{}, std::vector<uint8_t>(96001, 0));
    f.WriteCmdHeader(dem_stop, 2, 0);
  });
  WriteDemo("bigtables.dem", [](CDemoFile &f) {
    const std::vector<uint8_t> tables(65537, 0);
    f.WriteCmdHeader(dem_datatables, 1, 0);
    f.WriteRawData(tables.data(), int(tables.size()));
    f.WriteCmdHeader(dem_stop, 2, 0);
  });
  for (const unsigned char cmd : {dem_datatables, dem_stringtables}) {
    WriteDemo(cmd == dem_datatables ? "badtables.dem" : "badstrings.dem", [cmd](CDemoFile &f) {
      const unsigned char tables[] = {0xFF, 0xFF, 0xFF};
      f.WriteCmdHeader(cmd, 1, 0);
      f.WriteRawData(tables, sizeof(tables));
      f.WriteCmdHeader(dem_stop, 2, 0);
    });
  }
  WriteDemo("bigusercmd.dem", [](CDemoFile &f) {
    f.WriteCmdHeader(dem_usercmd, 1, 0);
    f.WriteSequenceInfo(1, 300); // command number, then a length past 256
    f.WriteCmdHeader(dem_stop, 2, 0);
  });
  WriteGameFile("foreign.dem", std::string(sizeof(demoheader_t), 'x'));

  const struct {
    const char *pCommand;
    const char *pPrinted;
  } cases[] = {
      {"editdemo", "editdemo <demoname> : edits a demo\n"},
      {"editdemo missing", ""},
      {"editdemo foreign", "Failed to read demo header.\n"},
      {"editdemo bigpacket", "Demo file bigpacket.dem is damaged at tick 1.\n"},
      {"editdemo bigtables.dem", "Demo file bigtables.dem is damaged at tick 1.\n"},
      {"editdemo bigusercmd", "Demo file bigusercmd.dem is damaged at tick 1.\n"},
      {"editdemo badtables", "Host_Error: Error parsing network data tables during demo playback."},
      {"editdemo badstrings", "Host_Error: Error parsing string tables during demo playback."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pCommand);
    const std::string printed = Run(c.pCommand);
    EXPECT_NE(printed.find(c.pPrinted), std::string::npos) << printed;
    EXPECT_EQ(m_pRelay->ClientState().m_NetChannel, nullptr);
  }
}

// Cut anywhere, a demo ends the loading: inside a record with a message,
// in the last record header as if the stop were there.
TEST_F(GVTVDemoPlayerTest, ATruncatedDemoEndsTheLoading) {
  WriteDemo("full.dem", [](CDemoFile &f) {
    WritePacket(f, dem_packet, democmdinfo_t{}, {0x00, 0x00, 0x00, 0x00});
    f.WriteConsoleCommand("echo x", 2, 0);
    f.WriteCmdHeader(dem_stop, 3, 0);
  });
  const std::string whole = ReadGameFile("full.dem");
  const struct {
    size_t nCut;
    bool bLoaded;
  } cases[] = {{1, true}, {6, true}, {7, false}, {40, false}, {80, false}, {90, false}, {96, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nCut);
    WriteGameFile("cut.dem", whole.substr(0, whole.size() - c.nCut));
    const std::string printed = Run("editdemo cut");
    EXPECT_EQ(printed.find("damaged") == std::string::npos, c.bLoaded) << printed;
    EXPECT_EQ(m_pRelay->IsPlayingBack(), true);
    EXPECT_EQ(m_pRelay->ClientState().m_NetChannel, nullptr);
  }
}

} // namespace
