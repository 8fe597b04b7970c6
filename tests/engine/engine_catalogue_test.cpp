// The engine's catalogues of registrations: bounds at their edges, hidden
// and protected variables, the callbacks that rewrite or revert values, the
// commands that only set variables, the demo-action types and the shape of
// the whole list.
#include "engine/console/cbuf_test_util.h"
#include "client/cl_cvarcallbacks.h"
#include "client/cl_rcon.h"
#include "engine/console/console_fixture.h"
#include "demo/demoaction_types.h"
#include "render/imodelloader.h"
#include "host/registrystore.h"
#include "render/render_cvarcallbacks.h"
#include "server/server.h"
#include "server/sv_rules.h"
#include "audio/soundgain.h"

#include <memory>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

class EngineCatalogue : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    // The cases run as in a single-player game, where cheats are allowed.
    GetBaseLocalClient().m_nMaxClients = 1;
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
      {"cl_resend", "1", 1.5f},
      {"cl_resend", "30", 20},
      {"cl_resend_timeout", "30000", 20000},
      {"mat_monitorgamma", "1.0", 1.6f},
      {"mat_monitorgamma", "3.0", 2.6f},
      {"mat_monitorgamma_tv_exp", "0", 1},
      {"mat_monitorgamma_tv_exp", "5", 4},
      {"r_lightcache_numambientsamples", "0", 1},
      {"r_lightcache_numambientsamples", "500", 162},
      {"r_rootlod", "9", 7}, // single-player: the cheat range does not apply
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
      {"voice_threshold_delay", false},     {"mprof_dump_spikes_hiearchy", true},
      {"mprof_dump_spikes_hierarchy", false}, {"r_occludeemaxarea", true}, {"mat_glidnarb", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(g_pCVar->FindVar(c.name) != nullptr, c.registered) << c.name;
}

TEST_F(EngineCatalogue, CommandsWithoutTheirSystemAreQuiet) {
  EXPECT_EQ(Run("net_plexocnx_status a b\n"), "");
  EXPECT_EQ(Run("addip 0 1.2.3.4\n"), "");
  // The older name runs the same handler and points to the current one.
  EXPECT_NE(Run("banip 0 1.2.3.4\n").find("addip"), std::string::npos);
  for (const char *pLine : {"startupmenu\n", "mprof_remote_start\n", "mprof_remote_stop\n",
                            "audit_save_in_memory a b\n", "+showbudget\n", "mprof_child\n"}) {
    EXPECT_EQ(Run(pLine), "") << pLine;
    EXPECT_TRUE(QueuedCommands().empty()) << pLine;
  }
}

// Every object of the module: one registration per name (any case; two
// renderer settings are registered by two areas each), no flag bit outside
// the defined ones, and no help text that merely repeats the name.
TEST_F(EngineCatalogue, EveryRegistrationIsWellFormed) {
  const int known = FCVAR_UNLINKED | FCVAR_NOCONSOLE | FCVAR_GAMEDLL | FCVAR_CLIENTDLL | FCVAR_UNLISTED |
                    FCVAR_PROTECTED | FCVAR_SPONLY | FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_USERINFO |
                    FCVAR_PRINTABLEONLY | FCVAR_UNLOGGED | FCVAR_NEVER_AS_STRING | FCVAR_REPLICATED |
                    FCVAR_CHEAT | FCVAR_SS | FCVAR_DEMO | FCVAR_DONTRECORD | FCVAR_SS_ADDED | FCVAR_BIT19 |
                    FCVAR_BIT20 | FCVAR_BIT21 | FCVAR_NOTCONNECTED | FCVAR_BIT23 | FCVAR_BIT24 | FCVAR_BIT25 |
                    FCVAR_SERVER_CAN_EXECUTE | FCVAR_NOQUERY | FCVAR_CLIENTCMD_CAN_EXECUTE;
  const std::map<std::string, int> registeredTwice = {{"r_flashlightrendermodels", 2}, {"r_drawlightcache", 2}};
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
    const auto twice = registeredTwice.find(name);
    EXPECT_LE(++seen[name], twice == registeredTwice.end() ? 1 : twice->second);
  }
  for (const auto &[name, count] : registeredTwice) {
    EXPECT_EQ(seen[name], count) << name;
    // Both objects answer as one variable with the shared default.
    ConVar *pVar = g_pCVar->FindVar(name.c_str());
    ASSERT_NE(pVar, nullptr) << name;
    pVar->SetValue(5);
    for (ConCommandBase *pBase : module_registrations_detail::Recorder().m_Objects) {
      if (name == pBase->GetName()) {
        EXPECT_EQ(static_cast<ConVar *>(pBase)->GetInt(), 5) << name;
        EXPECT_STREQ(static_cast<ConVar *>(pBase)->GetDefault(), pVar->GetDefault()) << name;
      }
    }
    pVar->Revert();
  }
  EXPECT_GT(seen.size(), 1100u);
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
      {"rcon_address", "Address of remote server if sending unconnected rcon commands (format x.x.x.x:p) "},
      {"r_drawlightcache", "0: off\n1: draw light cache entries\n2: draw rays\n"},
  };
  for (const auto &c : cases) {
    const ConCommandBase *pBase = g_pCVar->FindCommandBase(c.name);
    ASSERT_NE(pBase, nullptr) << c.name;
    const char *pHelp = pBase->GetHelpText();
    EXPECT_STREQ(pHelp ? pHelp : "", c.help) << c.name;
  }
  for (const char *pName : {"editdemo", "playdemo", "timedemo_mprofrecord"}) {
    ConCommand *pCommand = g_pCVar->FindCommand(pName);
    ASSERT_NE(pCommand, nullptr) << pName;
    EXPECT_TRUE(pCommand->CanAutoComplete()) << pName;
  }
}

TEST_F(EngineCatalogue, DemoActionKindsHaveFactoriesAndEditors) {
  const std::set<int> withAction = {1, 2, 3, 4, 6, 8, 9, 10, 18, 19, 20};
  for (int type = 0; type < NUM_DEMO_ACTIONS; ++type) {
    SCOPED_TRACE(type);
    DEMOACTIONFACTORY_FUNC pFactory = CBaseDemoAction::GetFactory(type);
    ASSERT_EQ(pFactory != nullptr, withAction.count(type) == 1);
    const bool hasEditor = CBaseDemoAction::GetEditorFactory(type) != nullptr;
    EXPECT_EQ(hasEditor, pFactory && type != DEMO_ACTION_PLAYCDTRACK_STOP);
    if (pFactory) {
      std::unique_ptr<CBaseDemoAction> pAction(pFactory());
      ASSERT_NE(pAction, nullptr);
      EXPECT_EQ(pAction->GetType(), type);
    }
  }
}

// Commands that only set variables, run in sequence from the defaults.
TEST_F(EngineCatalogue, PanelCommandsSetTheirVariables) {
  const struct {
    const char *commands;
    const char *name;
    int expected;
  } cases[] = {
      {"+mat_texture_list\n", "mat_texture_list", 1},
      {"+mat_texture_list\n-mat_texture_list\n", "mat_texture_list", 0},
      {"+mgui_drawtree\n", "mgui_drawtree", 1},
      {"+mgui_drawtree\n-mgui_drawtree\n", "mgui_drawtree", 0},
      {"+showbudget_texture_global\n", "texture_budget_panel_global", 1},
      {"+showbudget_texture_global\n-showbudget_texture_global\n", "texture_budget_panel_global", 1},
      {"+showbudget_texture_global\n-showbudget_texture\n", "texture_budget_panel_global", 1},
      {"+showbudget_texture_global\n-showbudget_texture\n", "showbudget_texture", 0},
      {"+showbudget_texture_global\n+showbudget_texture\n", "texture_budget_panel_global", 0},
      {"+showbudget_texture\n", "showbudget_texture", 1},
      {"budget_panel_x 40\n", "budget_panel_x", 40},
  };
  for (const auto &c : cases) {
    Run(c.commands);
    EXPECT_EQ(Var(c.name).GetInt(), c.expected) << c.commands << c.name;
    for (const char *pName : {"mat_texture_list", "mgui_drawtree", "texture_budget_panel_global",
                              "showbudget_texture", "budget_panel_x"})
      Var(pName).Revert();
  }
}

TEST_F(EngineCatalogue, CallbacksThatOnlyReport) {
  EXPECT_EQ(Run("colorcorrectionui\n"), "colorcorrectionui is only available when running with -tools!\n");
  EXPECT_NE(Run("save_in_memory 1\n").find("save_in_memory is compatible with only the Xbox 360!\n"),
            std::string::npos);
  EXPECT_NE(Run("mprof_scope Frame\n").find("MProf setting scope to Frame\n"), std::string::npos);
  Var("save_in_memory");
  Var("mprof_scope");
}

TEST_F(EngineCatalogue, ReferenceLevelSetsTheReferenceAmplitude) {
  ConVar &refdb = Var("snd_refdb");
  EXPECT_FLOAT_EQ(SND_GetReferenceAmplitude(), 1000.0f);
  refdb.SetValue(40);
  EXPECT_FLOAT_EQ(SND_GetReferenceAmplitude(), 100.0f);
  refdb.SetValue(60);
  EXPECT_FLOAT_EQ(SND_GetReferenceAmplitude(), 1000.0f);
}

TEST_F(EngineCatalogue, RemoteConsoleAddressTakesTheDefaultPortAndKeepsTheLastGoodOne) {
  ConVar &address = Var("rcon_address");
  address.SetValue("10.1.2.3");
  EXPECT_STREQ(RCONClient().GetAddress().ToString(), "10.1.2.3:27015");
  address.SetValue("10.1.2.4:5000");
  EXPECT_STREQ(RCONClient().GetAddress().ToString(), "10.1.2.4:5000");
  testing::internal::CaptureStdout();
  address.SetValue("0.0.0.0");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to resolve rcon address 0.0.0.0\n");
  EXPECT_STREQ(RCONClient().GetAddress().ToString(), "10.1.2.4:5000");
}

TEST_F(EngineCatalogue, NameIsRememberedUnlessDefaultOrPlaceholder) {
  ScratchFolder dir;
  setenv("QUARN_REGISTRY_FILE", (dir / "registry.txt").c_str(), 1);
  ConVar &name = Var("name");
  const auto remembered = [] {
    char text[64] = "";
    RegistryStore()->GetString("Software\\Morvane\\Plexo", "LastGameNameUsed", text, sizeof(text));
    return std::string(text);
  };
  name.SetValue("Ada");
  EXPECT_EQ(remembered(), "Ada");
  name.SetValue("player");
  name.Revert();
  EXPECT_EQ(remembered(), "Ada");
  unsetenv("QUARN_REGISTRY_FILE");
}

class CCountingModelLoader : public IModelLoader {
public:
  void Studio_ReloadModels(bool) override { ++m_nReloads; }
  model_t *GetModelForName(const char *, REFERENCETYPE) override { return nullptr; }
  const char *GetName(const model_t *) override { return ""; }
  int m_nReloads = 0;
};

TEST_F(EngineCatalogue, LevelOfDetailObeysTheCheatRangeInMultiplayer) {
  CCountingModelLoader loader;
  IModelLoader *pSaved = g_pModelLoader;
  g_pModelLoader = &loader;
  GetBaseLocalClient().m_nMaxClients = 4;
  ConVar &rootLod = Var("r_rootlod");
  ConVar &lod = Var("r_lod");

  EXPECT_NE(Run("r_rootlod 9\n").find("sv_cheats=0 prevented changing r_rootlod"), std::string::npos);
  EXPECT_EQ(rootLod.GetInt(), 2);
  EXPECT_EQ(loader.m_nReloads, 1); // once, for the value kept
  rootLod.SetValue(1);
  EXPECT_EQ(loader.m_nReloads, 2);
  lod.SetValue(5);
  EXPECT_EQ(lod.GetInt(), 2);
  lod.SetValue(-3);
  EXPECT_EQ(lod.GetInt(), -1);

  g_pModelLoader = pSaved;
}

TEST_F(EngineCatalogue, HDRLevelReloadsOnlyAMapThisProcessRuns) {
  ConVar &level = Var("mat_hdr_level");
  R_SetHDRLevelChangeAllowed(true);
  R_SetLastMapHasHDRLighting(true);
  const struct {
    server_state_t state;
    bool queued;
  } cases[] = {{ss_dead, false}, {ss_loading, false}, {ss_active, true}};
  int value = 0;
  for (const auto &c : cases) {
    sv.m_State = c.state;
    level.SetValue(value++ % 3);
    sv.m_State = ss_dead;
    const std::vector<std::string> queued = QueuedCommands();
    EXPECT_EQ(!queued.empty(), c.queued) << c.state;
    if (c.queued) {
      EXPECT_EQ(queued.front(), "save modeswitchsave") << c.state;
    }
  }
  // Without HDR lighting in the map nothing changes.
  R_SetLastMapHasHDRLighting(false);
  sv.m_State = ss_active;
  level.SetValue(1);
  sv.m_State = ss_dead;
  EXPECT_TRUE(QueuedCommands().empty());
  R_SetHDRLevelChangeAllowed(false);
}

} // namespace
