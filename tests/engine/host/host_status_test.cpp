// The server's status and administration commands against a small client
// list: what "status" prints, who "kick"/"kickid" drop, pausing, the sound
// fade, and the console-variable pairs a client sends.
#include "engine/server/game_server_reset.h"
#include "engine/console/console_fixture.h"
#include "engine/server/admin_fixture.h"
#include "host/host_admin.h"
#include "host/host_convarmsg.h"
#include "host/host_cvars.h"
#include "host/host_version.h"
#include "server/server.h"
#include "server/sv_cvars.h"

#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST_F(HostAdminTest, StatusListsConnectedClientsWithAddressesOnlyLocally) {
  const std::string out = Run("status");
  EXPECT_NE(out.find("hostname: Fen Server\n"), std::string::npos) << out;
  // The product texts are set when the game libraries' group is created.
  EXPECT_NE(out.find(std::string("version : ") + GetProductVersionString() + "/0 "), std::string::npos)
      << out;
  EXPECT_NE(out.find("players : 3 humans, 1 bots (8 max) (not hibernating)\n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("# userid name uniqueid connected ping loss state rate adr\n"), std::string::npos);
  EXPECT_NE(out.find("#  2 1 \"Alice\" PLEXO_1:1:100 01:15 42 1 active 30000 10.0.0.9:27005\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("#  4 3 \"Carl\" PLEXO_1:0:300 01:15 42 1 spawning 30000"), std::string::npos) << out;
  EXPECT_NE(out.find("# 5 \"Botty\" BOT active\n#end\n"), std::string::npos) << out;

  // Asked by a client, the answer goes to that client, without addresses.
  EXPECT_EQ(RunFromClient(1, "status"), "");
  const std::string remote = Channel(1).m_Printed;
  EXPECT_NE(remote.find("rate\n"), std::string::npos) << remote;
  EXPECT_EQ(remote.find("10.0.0.9"), std::string::npos) << remote;
  EXPECT_TRUE(Channel(0).m_Printed.empty());
}

TEST_F(HostAdminTest, StatusShortNumbersFullyActiveClientsFromOne) {
  Client(0).SetSignonState(SIGNONSTATE_NONE); // slot 1 left
  const std::string out = Run("status SHORT");
  EXPECT_NE(out.find("#2 - Bob Smith\n#4 - Botty\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Carl"), std::string::npos) << out;
  EXPECT_EQ(out.find("#end"), std::string::npos) << out;
}

TEST_F(HostAdminTest, StatusWithoutLocalServerGoesToTheServer) {
  sv.m_State = ss_dead;
  // Not connected either: the user is told, nothing is sent.
  EXPECT_EQ(Run("status short"), "Can't \"status\", not connected\n");
  EXPECT_TRUE(m_Systems.sent.empty());

  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  EXPECT_EQ(Run("status short").find("hostname"), std::string::npos);
  EXPECT_EQ(m_Systems.sent, std::vector<std::string>{"status short"});
  ResetLocalClient();
}

TEST_F(HostAdminTest, KickNamesTheKickerAndSparesTheLocalPlayerAndSplitScreenParents) {
  EXPECT_EQ(RunFromClient(0, "kick Carl"), "Dropped Carl from server (Kicked by Alice)\n");
  EXPECT_EQ(DropReason(2), "Kicked by Alice");
  EXPECT_FALSE(Client(2).IsConnected());

  // A split-screen child is dropped through its parent.
  CTestClient &child = AddClient({"Alice2", 9, 203, true, false});
  child.m_bSplitScreenUser = true;
  child.m_pSplitScreenOwner = &Client(0);
  EXPECT_EQ(Run("kick Alice2"), "Dropped Alice from server (Kicked by Console)\n");
  EXPECT_EQ(DropReason(0), "Kicked by Console");
  EXPECT_EQ(DropReason(4), "");

  // The listen server's own player cannot be kicked.
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_FULL;
  GetBaseLocalClient().m_nPlayerSlot = 1;
  Run("kick \"Bob Smith\"");
  Run("kickid 3");
  EXPECT_TRUE(Client(1).IsConnected());
}

// Each line runs against the full list: who is dropped, why, and what the
// console says.
TEST_F(HostAdminTest, KickByNameUserIdOrNetworkId) {
  struct Case {
    const char *m_pLine;
    int m_nDropped; // -1: nobody
    const char *m_pReason;
    const char *m_pOutput;
  } cases[] = {
      {"kick \"bob smith\"", 1, "Kicked by Console", ""}, // quotes removed, case ignored
      {"kick alice", 0, "Kicked by Console", ""},
      {"kick Bob", -1, "", "Can't kick \"Bob\", name not found\n"},
      {"kick \"", -1, "", "Can't kick \"\"\", name not found\n"}, // a lone quote is no pair
      {"kick", -1, "", "Usage:  kick < name >\n"},
      {"kickid 3", 1, "Kicked by Console", ""},
      {"kickid 2 too many puns", 0, "Kicked by Console : too many puns", ""},
      {"kickid plexo_1:0:300 go", 2, "Kicked by Console : go", ""},
      {"kickid PLEXO_1:1:200", 1, "Kicked by Console", ""},
      {"kickid BOT", -1, "", ""}, // bots are not kicked by network id
      {"kickid 77", -1, "", "userid \"77\" not found\n"},
      {"kickid PLEXO_1:1:1 x", -1, "", "uniqueid \"PLEXO_1:1:1\" not found\n"},
      {"kickid PLEXO_1:1:100", 0, "Kicked by Console", ""},
      {"kickid", -1, "", "Usage:  kickid < userid | uniqueid > { message }\n"},
  };
  for (const Case &c : cases) {
    for (int i = 0; i < int(m_Setups.size()); ++i) {
      Channel(i).m_Shutdowns.clear();
      if (!Client(i).IsConnected())
        Reconnect(i);
    }
    // A dropped player leaves a line on the server's console.
    const std::string dropped = c.m_nDropped < 0
                                    ? ""
                                    : std::string("Dropped ") + m_Setups[size_t(c.m_nDropped)].m_pName +
                                          " from server (" + c.m_pReason + ")\n";
    EXPECT_EQ(Run(c.m_pLine), c.m_pOutput + dropped) << c.m_pLine;
    for (int i = 0; i < int(m_Setups.size()); ++i) {
      EXPECT_EQ(DropReason(i), std::string(i == c.m_nDropped ? c.m_pReason : "")) << c.m_pLine << " " << i;
      EXPECT_EQ(Client(i).IsConnected(), i != c.m_nDropped) << c.m_pLine << " " << i;
    }
  }
}

TEST_F(HostAdminTest, PauseTogglesAndTellsEveryClientUnlessNoMsg) {
  sv_pausable.SetValue(1);
  RunFromClient(0, "pause");
  EXPECT_TRUE(sv.IsPaused());
  EXPECT_EQ(Channel(1).m_Printed, "Alice paused the game\n");
  RunFromClient(1, "pause");
  EXPECT_FALSE(sv.IsPaused());
  EXPECT_EQ(Channel(0).m_Printed, "Alice paused the game\nBob Smith unpaused the game\n");

  RunFromClient(1, "setpause nomsg");
  EXPECT_TRUE(sv.IsPaused());
  RunFromClient(1, "unpause");
  EXPECT_FALSE(sv.IsPaused());
  EXPECT_EQ(Channel(0).m_Printed,
            "Alice paused the game\nBob Smith unpaused the game\nBob Smith unpaused the game\n");

  // Not pausable: "pause" does nothing; without permission nothing runs.
  sv_pausable.SetValue(0);
  RunFromClient(0, "pause");
  EXPECT_FALSE(sv.IsPaused());
  GetBaseLocalClient().m_bPausePermission = false;
  RunFromClient(0, "setpause");
  EXPECT_FALSE(sv.IsPaused());
}

TEST_F(HostAdminTest, SoundFadeClampsItsArguments) {
  EXPECT_EQ(Run("soundfade 50"), "soundfade <percent> <hold> [<out> <int>]\n");
  EXPECT_TRUE(m_Systems.soundFades.empty());
  Run("soundfade 150 -2");
  ASSERT_EQ(m_Systems.soundFades.size(), 1u);
  EXPECT_EQ(m_Systems.soundFades[0].flPercent, 100.0f);
  EXPECT_EQ(m_Systems.soundFades[0].flHold, 0.0f);
  Run("soundfade -5 1.5 -1 2");
  ASSERT_EQ(m_Systems.soundFades.size(), 2u);
  EXPECT_EQ(m_Systems.soundFades[1].flPercent, 0.0f);
  EXPECT_EQ(m_Systems.soundFades[1].flHold, 1.5f);
  EXPECT_EQ(m_Systems.soundFades[1].flOut, 0.0f);
  EXPECT_EQ(m_Systems.soundFades[1].flIn, 2.0f);
}

TEST_F(HostAdminTest, VersionAndSplitScreenMessages) {
  const std::string out = Run("version");
  EXPECT_NE(out.find(std::string("Protocol version 0\nExe version ") + GetProductVersionString() + " (" +
                     GetProductMakerString() + ")\nExe build: 14:47:33 May  9 2012 ("),
            std::string::npos)
      << out;
  // Split-screen joins are not console commands; the engine dispatches them.
  CCommand args;
  args.Tokenize("ss_connect");
  testing::internal::CaptureStdout();
  g_pCVar->FindCommand("ss_connect")->Dispatch(args);
  args.Tokenize("ss_disconnect 2");
  g_pCVar->FindCommand("ss_disconnect")->Dispatch(args);
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "Can't ss_connect, game does not support split screen.\nCan't ss_disconnect, slot 2 not active\n");
}

TEST_F(HostAdminTest, TrimNumberText) {
  const struct {
    const char *m_pIn, *m_pOut;
  } cases[] = {{"1.500", "1.5"},     {"2.000", "2"},       {".000", "0"},
               {"-0.250", "-0.25"},  {"100", "100"},       {"1.0.0", "1.0.0"},
               {"+-1.50", "+-1.50"}, {"abc.10", "abc.10"}, {"", ""}};
  for (const auto &c : cases)
    EXPECT_STREQ(Host_TrimNumberText(c.m_pIn), c.m_pOut) << c.m_pIn;
}

ConVar userinfo_test_rate("userinfo_test_rate", "2.000", FCVAR_USERINFO);
ConVar userinfo_test_tag("userinfo_test_tag", "none", FCVAR_USERINFO);

TEST_F(HostAdminTest, UserInfoPairsCarryChangedVariablesTrimmed) {
  g_pCVar->RegisterConCommand(&userinfo_test_rate);
  g_pCVar->RegisterConCommand(&userinfo_test_tag);
  const int nAll = Host_CountFlaggedVariables(FCVAR_USERINFO, false);
  EXPECT_GE(nAll, 2);
  const int nChangedBefore = Host_CountFlaggedVariables(FCVAR_USERINFO, true);
  userinfo_test_rate.SetValue("3.2500");
  userinfo_test_tag.SetValue("NONE"); // same as the default without case
  EXPECT_EQ(Host_CountFlaggedVariables(FCVAR_USERINFO, true), nChangedBefore + 1);
  HostConVarPairs_t changed;
  Host_BuildSlotUserInfoMessage(0, changed, true);
  bool bFound = false;
  for (const HostConVarPair_t &pair : changed) {
    EXPECT_STRNE(pair.m_Name, "userinfo_test_tag");
    if (!Q_strcmp(pair.m_Name, "userinfo_test_rate")) {
      EXPECT_STREQ(pair.m_Value, "3.25");
      bFound = true;
    }
  }
  EXPECT_TRUE(bFound);

  HostConVarPairs_t all;
  Host_BuildConVarUpdateMessage(all, FCVAR_USERINFO, false);
  EXPECT_EQ(all.Count(), nAll);
  // Slot 1 has no per-slot copies here.
  HostConVarPairs_t slot1;
  Host_BuildSlotUserInfoMessage(1, slot1, false);
  EXPECT_EQ(slot1.Count(), 0);

  g_pCVar->UnregisterConCommand(&userinfo_test_rate);
  g_pCVar->UnregisterConCommand(&userinfo_test_tag);
}

TEST_F(HostAdminTest, DefaultHostnameAndLaunchOptions) {
  hostname.SetValue("");
  Host_FillDefaultHostname(); // no platform user: the game's description
  EXPECT_STREQ(hostname.GetString(), "Marrowfen");
  hostname.SetValue("kept");
  Host_FillDefaultHostname();
  EXPECT_STREQ(hostname.GetString(), "kept");

  const char *argv1[] = {"-game", "marrowfen", "+map", "harbour"};
  Host_StoreLaunchArguments(4, argv1);
  const char *argv2[] = {"-novid"};
  Host_StoreLaunchArguments(1, argv2);
  KeyValues *pOptions = Host_GetLaunchOptions();
  ASSERT_NE(pOptions, nullptr);
  EXPECT_STREQ(pOptions->GetName(), "LaunchOptions");
  EXPECT_STREQ(pOptions->GetString("Arg0"), "-novid");
  EXPECT_EQ(pOptions->FindKey("Arg1"), nullptr);
}

} // namespace
