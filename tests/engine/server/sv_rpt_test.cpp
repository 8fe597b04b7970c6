// The game server's broker of the remote performance test: who may be a
// tester (allowed networks, the local platform identity, listed tester
// accounts), the address check against the tester's own channel, the
// command sent to the player under test, and the slots forgotten when a
// player leaves. Every client comes from 10.0.0.9:27005.
#include "engine/server/admin_fixture.h"

#include "console/cmd.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/sv_rpt.h"

#include "basis0/icommandline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kSubject = 0; // Alice, account 201
constexpr int kTester = 1;  // Bob, account 401

std::string PlexoIdText(uint32_t nAccount) { return std::to_string((uint64_t(0x01100001) << 32) | nAccount); }

class RptBroker : public HostAdminTest {
protected:
  void SetUp() override {
    HostAdminTest::SetUp();
    SV_ResetRptSlots();
    // The player records the account check reads.
    sv.m_pStringTables = new CNetworkStringTableContainer();
    sv.m_pStringTables->AllowCreation(true);
    INetworkStringTable *pTable = sv.m_pStringTables->CreateStringTable("userinfo", 64);
    sv.m_pStringTables->AllowCreation(false);
    ASSERT_NE(pTable, nullptr);
    for (int i = 0; i < sv.GetClientCount(); ++i) {
      pTable->AddString(true, std::to_string(i).c_str());
      sv.UserInfoChanged(i);
    }
  }
  void TearDown() override {
    delete sv.m_pStringTables;
    sv.m_pStringTables = nullptr;
    SV_ResetRptSlots();
    CommandLine()->CreateCmdLine("");
    HostAdminTest::TearDown();
  }
  void Launch(const std::string &args) { CommandLine()->CreateCmdLine(("test " + args).c_str()); }
  std::string Sent(int nIndex) {
    std::string all;
    for (const std::string &command : Channel(nIndex).m_StringCommands)
      all += command;
    return all;
  }
};

TEST_F(RptBroker, OnlyAnAllowedTesterGetsThePlayerSentToItsAddress) {
  const struct {
    std::string args;
    const char *pLine;
    const char *pSentToSubject; // "" when nothing goes out
    const char *pPrinted;
  } cases[] = {
      // The local platform identity 2 lets any tester from an allowed network in.
      {"-rpt_networks 10.0.0 -plexouser 2", "rpt_server_enable 1 10.0.0.9:27036", "rpt_connect 10.0.0.9:27036\n",
       ""},
      {"-rpt_networks 192.168.4,10.0.0 -plexouser 2", "rpt_server_enable 1 10.0.0.9:4000",
       "rpt_connect 10.0.0.9:4000\n", ""},
      // The address the tester names must be its own (the port is its choice).
      {"-rpt_networks 10.0.0 -plexouser 2", "rpt_server_enable 1 10.0.0.8:27036", "", "Invalid server IP address.\n"},
      // Outside the allowed networks nothing happens at all.
      {"-plexouser 2", "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      {"-rpt_networks 10.0.1,10.1.0 -plexouser 2", "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      // Only two networks are read.
      {"-rpt_networks 10.0.1,10.1.0,10.0.0 -plexouser 2", "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      // Without the identity the tester's own platform account must be listed.
      {"-rpt_networks 10.0.0", "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      {"-rpt_networks 10.0.0 -plexouser 3", "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      {"-rpt_networks 10.0.0 -rpt_testers " + PlexoIdText(401), "rpt_server_enable 1 10.0.0.9:27036",
       "rpt_connect 10.0.0.9:27036\n", ""},
      {"-rpt_networks 10.0.0 -rpt_testers 5," + PlexoIdText(201), "rpt_server_enable 1 10.0.0.9:27036", "", ""},
      // Word counts other than five (enable) and two (disable) are ignored.
      {"-rpt_networks 10.0.0 -plexouser 2", "rpt_server_enable 1 10.0.0.9", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args + " / " + c.pLine);
    SV_ResetRptSlots();
    Channel(kSubject).m_StringCommands.clear();
    Launch(c.args);
    RunFromClient(kSubject, "rpt_client_enable 1");
    ASSERT_EQ(SV_RptSubjectSlot(), kSubject);
    EXPECT_EQ(RunFromClient(kTester, c.pLine), c.pPrinted);
    EXPECT_EQ(Sent(kSubject), c.pSentToSubject);
    EXPECT_EQ(Sent(kTester), "");
    EXPECT_EQ(SV_RptTesterSlot(), c.pSentToSubject[0] ? kTester : -1);
  }
}

TEST_F(RptBroker, TheSlotsFollowThePlayersAndTheirLeaving) {
  Launch("-rpt_networks 10.0.0 -plexouser 2");
  // No subject yet.
  EXPECT_EQ(RunFromClient(kTester, "rpt_server_enable 1 10.0.0.9:27036"), "No valid clients.\n");
  EXPECT_EQ(SV_RptTesterSlot(), -1);
  // Typed on the server's own console it has no client: nothing.
  Run("rpt_client_enable 1");
  EXPECT_EQ(SV_RptSubjectSlot(), -1);

  RunFromClient(kSubject, "rpt_client_enable 1");
  RunFromClient(kTester, "rpt_server_enable 1 10.0.0.9:27036");
  ASSERT_EQ(SV_RptTesterSlot(), kTester);
  // A second tester is ignored while the first holds the role.
  RunFromClient(2, "rpt_server_enable 1 10.0.0.9:27037");
  EXPECT_EQ(Sent(kSubject), "rpt_connect 10.0.0.9:27036\n");
  // The tester ends its run.
  RunFromClient(kTester, "rpt_server_enable 0");
  EXPECT_EQ(SV_RptTesterSlot(), -1);
  EXPECT_EQ(SV_RptSubjectSlot(), kSubject);

  // The subject leaves: its role goes with it.
  RunFromClient(kTester, "rpt_server_enable 1 10.0.0.9:27036");
  Client(kSubject).Disconnect("left");
  EXPECT_EQ(SV_RptSubjectSlot(), -1);
  EXPECT_EQ(SV_RptTesterSlot(), kTester);
  Client(kTester).Disconnect("left");
  EXPECT_EQ(SV_RptTesterSlot(), -1);

  RunFromClient(2, "rpt_client_enable 1");
  EXPECT_EQ(SV_RptSubjectSlot(), 2);
  RunFromClient(2, "rpt_client_enable 0");
  EXPECT_EQ(SV_RptSubjectSlot(), -1);
}

TEST_F(RptBroker, LoopbackAndTheListedNetworksAreAllowedAddresses) {
  Launch("-rpt_networks 172.16.5,10.20.30");
  const struct {
    const char *pAddress;
    bool bAllowed;
  } cases[] = {
      {"127.0.0.1:27036", true}, {"127.5.6.7", true},     {"172.16.5.200:1", true},
      {"10.20.30.1", true},      {"172.16.6.1", false},   {"10.20.31.1", false},
      {"192.168.1.1", false},    {"0.0.0.0", false},
  };
  for (const auto &c : cases) {
    netadr_t adr;
    adr.SetFromString(c.pAddress);
    EXPECT_EQ(SV_IsRptAllowedAddress(adr), c.bAllowed) << c.pAddress;
  }
  netadr_t loopback;
  loopback.SetType(NA_LOOPBACK);
  EXPECT_TRUE(SV_IsRptAllowedAddress(loopback));
}

} // namespace
