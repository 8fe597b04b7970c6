// The sign-on side of the server's messages: the order of sign-on states,
// the checks on server information, entity updates around spawning, and the
// requests for a full update.
#include "clientstate_test_util.h"

#include "host/host_systems.h"

#include <cmath>
#include <limits>

namespace {

class PlaybackSystems final : public CHostSystems {
public:
  bool DemoIsPlayingBack() override { return m_bPlayback; }
  bool m_bPlayback = false;
};

class ClientSignon : public ClientStateTest {
protected:
  void SetUp() override {
    ClientStateTest::SetUp();
    SetHostSystems(&m_Systems);
  }
  void TearDown() override {
    SetHostSystems(nullptr);
    ClientStateTest::TearDown();
  }

  static void FillServerInfo(SVC_ServerInfo &info) {
    info.m_nProtocol = GetHostVersion();
    info.m_nServerCount = 4;
    info.m_nMaxClasses = 20;
    info.m_nPlayerSlot = 2;
    info.m_nMaxClients = 8;
    info.m_fTickInterval = 0.015f;
    info.m_cOS = 'l';
    Q_strncpy(info.m_szMapName, "boxroom", sizeof(info.m_szMapName));
    Q_strncpy(info.m_szHostName, "Box Room", sizeof(info.m_szHostName));
  }

  PlaybackSystems m_Systems;
};

TEST_F(ClientSignon, SignonStatesMoveForwardOnlyAndAnyStateBackToConnected) {
  const struct {
    int from, to;
    bool bPlayback, bAccepted;
  } cases[] = {
      {3, 3, false, false}, {3, 3, true, true},  {5, 2, false, true}, {2, 3, false, true},  {3, 4, false, true},
      {6, 4, false, false}, {6, 7, false, true}, {7, 3, false, false}, {6, 0, false, true}, {0, 1, false, true},
      {4, 8, false, false}, {4, -1, false, false}, {4, 8, true, false},
  };
  for (const auto &c : cases) {
    m_Client.m_nSignonState = c.from;
    m_Systems.m_bPlayback = c.bPlayback;
    bool bResult = false;
    const std::string out = Printed([&] { bResult = m_Client.SetSignonState(c.to, -1, nullptr); });
    EXPECT_EQ(bResult, c.bAccepted) << c.from << " -> " << c.to;
    EXPECT_EQ(m_Client.m_nSignonState, c.bAccepted ? c.to : c.from);
    if (!c.bAccepted)
      EXPECT_NE(out.find("Received signon " + std::to_string(c.to) + " when at " + std::to_string(c.from)),
                std::string::npos)
          << out;
  }
}

TEST_F(ClientSignon, TheSpawnCountMustMatchUnlessEitherIsUnknown) {
  m_Client.m_nSignonState = SIGNONSTATE_CONNECTED;
  m_Client.m_nServerCount = 4;
  std::string out = Printed([&] { EXPECT_FALSE(m_Client.SetSignonState(3, 5, nullptr)); });
  EXPECT_NE(out.find("Received wrong spawn count 5 when at 4\n"), std::string::npos) << out;
  EXPECT_TRUE(m_Client.SetSignonState(3, 4, nullptr));
  EXPECT_TRUE(m_Client.SetSignonState(4, -1, nullptr));
  m_Client.m_nServerCount = -1;
  EXPECT_TRUE(m_Client.SetSignonState(5, 9, nullptr));
}

TEST_F(ClientSignon, ServerInformationIsChecked) {
  const float nearestTenth = 0.1f; // just above 0.1
  ASSERT_GT(double(nearestTenth), 0.1);
  const struct {
    const char *pName;
    std::function<void(SVC_ServerInfo &)> change;
    bool bAccepted;
    const char *pPrinted;
  } cases[] = {
      {"as sent", [](SVC_ServerInfo &) {}, true, ""},
      {"64 clients and 512 classes", [](SVC_ServerInfo &i) { i.m_nMaxClients = 64, i.m_nMaxClasses = 512; }, true,
       ""},
      {"65 clients", [](SVC_ServerInfo &i) { i.m_nMaxClients = 65; }, false, "Bad maxclients (65) from server.\n"},
      {"no clients", [](SVC_ServerInfo &i) { i.m_nMaxClients = 0; }, false, "Bad maxclients (0) from server.\n"},
      {"no classes", [](SVC_ServerInfo &i) { i.m_nMaxClasses = 0; }, false, "Bad maxclasses (0) from server.\n"},
      {"513 classes", [](SVC_ServerInfo &i) { i.m_nMaxClasses = 513; }, false, "Bad maxclasses (513) from server.\n"},
      {"other protocol", [](SVC_ServerInfo &i) { i.m_nProtocol = GetHostVersion() + 1; }, false,
       "Server returned version"},
      {"the float nearest 0.1", [&](SVC_ServerInfo &i) { i.m_fTickInterval = nearestTenth; }, false,
       "Interval_per_tick 0.100000 out of range [0.001000 to 0.100000]\n"},
      {"the float below it", [&](SVC_ServerInfo &i) { i.m_fTickInterval = std::nextafter(nearestTenth, 0.0f); },
       true, ""},
      {"too short", [](SVC_ServerInfo &i) { i.m_fTickInterval = 0.0009f; }, false, "Interval_per_tick"},
      {"not a number", [](SVC_ServerInfo &i) { i.m_fTickInterval = std::numeric_limits<float>::quiet_NaN(); }, false,
       "Interval_per_tick"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pName);
    m_Client.Clear();
    SVC_ServerInfo info;
    FillServerInfo(info);
    c.change(info);
    bool bResult = false;
    const std::string out = Printed([&] { bResult = m_Client.ProcessServerInfo(&info); });
    EXPECT_EQ(bResult, c.bAccepted) << out;
    EXPECT_NE(out.find(c.pPrinted), std::string::npos) << out;
    if (!c.bAccepted)
      continue;
    EXPECT_EQ(m_Client.m_nServerCount, 4);
    EXPECT_EQ(m_Client.m_nMaxClients, info.m_nMaxClients);
    EXPECT_EQ(m_Client.GetNumServerClasses(), info.m_nMaxClasses);
    EXPECT_EQ(m_Client.m_nPlayerSlot, 2);
    EXPECT_EQ(m_Client.m_nViewEntity, 3);
    EXPECT_STREQ(m_Client.m_szLevelBaseName, "boxroom");
    EXPECT_STREQ(m_Client.m_szLevelFileName, "maps/boxroom.bsp");
    EXPECT_EQ(m_Client.m_nDeltaTick, -1);
    EXPECT_TRUE(m_Client.m_bServerInfoProcessed);
  }
  // 512 classes take 10 bits.
  m_Client.Clear();
  SVC_ServerInfo info;
  FillServerInfo(info);
  info.m_nMaxClasses = 512;
  Printed([&] { m_Client.ProcessServerInfo(&info); });
  EXPECT_EQ(m_Client.m_nServerClassBits, 10);
}

TEST_F(ClientSignon, EntityUpdatesWaitForSpawningAndTheFirstFullOneEntersTheGame) {
  const struct {
    int state;
    bool bDelta;
    bool bAccepted;
    int stateAfter;
    const char *pPrinted;
  } cases[] = {
      {SIGNONSTATE_PRESPAWN, false, false, SIGNONSTATE_PRESPAWN, "Received packet entities while connecting!\n"},
      {SIGNONSTATE_SPAWN, true, false, SIGNONSTATE_SPAWN, "Received delta packet entities while spawing!\n"},
      {SIGNONSTATE_SPAWN, false, true, SIGNONSTATE_FULL, ""},
      {SIGNONSTATE_FULL, true, true, SIGNONSTATE_FULL, ""},
  };
  for (const auto &c : cases) {
    m_Client.m_nSignonState = c.state;
    m_Client.m_nServerTick = 100;
    m_Client.m_nDeltaTick = -1;
    SVC_PacketEntities msg;
    msg.m_bIsDelta = c.bDelta;
    bool bResult = false;
    const std::string out = Printed([&] { bResult = m_Client.ProcessPacketEntities(&msg); });
    EXPECT_EQ(bResult, c.bAccepted) << c.state << " " << c.bDelta;
    EXPECT_EQ(m_Client.m_nSignonState, c.stateAfter);
    EXPECT_NE(out.find(c.pPrinted), std::string::npos) << out;
  }
  // A delta keeps the delta tick unknown until a full update arrived.
  EXPECT_EQ(m_Client.m_nDeltaTick, -1);
  SVC_PacketEntities full;
  EXPECT_TRUE(m_Client.ProcessPacketEntities(&full));
  EXPECT_EQ(m_Client.m_nDeltaTick, 100);
  m_Client.m_nServerTick = 101;
  SVC_PacketEntities delta;
  delta.m_bIsDelta = true;
  EXPECT_TRUE(m_Client.ProcessPacketEntities(&delta));
  EXPECT_EQ(m_Client.m_nDeltaTick, 101);
}

TEST_F(ClientSignon, AFullUpdateIsRequestedOnce) {
  m_Client.m_nDeltaTick = 40;
  const unsigned char data[4] = {1, 2, 3, 4};
  m_Client.StoreBaseline(0, 3, 7, data, 27);
  std::string out = Printed([&] {
    m_Client.RequestCompleteUpdate("test");
    m_Client.RequestCompleteUpdate("test");
  });
  const std::string line = "Requesting full game update (test)...\n";
  EXPECT_EQ(out.find(line), out.rfind(line)) << out;
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_EQ(m_Client.m_nDeltaTick, -1);
  EXPECT_EQ(m_Client.BaselineAt(0, 7), nullptr);
}

TEST_F(ClientSignon, BaselineSetsCopyIntoEachOther) {
  const unsigned char data[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  m_Client.StoreBaseline(0, 3, 7, data, 35);
  m_Client.StoreBaseline(1, 4, 9, data, 8);
  m_Client.CopyBaselineSet(0, 1);
  const PackedEntity *pCopy = m_Client.BaselineAt(1, 7);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->m_nClassID, 3);
  EXPECT_EQ(pCopy->GetNumBits(), 35);
  EXPECT_EQ(pCopy->GetData()[4], 0x07) << "the bits past the end are cleared";
  EXPECT_EQ(m_Client.BaselineAt(1, 9), nullptr) << "both sets hold records at the same entities";
  EXPECT_EQ(m_Client.BaselineAt(2, 7), nullptr);
  EXPECT_EQ(m_Client.BaselineAt(0, MAX_EDICTS), nullptr);
}

} // namespace
