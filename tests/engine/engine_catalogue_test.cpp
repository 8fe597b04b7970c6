// The engine's catalogues of server, network, relay, sound and diagnostic
// registrations: bounds at their edges, hidden and protected variables, the
// callbacks that rewrite or revert values, and the shape of the whole list.
#include "catalogue_link.h"
#include "cbuf_test_util.h"
#include "console_fixture.h"
#include "server/server.h"
#include "server/sv_rules.h"

#include <cctype>
#include <map>
#include <string>

namespace {

class EngineCatalogue : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCatalogues_Link();
    EngineCommandTest::SetUp();
  }
  void TearDown() override {
    sv.m_State = ss_dead;
    for (const char *pName : m_Touched) {
      if (ConVar *pVar = g_pCVar->FindVar(pName))
        pVar->Revert();
    }
    EngineCommandTest::TearDown();
  }

  ConVar &Var(const char *pName) {
    ConVar *pVar = g_pCVar->FindVar(pName);
    EXPECT_NE(pVar, nullptr) << pName;
    m_Touched.push_back(pName);
    return *pVar;
  }

  std::vector<const char *> m_Touched;
};

TEST_F(EngineCatalogue, BoundedVariablesClampAtBothEnds) {
  const struct {
    const char *name;
    const char *set;
    float stored;
  } cases[] = {
      {"cl_cmdrate", "5", 10},
      {"cl_cmdrate", "500", 100},
      {"sv_maxrate", "40000", 30000},
      {"sv_maxrate", "-1", 0},
      {"sv_minrate", "40000", 30000},
      {"net_maxroutable", "500", 576},
      {"net_maxroutable", "1500", 1200},
      {"sv_maxroutable", "500", 576},
      {"sv_maxroutable", "1500", 1200},
      {"net_maxfragments", "100", 256},
      {"net_maxfilesize", "65", 64},
      {"net_splitpacket_maxrate", "10", 1000},
      {"net_splitpacket_maxrate", "40000", 30000},
      {"volume", "2", 1},
      {"volume", "-0.5", 0},
      {"snd_musicvolume", "1.5", 1},
      {"tv_maxclients", "300", 255},
      {"tv_maxclients", "-3", 0},
      {"sv_maxreplay", "20", 15},
      {"sv_reservation_timeout", "1", 5},
      {"sv_reservation_timeout", "500", 180},
      {"sv_reservation_grace", "1", 3},
      {"sv_reservation_grace", "99", 30},
      {"sv_rcon_maxfailures", "0", 1},
      {"sv_rcon_minfailures", "21", 20},
      // Lower bounds only.
      {"sv_rcon_minfailuretime", "0", 1},
      {"sv_rcon_minfailuretime", "100000", 100000},
      {"sv_rcon_banpenalty", "-1", 0},
      {"sv_rcon_banpenalty", "100000", 100000},
  };
  for (const auto &c : cases) {
    ConVar &var = Var(c.name);
    var.SetValue(c.set);
    EXPECT_EQ(var.GetFloat(), c.stored) << c.name << " " << c.set;
  }
}

TEST_F(EngineCatalogue, HiddenEntriesStayOutOfTheListAndTheConsole) {
  const std::string list = Run("cvarlist\n");
  for (const char *pName : {"TransmitEvents", "cl_configversion", "cl_configversion_dummy"}) {
    ASSERT_NE(g_pCVar->FindCommandBase(pName), nullptr) << pName;
    // Whole names: "cl_configversion" is the start of its dummy's name.
    EXPECT_EQ(list.find(std::string("\n") + pName + " "), std::string::npos) << pName;
  }
  Run("cl_configversion 7\n");
  EXPECT_EQ(Var("cl_configversion").GetInt(), 1);
}

TEST_F(EngineCatalogue, PasswordsAreAnnouncedHiddenAndNeverRecorded) {
  for (const char *pName : {"tv_password", "tv_relaypassword", "sv_password"}) {
    ConVar &var = Var(pName);
    var.SetValue("secret");
    EXPECT_TRUE(var.IsFlagSet(FCVAR_PROTECTED | FCVAR_NOTIFY)) << pName;
    EXPECT_TRUE(var.IsFlagSet(FCVAR_DONTRECORD)) << pName;
    EXPECT_STREQ(SV_GetAnnouncedValue(var), "***PROTECTED***") << pName;
    EXPECT_STREQ(SV_GetPublishedRuleValue(var), "1") << pName;
  }
}

TEST_F(EngineCatalogue, TagsAreStoredWithoutBlanks) {
  Run("sv_tags \" a , b \"\n");
  EXPECT_STREQ(Var("sv_tags").GetString(), "a,b");
}

TEST_F(EngineCatalogue, CheatsOffRevertsEveryCheatVariableAndNothingElse) {
  ConVar &cheats = Var("sv_cheats");
  ConVar &drawDisp = Var("r_DrawDisp");    // world rendering
  ConVar &fakeLag = Var("net_fakelag");    // network
  ConVar &dspOff = Var("dsp_off");         // sound
  ConVar &maxReplay = Var("sv_maxreplay"); // not a cheat
  cheats.SetValue(1);
  drawDisp.SetValue(0);
  fakeLag.SetValue(200);
  dspOff.SetValue(1);
  maxReplay.SetValue(5);
  cheats.SetValue(2);
  EXPECT_EQ(drawDisp.GetInt(), 0);
  EXPECT_EQ(fakeLag.GetInt(), 200);

  cheats.SetValue(0);
  EXPECT_EQ(drawDisp.GetInt(), 1);
  EXPECT_EQ(fakeLag.GetInt(), 0);
  EXPECT_EQ(dspOff.GetInt(), 0);
  EXPECT_EQ(maxReplay.GetInt(), 5);
}

TEST_F(EngineCatalogue, HeartbeatFollowsPasswordAndGroupOnlyWhileAServerRuns) {
  for (const char *pName : {"sv_password", "sv_plexogroup"}) {
    ConVar &var = Var(pName);
    QueuedCommands();
    sv.m_State = ss_loading;
    var.SetValue("x");
    EXPECT_TRUE(QueuedCommands().empty()) << pName;
    sv.m_State = ss_active;
    var.SetValue("y");
    sv.m_State = ss_dead;
    EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"heartbeat"}) << pName;
  }
}

TEST_F(EngineCatalogue, MisspeltNamesAnswerOnlyAsRegistered) {
  const struct {
    const char *name;
    bool registered;
  } cases[] = {
      {"snd_vox_seqtimetout", true},    {"snd_vox_sectimetout", true}, {"snd_vox_globaltimeout", true},
      {"snd_vox_seqtimeout", false},    {"snd_vox_sectimeout", false}, {"voice_thresold_delay", true},
      {"voice_threshold_delay", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(g_pCVar->FindVar(c.name) != nullptr, c.registered) << c.name;
}

TEST_F(EngineCatalogue, CommandsWithoutTheirSystemAreQuiet) {
  EXPECT_EQ(Run("net_plexocnx_status a b\n"), "");
  EXPECT_EQ(Run("addip 0 1.2.3.4\n"), "");
  // The older name runs the same handler and points to the current one.
  EXPECT_NE(Run("banip 0 1.2.3.4\n").find("addip"), std::string::npos);
}

// Every object of the module: one registration per name (any case), no flag
// bit outside the defined ones, and no help text that merely repeats the name.
TEST_F(EngineCatalogue, EveryRegistrationIsWellFormed) {
  const int known = FCVAR_UNLINKED | FCVAR_NOCONSOLE | FCVAR_GAMEDLL | FCVAR_CLIENTDLL | FCVAR_UNLISTED |
                    FCVAR_PROTECTED | FCVAR_SPONLY | FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_USERINFO |
                    FCVAR_PRINTABLEONLY | FCVAR_UNLOGGED | FCVAR_NEVER_AS_STRING | FCVAR_REPLICATED |
                    FCVAR_CHEAT | FCVAR_SS | FCVAR_DEMO | FCVAR_DONTRECORD | FCVAR_SS_ADDED | FCVAR_BIT19 |
                    FCVAR_BIT20 | FCVAR_BIT21 | FCVAR_NOTCONNECTED | FCVAR_BIT23 | FCVAR_BIT24 | FCVAR_BIT25 |
                    FCVAR_SERVER_CAN_EXECUTE | FCVAR_NOQUERY | FCVAR_CLIENTCMD_CAN_EXECUTE;
  std::map<std::string, int> seen;
  for (ConCommandBase *pBase : module_registrations_detail::Recorder().m_Objects) {
    std::string name = pBase->GetName();
    SCOPED_TRACE(name);
    EXPECT_EQ(pBase->GetFlags() & ~known, 0);
    const char *pHelp = pBase->GetHelpText();
    if (pHelp && *pHelp) {
      EXPECT_NE(name, pHelp);
    }
    for (char &c : name)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(++seen[name], 1);
  }
  EXPECT_GT(seen.size(), 600u);
}

TEST_F(EngineCatalogue, QuotedHelpKeepsItsExactText) {
  const struct {
    const char *name;
    const char *help;
  } cases[] = {
      {"log", "Enables logging to file, console, and udp < on | off >."},
      {"net_showmsg", "Show incoming message: <0|1|name>"},
      {"mem_test_each_frame", "Run heap check at end of every frame\n"},
      {"snd_async_stream_spew_delayed_start_filter", "Filter used to spew sounds that starts late. Use an "
                                                     "empty string \"\" to display all sounds. By default "
                                                     "only the VO are displayed."},
      {"mem_compact", ""},
      {"r_DispWalkable", ""},
  };
  for (const auto &c : cases) {
    const ConCommandBase *pBase = g_pCVar->FindCommandBase(c.name);
    ASSERT_NE(pBase, nullptr) << c.name;
    const char *pHelp = pBase->GetHelpText();
    EXPECT_STREQ(pHelp ? pHelp : "", c.help) << c.name;
  }
  ConCommand *pEditDemo = g_pCVar->FindCommand("editdemo");
  ASSERT_NE(pEditDemo, nullptr);
  EXPECT_TRUE(pEditDemo->CanAutoComplete());
}

} // namespace
