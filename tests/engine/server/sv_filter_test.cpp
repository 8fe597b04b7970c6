// The ban lists: address filters, user filters, their commands and files.
#include "engine/server/admin_fixture.h"
#include "host/engine.h"
#include "server/sv_cvars.h"
#include "server/sv_filter.h"

#include "basis1/strtools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

double s_flNow = 1000.0;
double TestClock() { return s_flNow; }

netadr_t Address(const char *pText) {
  netadr_t adr;
  adr.SetFromString(pText);
  return adr;
}

class BanTest : public HostAdminTest {
protected:
  void SetUp() override {
    HostAdminTest::SetUp();
    s_flNow = 1000.0;
    Engine_SetClock(TestClock);
    g_IPFilters.RemoveAll();
    g_UserFilters.RemoveAll();
  }
  void TearDown() override {
    g_IPFilters.RemoveAll();
    g_UserFilters.RemoveAll();
    sv_filterban.Revert();
    sv_lan.Revert();
    Engine_SetClock(nullptr);
    HostAdminTest::TearDown();
  }
};

TEST(BanFilterTest, AddressTextBecomesMaskAndOctets) {
  struct Case {
    const char *text;
    bool ok;
    uint8 compare[4];
    uint8 mask[4];
  } cases[] = {
      {"192.168.0.0", true, {192, 168, 0, 0}, {255, 255, 0, 0}},
      {"10.1.2.3:27015", true, {10, 1, 2, 3}, {255, 255, 255, 255}}, // the port is ignored
      {"10", true, {10, 0, 0, 0}, {255, 0, 0, 0}},                  // missing octets are wildcards
      {"256.1.1.1", true, {0, 1, 1, 1}, {0, 255, 255, 255}},        // low 8 bits of 0: wildcard
      {"1-2-3-4", true, {1, 2, 3, 4}, {255, 255, 255, 255}},        // any one separator
      {"99999999999999999999.1.1.1", true, {255, 1, 1, 1}, {255, 255, 255, 255}},
      {"abc", false, {}, {}},
      {"1..2", false, {}, {}},
  };
  for (const Case &c : cases) {
    ipfilter_t f{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(StringToFilter(c.text, &f), c.ok) << c.text;
    const std::string out = testing::internal::GetCapturedStdout();
    if (!c.ok)
      continue;
    EXPECT_EQ(out, "");
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.compare.b[i], c.compare[i]) << c.text << " " << i;
      EXPECT_EQ(f.mask.b[i], c.mask[i]) << c.text << " " << i;
    }
  }
}

TEST_F(BanTest, AddIpMatchesTheMaskedRangeByFilterMode) {
  EXPECT_EQ(Run("addip 10 192.168.0.0"), "");
  EXPECT_TRUE(Filter_ShouldDiscard(Address("192.168.7.9:27005")));
  EXPECT_FALSE(Filter_ShouldDiscard(Address("192.169.0.1:27005")));
  sv_filterban.SetValue(2); // only listed addresses are let in
  EXPECT_FALSE(Filter_ShouldDiscard(Address("192.168.7.9:27005")));
  EXPECT_TRUE(Filter_ShouldDiscard(Address("192.169.0.1:27005")));
  sv_filterban.SetValue(0);
  EXPECT_FALSE(Filter_ShouldDiscard(Address("192.168.7.9:27005")));
}

TEST_F(BanTest, ListShowsPermanentAndTimedBansAndTimedOnesLapse) {
  struct Case {
    const char *line;
    const char *output;
  } cases[] = {
      {"listip", "IP filter list: empty\n"},
      {"addip 0.005 1.2.3.4", ""}, // below 0.01 minutes: permanent
      {"listip", "IP filter list: 1 entry\n1   1.  2.  3.  4 : permanent\n"},
      {"addip 2 5.6.7.8", ""},
      {"listip", "IP filter list: 2 entries\n1   1.  2.  3.  4 : permanent\n2   5.  6.  7.  8 : 2.000 min\n"},
      {"addip 0 abc", "Bad filter address: abc\n"},
      {"addip 5", "Usage:  addip < minutes > < ipaddress >\nUse 0 minutes for permanent\n"},
      {"banip 1 9.9.9.9", "Note: should use \"addip\" instead of \"banip\".\n"},
      {"removeip 0", "removeip:  invalid slot 0\n"},
      {"removeip 3", "removeip:  filter removed for 3, IP   9.  9.  9.  9\n"},
      {"removeip 7.7.7.7", "removeip:  couldn't find 7.7.7.7\n"},
      {"removeip", "Usage:  removeip < slot | ipaddress >\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.output) << c.line;

  s_flNow += 119.0;
  EXPECT_TRUE(Filter_ShouldDiscard(Address("5.6.7.8:1")));
  s_flNow += 1.0; // two minutes after the ban
  EXPECT_FALSE(Filter_ShouldDiscard(Address("5.6.7.8:1")));
  EXPECT_EQ(g_IPFilters.Count(), 1);
  EXPECT_EQ(Run("removeip 1.2.3.4\n"), "removeip:  filter removed for 1.2.3.4\n");
  EXPECT_EQ(g_IPFilters.Count(), 0);
}

TEST_F(BanTest, NewAddressBanKicksTheFirstMatchingPlayerOnce) {
  EXPECT_EQ(Run("addip 0 10.0.0.9"), "Dropped Alice from server (Added to banned list)\n");
  EXPECT_EQ(DropReason(0), "Added to banned list");
  EXPECT_NE(Channel(0).m_Printed.find("The server operator has added you to the banned list.\n"), std::string::npos);
  // The same address again updates the record and kicks nobody.
  EXPECT_EQ(Run("addip 3 10.0.0.9"), "");
  EXPECT_EQ(DropReason(1), "");
  ASSERT_EQ(g_IPFilters.Count(), 1);
  EXPECT_EQ(g_IPFilters[0].banTime, 3.0f);
  // Without packet filtering nobody is kicked.
  g_IPFilters.RemoveAll();
  Reconnect(0);
  sv_filterban.SetValue(0);
  EXPECT_EQ(Run("addip 0 10.0.0.9"), "");
  EXPECT_TRUE(Client(0).IsConnected());
}

TEST_F(BanTest, UserBansByUserIdOrNetworkId) {
  struct Case {
    const char *line;
    const char *output;
  } cases[] = {
      {"banid 5 #3", "Usage:  banid < minutes > < userid | uniqueid > { kick }\nNo # necessary\n"},
      {"banid 5", "Usage:  banid < minutes > < userid | uniqueid > { kick }\nUse 0 minutes for permanent\n"},
      {"banid 5 77", "banid:  couldn't find userid 77\n"},
      {"banid 5 BOT", "Can't ban users with ID \"BOT\"\n"},
      {"banid 0 3 kick", "Dropped Bob Smith from server (Kicked and banned)\n"},
      {"banid 2.5 PLEXO_0:1:999", ""}, // nobody connected: the record comes from the text
      {"listid", "ID filter list: 2 entries\n1 PLEXO_1:1:200 : permanent\n2 PLEXO_0:1:999 : 2.500 min\n"},
      {"removeid #1", "Usage:  removeid < userid | uniqueid >\nNo # necessary\n"},
      {"removeid PLEXO_0:1:999", "removeid:  filter removed for PLEXO_0:1:999\n"},
      {"removeid 2", "removeid:  invalid slot 2\n"},
      {"removeid 1", "removeid:  filter removed for 1, ID PLEXO_1:1:200\n"},
      {"listid", "ID filter list: empty\n"},
      {"sv_lan 1; banid 0 2", "Can't ban users on a LAN\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.output) << c.line;
  EXPECT_NE(Channel(1).m_Printed.find("You have been kicked and banned permanently by the server.\n"),
            std::string::npos);
}

TEST_F(BanTest, BanFilesHoldOnlyPermanentBansAsCommands) {
  WriteGameFile("cfg/config.cfg", "");
  Run("addip 5 1.1.1.1; writeip\n");
  EXPECT_EQ(ReadGameFile("cfg/banned_ip.cfg"), "");
  EXPECT_EQ(Run("addip 0 10.20.0.0; writeip\n"), "Writing cfg/banned_ip.cfg.\n");
  EXPECT_EQ(ReadGameFile("cfg/banned_ip.cfg"), "addip 0 10.20.0.0\r\n");
  Run("banid 0 PLEXO_0:1:7; banid 3 PLEXO_0:0:8; writeid\n");
  EXPECT_EQ(ReadGameFile("cfg/banned_user.cfg"), "banid 0 PLEXO_0:1:7\r\n");

  // Executing the files recreates the permanent bans.
  g_IPFilters.RemoveAll();
  g_UserFilters.RemoveAll();
  Run("exec banned_ip.cfg; exec banned_user.cfg\n");
  ASSERT_EQ(g_IPFilters.Count(), 1);
  EXPECT_TRUE(Filter_ShouldDiscard(Address("10.20.3.4:1")));
  ASSERT_EQ(g_UserFilters.Count(), 1);
  EXPECT_STREQ(NetworkIDText(g_UserFilters[0].userid), "PLEXO_0:1:7");
}

} // namespace
