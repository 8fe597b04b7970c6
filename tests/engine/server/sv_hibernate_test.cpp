// The game server's policies and player commands: hibernation of an empty
// dedicated server, the pure-server mode command, "maxplayers", "users" and
// "user".
#include "client/client.h"
#include "engine/server/server_test_util.h"

#include "host/engine.h"
#include "server/server.h"
#include "server/sv_cvars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

double s_flNow = 0.0;
double Now() { return s_flNow; }

class GameServerPolicies : public ServerClientTest {
protected:
  void TearDown() override {
    sv_hibernate_when_empty.SetValue(1);
    Run("sv_pure 0");
    ServerClientTest::TearDown();
  }

  // A dedicated server's start-up check, with what it printed.
  std::string InitDedicated() {
    testing::internal::CaptureStdout();
    sv.m_bIsDedicated = true;
    sv.CheckHibernation();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(GameServerPolicies, AnEmptyDedicatedServerHibernatesUntilAHumanConnects) {
  EXPECT_EQ(InitDedicated(), "Server is hibernating\n");
  EXPECT_TRUE(sv.IsHibernating());

  ConnectLocal("Bot01", true);
  EXPECT_EQ(InitDedicated(), "") << "a bot keeps it asleep";
  EXPECT_TRUE(sv.IsHibernating());

  ConnectLocal("Alice");
  EXPECT_EQ(InitDedicated(), "Server waking up from hibernation\n");
  EXPECT_FALSE(sv.IsHibernating());

  sv.m_bIsDedicated = false;
  sv.m_bHibernating = false;
}

// A reservation keeps an empty server awake; once the last player has been
// gone for the post-game delay (and the reservation has expired) it is
// dropped and the server sleeps.
TEST_F(GameServerPolicies, AReservationIsDroppedAfterThePostGameDelayAndTheServerSleeps) {
  Engine_SetClock(Now);
  s_flNow = 100.0;
  sv_hibernate_postgame_delay.SetValue(5);
  sv.m_nReservationCookie = 0x1234;
  sv.m_flReservationExpiryTime = 0.0;
  sv.m_flTimeLastClientLeft = -1.0;
  EXPECT_EQ(InitDedicated(), "");
  EXPECT_FALSE(sv.IsHibernating());
  EXPECT_EQ(sv.m_flTimeLastClientLeft, 100.0) << "the server emptied now";

  s_flNow = 105.0;
  InitDedicated();
  EXPECT_TRUE(sv.HasReservation()) << "the delay has not passed";
  EXPECT_FALSE(sv.IsHibernating());

  s_flNow = 105.5;
  const std::string out = InitDedicated();
  EXPECT_FALSE(sv.HasReservation());
  EXPECT_TRUE(sv.IsHibernating());
  EXPECT_NE(out.find("Server is hibernating\n"), std::string::npos) << out;

  Engine_SetClock(nullptr);
  sv.m_bIsDedicated = false;
  sv.m_bHibernating = false;
}

TEST_F(GameServerPolicies, HibernationCanBeSwitchedOffAndAListenServerNeverHibernates) {
  sv_hibernate_when_empty.SetValue(0);
  EXPECT_EQ(InitDedicated(), "");
  EXPECT_FALSE(sv.IsHibernating());
  sv.m_bIsDedicated = false;
  sv_hibernate_when_empty.SetValue(1);
  sv.CheckHibernation();
  EXPECT_FALSE(sv.IsHibernating());
}

TEST_F(GameServerPolicies, SvPureKeepsItsValueForTheNextMapAndExplainsBadArguments) {
  const std::string rule = "--------------------------------------------------------\n";
  const std::string help =
      "sv_pure:\n\nIf set to 1, the server will force all client files except the whitelisted ones (in "
      "pure_server_whitelist.txt) to match the server's files. \n\nIf set to 2, the server will force all "
      "client files to come from Plexo (and it will not load pure_server_whitelist.txt).\n";
  EXPECT_EQ(Run("sv_pure 5"), rule + help + rule);
  EXPECT_EQ(Run("sv_pure"), rule + help + "\nCurrent sv_pure value is 0.\n" + rule);
  EXPECT_EQ(Run("sv_pure 1"),
            rule + "sv_pure set to 1.\nNote: Changes to sv_pure take effect when the next map is loaded.\n" +
                rule);
  EXPECT_EQ(Run("sv_pure 1"), rule + "sv_pure value unchanged (current value is 1).\n" + rule);
  // A connected local client reports the whitelist it holds.
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  EXPECT_EQ(Run("sv_pure"), rule + help + "\n\nThe server is using sv_pure = 0 (no whitelist).\n" + rule);
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
}

TEST_F(GameServerPolicies, PlayerCommandsNeedARunningServerAndMaxplayersAStoppedOne) {
  ConnectLocal("Alice");
  ConnectLocal("Bob Smith");
  const struct {
    const char *pLine;
    std::string output;
  } running[] = {
      {"maxplayers 8", "Cannot change maxplayers while the server is running\n"},
      {"users", "<slot:userid:\"name\">\n0:1:\"Alice\"\n1:2:\"Bob Smith\"\n2 users\n"},
      {"user", "Usage: user <username / userid>\n"},
      {"user Carol", "User not in server.\n"},
      {"user 7", "User not in server.\n"},
      {"user Bob Smith", "Usage: user <username / userid>\n"},
      {"user \"Bob Smith\"", "TODO: SV_User_f.\n"},
      {"user 1", "TODO: SV_User_f.\n"},
  };
  for (const auto &c : running)
    EXPECT_EQ(Run(c.pLine), c.output) << c.pLine;

  sv.m_State = ss_dead;
  EXPECT_EQ(Run("users"), "Can't 'users', not running a server\n");
  EXPECT_EQ(Run("user 1"), "Can't 'user', not running a server\n");
  EXPECT_EQ(Run("maxplayers 8"), "maxplayers set to 8\n");
  EXPECT_EQ(sv.GetMaxClients(), 8);
  EXPECT_EQ(Run("maxplayers 99"), "maxplayers set to 64\n") << "clamped to the limits";
}

} // namespace
