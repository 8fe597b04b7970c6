// The event transmitter: with "-transmitevents" a client-side event goes
// out as one packet of its name and its serialized form; local events and
// a missing or unparsable address send nothing.
#include "engine/net/net_test_driver.h"
#include "networktables/gameeventmanager.h"
#include "outside/filesystem_test_util.h"

#include "basis1/bitbuf.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"

#include <gtest/gtest.h>

namespace {

const char kEvents[] = R"("e" { "ping" { "n" "long" } "quiet" { "local" "1" } })";

class GameEventTransmitTest : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    m_pSavedFileSystem = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    m_Game.Write("resource/transmit.res", kEvents);
    m_Manager.LoadEventsFromFile("resource/transmit.res");
    m_Manager.ReloadEventDefinitions();
    StartMultiplayer();
  }
  void TearDown() override {
    m_Manager.Reset();
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSavedFileSystem;
    NetTest::TearDown();
    GameEventTransmitter_Init(); // the command line is empty again: no address
  }

  // Fires one "ping" and one "quiet" client side; answers what was sent.
  std::vector<Bytes> FireWith(const char *pCommandLine) {
    CommandLine()->CreateCmdLine(pCommandLine);
    GameEventTransmitter_Init();
    RecordingSocketMgr *recorder = RecordSends(false);
    IGameEvent *ping = m_Manager.CreateEvent("ping", true);
    ping->SetInt("n", 0x01020304);
    m_Manager.FireEventClientSide(ping);
    m_Manager.FireEventClientSide(m_Manager.CreateEvent("quiet", true));
    return recorder->m_Sent;
  }

  CGameEventManager m_Manager;
  ScratchFolder m_Game;
  IFileSystem *m_pSavedFileSystem = nullptr;
};

TEST_F(GameEventTransmitTest, ClientSideEventsGoToTheGivenAddress) {
  const std::vector<Bytes> sent = FireWith("test -nogvtv -transmitevents 127.0.0.1:27999");
  ASSERT_EQ(sent.size(), 1u);
  bf_read in(sent[0].data(), int(sent[0].size()));
  char name[32];
  ASSERT_TRUE(in.ReadString(name, sizeof(name)));
  EXPECT_STREQ(name, "ping");
  EXPECT_EQ(int(in.ReadUBitLong(MAX_EVENT_BITS)), m_Manager.GetEventDescriptor("ping")->eventid);
  EXPECT_EQ(in.ReadLong(), 0x01020304);
  EXPECT_FALSE(in.IsOverflowed());
  EXPECT_EQ(sent[0].size(), size_t(5 + 6)); // name, then 9 + 32 bits
}

TEST_F(GameEventTransmitTest, NoAddressSendsNothing) {
  for (const char *pCommandLine :
       {"test -nogvtv", "test -nogvtv -transmitevents", "test -transmitevents nohost:1"}) {
    SCOPED_TRACE(pCommandLine);
    EXPECT_TRUE(FireWith(pCommandLine).empty());
  }
}

} // namespace
