// The shipped server library loaded by name, driven through its exported
// interfaces as the engine drives it: start-up refuses without a required
// engine interface, starts with all of them, and then runs levels and ticks
// at times the test sets.
#include "fake_engine.h"

#include "basis0/icommandline.h"
#include "dt_send.h"
#include "globalvars.h"
#include "iservergamedll.h"

#include <filesystem>
#include <map>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ServerLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    CommandLine()->CreateCmdLine("marrowfen.x86_64");
    m_pModule = Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / "server.dll").c_str());
    ASSERT_NE(m_pModule, nullptr);
    m_Factory = Sys_GetFactory(m_pModule);
    m_pGame = static_cast<IServerGameDLL *>(m_Factory(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
    ASSERT_NE(m_pGame, nullptr);
  }
  void TearDown() override {
    if (m_bStarted)
      m_pGame->DLLShutdown();
    Sys_UnloadModule(m_pModule);
    CommandLine()->CreateCmdLine("");
  }

  bool Start() {
    m_bStarted = true; // a refused start is shut down too, so nothing stays registered
    return m_pGame->DLLInit(FakeEngine::AppFactory, FakeEngine::AppFactory, FakeEngine::FileSystemFactory,
                            &m_Globals);
  }

  FakeEngine m_Engine;
  CGlobalVars m_Globals;
  CSysModule *m_pModule = nullptr;
  CreateInterfaceFn m_Factory = nullptr;
  IServerGameDLL *m_pGame = nullptr;
  bool m_bStarted = false;
};

TEST_F(ServerLibrary, StartsWithEveryRequiredInterface) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_Engine.m_GameEvents.m_Loaded,
            (std::vector<std::string>{"resource/gameevents.res", "resource/ModEvents.res"}));
  // The library's variables and commands are registered with the game flag.
  for (const char *pName : {"sv_autosave", "motdfile", "mp_forcecamera", "server_game_time", "dump_globals"}) {
    SCOPED_TRACE(pName);
    ConCommandBase *pBase = m_Engine.m_pCvar->FindCommandBase(pName);
    ASSERT_NE(pBase, nullptr);
    EXPECT_TRUE(pBase->GetFlags() & FCVAR_GAMEDLL);
  }
  EXPECT_TRUE(m_pGame->GameInit());
  EXPECT_STREQ(m_pGame->GetGameDescription(), "Marrowfen");
}

TEST_F(ServerLibrary, DeclaresItsConsoleVocabularyWithDefaultsFlagsAndHelp) {
  ASSERT_TRUE(Start());
  const struct {
    const char *pName;
    const char *pDefault; // null for a command
    int flags;            // as declared, before the library adds its own flag
    const char *pHelp;
  } items[] = {
      {"ai_lead_time", "0.0", 0, ""},
      {"ai_debug_enemies", "0", 0, ""},
      {"npc_create_equipment", "", 0, ""},
      {"ai_shot_bias_min", "-1.0", FCVAR_REPLICATED, ""},
      {"scene_showfaceto", "0", FCVAR_ARCHIVE, "When playing back, show the directions of faceto events."},
      {"sv_benchmark_numticks", "3300", 0, "If > 0, then it only runs the benchmark for this # of ticks."},
      {"sv_disable_querycache", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
       "debug - disable trace query cache"},
      {"sv_alltalk", "0", FCVAR_NOTIFY | FCVAR_BIT19, "Players can hear all other players, no team restrictions"},
      {"npc_squads", nullptr, FCVAR_CHEAT, "Obsolete.  Replaced by npc_combat"},
      {"npc_thinknow", nullptr, 0, "Trigger NPC to think"},
      {"dumpentityfactories", nullptr, FCVAR_GAMEDLL, "Lists all entity factory names."},
      {"dump_entity_sizes", nullptr, 0, "Print sizeof(entclass)"},
      {"pw_link_edit", nullptr, FCVAR_CHEAT, ""},
  };
  for (const auto &item : items) {
    SCOPED_TRACE(item.pName);
    ConCommandBase *pBase = m_Engine.m_pCvar->FindCommandBase(item.pName);
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->GetFlags(), item.flags | FCVAR_GAMEDLL);
    EXPECT_STREQ(pBase->GetHelpText(), item.pHelp);
    if (!item.pDefault) {
      EXPECT_TRUE(pBase->IsCommand());
      continue;
    }
    ASSERT_FALSE(pBase->IsCommand());
    ConVar *pVar = static_cast<ConVar *>(pBase);
    EXPECT_STREQ(pVar->GetDefault(), item.pDefault);
    EXPECT_STREQ(pVar->GetString(), item.pDefault);
    // The default text comes back exactly after a change.
    pVar->SetValue("7");
    pVar->Revert();
    EXPECT_STREQ(pVar->GetString(), item.pDefault);
  }
}

TEST_F(ServerLibrary, RegistersItsWholeVocabularyOnce) {
  ASSERT_TRUE(Start());
  const CVarDLLIdentifier_t library = m_Engine.m_pCvar->FindCommandBase("sk_crow_health")->GetDLLIdentifier();
  // Per kind: the items and how many carry each declared flag bit. The
  // library's "developer" (flag 0x80000) links to the engine's variable
  // and so is not listed on its own.
  struct Tally {
    int nItems = 0;
    std::map<int, int> byBit;
  } vars, commands;
  for (int i = 0; i < m_Engine.m_pCvar->GetCommandBaseCount(); ++i) {
    ConCommandBase *pBase = m_Engine.m_pCvar->GetCommandBase(i);
    if (pBase->GetDLLIdentifier() != library)
      continue;
    Tally &tally = pBase->IsCommand() ? commands : vars;
    ++tally.nItems;
    for (int bit : {FCVAR_NOCONSOLE, FCVAR_UNLISTED, FCVAR_SPONLY, FCVAR_ARCHIVE, FCVAR_NOTIFY, FCVAR_REPLICATED,
                    FCVAR_CHEAT, FCVAR_DONTRECORD, FCVAR_BIT19})
      if (pBase->IsBitSet(bit))
        ++tally.byBit[bit];
  }
  EXPECT_EQ(vars.nItems + 1, 497);
  EXPECT_EQ(commands.nItems, 315);
  EXPECT_EQ(vars.byBit, (std::map<int, int>{{FCVAR_NOCONSOLE, 43},
                                            {FCVAR_SPONLY, 1},
                                            {FCVAR_ARCHIVE, 35},
                                            {FCVAR_NOTIFY, 42},
                                            {FCVAR_REPLICATED, 160},
                                            {FCVAR_CHEAT, 108},
                                            {FCVAR_BIT19, 5 - 1}}));
  EXPECT_EQ(commands.byBit, (std::map<int, int>{
                                {FCVAR_UNLISTED, 1}, {FCVAR_SPONLY, 1}, {FCVAR_CHEAT, 234}, {FCVAR_DONTRECORD, 1}}));
}

TEST_F(ServerLibrary, KeepsDefaultTextsVerbatim) {
  ASSERT_TRUE(Start());
  const struct {
    const char *pName, *pDefault;
  } kDefaults[] = {
      {"voice_player_speaking_delay_threshold", "0.5f"},
      {"flex_expression", "-"},
      {"rr_thenany_score_slop", "0.0"},
      {"func_break_reduction_factor", ".5"},
      {"nav_selected_set_color", "255 255 200 96"},
      {"rr_debugrule", ""},
  };
  for (const auto &item : kDefaults) {
    SCOPED_TRACE(item.pName);
    ConVar *pVar = m_Engine.m_pCvar->FindVar(item.pName);
    ASSERT_NE(pVar, nullptr);
    EXPECT_STREQ(pVar->GetDefault(), item.pDefault);
    pVar->SetValue("7");
    pVar->Revert();
    EXPECT_STREQ(pVar->GetString(), item.pDefault);
  }
  EXPECT_FLOAT_EQ(m_Engine.m_pCvar->FindVar("voice_player_speaking_delay_threshold")->GetFloat(), 0.5f);
}

class ServerLibraryWithout : public ServerLibrary, public ::testing::WithParamInterface<const char *> {};

TEST_P(ServerLibraryWithout, RefusesToStart) {
  m_Engine.m_Withheld.insert(GetParam());
  EXPECT_FALSE(Start());
}

INSTANTIATE_TEST_SUITE_P(
    RequiredInterfaces, ServerLibraryWithout,
    ::testing::Values("VEngineCvar007", "VEngineServer022", "VoiceServer002", "VEngineServerStringTable001",
                      "StaticPropMgrServer002", "VEngineRandom001", "IEngineSoundServer003", "SpatialPartition001",
                      "VModelInfoServer002", "EngineTraceServer004", "FileLoggingListener001", "VFileSystem017",
                      "GAMEEVENTSMANAGER002", "VAssetCache003", "VSoundEmitter003", "ServerUploadGameStats001",
                      "MDLCache004", "ISERVERPLUGINHELPERS001", "SceneCacheKit002", "BlackBoxVersion001",
                      "XboxSystemInterface002", "VEngineMGui001"));

TEST_F(ServerLibrary, OptionalInterfacesMayBeMissing) {
  for (const char *pName :
       {"ScriptVMManager009", "VSERVERENGINETOOLS001", "VENGINE_MENUSHELLFUNCS_VERSION005", "VDebugOverlay004"})
    m_Engine.m_Withheld.insert(pName);
  EXPECT_TRUE(Start());
}

TEST_F(ServerLibrary, RefusedSoundEmitterOrMissingCheatsStopsTheStart) {
  m_Engine.m_SoundEmitter.m_bConnects = false;
  EXPECT_FALSE(Start());
  m_pGame->DLLShutdown();
  m_Engine.m_SoundEmitter.m_bConnects = true;
  m_Engine.m_pCvar->UnregisterConCommand(&m_Engine.m_Cheats);
  EXPECT_FALSE(Start());
  m_Engine.m_pCvar->RegisterConCommand(&m_Engine.m_Cheats);
}

TEST_F(ServerLibrary, TickIntervalFromTheCommandLine) {
  const struct {
    const char *m_pCommandLine;
    float m_flInterval;
  } kCases[] = {
      {"game", 1.0f / 60},
      {"game -tickrate 10", 1.0f / 60},
      {"game -tickrate 11", 1.0f / 11},
      {"game -tickrate 100", 1.0f / 100},
      {"game -tickrate nonsense", 1.0f / 60},
  };
  for (const auto &c : kCases) {
    CommandLine()->CreateCmdLine(c.m_pCommandLine);
    EXPECT_FLOAT_EQ(m_pGame->GetTickInterval(), c.m_flInterval) << c.m_pCommandLine;
  }
}

TEST_F(ServerLibrary, NetworkStringTablesInTheirOrder) {
  ASSERT_TRUE(Start());
  m_pGame->CreateNetworkStringTables();
  const struct {
    const char *m_pName;
    int m_nMax;
    bool m_bDictionary;
    const char *m_pFirst;
  } kTables[] = {
      {"ExtraParticleFilesTable", 1024, true, nullptr}, {"ParticleEffectNames", 1024, true, "error"},
      {"EffectDispatch", 1024, false, "error"},          {"MguiScreen", 256, false, nullptr},
      {"Materials", 1024, true, "debug/debugempty"},     {"InfoPanel", 128, false, nullptr},
      {"Scenes", 8192, true, nullptr},                   {"Movies", 16, true, nullptr},
  };
  const auto &tables = m_Engine.m_StringTables.m_Tables;
  ASSERT_EQ(tables.size(), std::size(kTables));
  for (size_t i = 0; i < tables.size(); ++i) {
    SCOPED_TRACE(kTables[i].m_pName);
    EXPECT_EQ(tables[i]->m_Name, kTables[i].m_pName);
    EXPECT_EQ(tables[i]->m_nMax, kTables[i].m_nMax);
    EXPECT_EQ(tables[i]->m_bDictionary, kTables[i].m_bDictionary);
    EXPECT_EQ(tables[i]->m_Strings,
              kTables[i].m_pFirst ? std::vector<std::string>{kTables[i].m_pFirst} : std::vector<std::string>{});
  }
}

TEST_F(ServerLibrary, LevelAndTicksAtInjectedTimes) {
  ScratchFolder game;
  game.Write("motd.txt", "Welcome to the fen.");
  game.Write("host.txt", std::string(2047, 'h')); // one byte too many
  LoadTestFileSystem()->AddSearchPath(game.Path().c_str(), "GAME");
  ASSERT_TRUE(Start());
  m_pGame->CreateNetworkStringTables();
  ASSERT_TRUE(m_pGame->GameInit());
  ASSERT_TRUE(m_pGame->LevelInit("boxroom", "", nullptr, nullptr, false, false));
  EXPECT_EQ(m_Globals.eLoadType, MapLoad_NewGame);
  const FakeStringTable *pInfo = static_cast<FakeStringTable *>(m_Engine.m_StringTables.FindTable("InfoPanel"));
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_Strings, std::vector<std::string>{"motd"});
  EXPECT_EQ(pInfo->m_UserData, std::vector<std::string>{std::string("Welcome to the fen.", 20)});

  m_pGame->ServerActivate(nullptr, 0, 1);
  for (int tick = 0; tick < 3; ++tick) {
    m_Globals.tickcount = tick;
    m_Globals.curtime = tick * m_Globals.interval_per_tick;
    m_Globals.frametime = m_Globals.interval_per_tick;
    m_pGame->GameFrame(true);
    m_pGame->PreClientUpdate(true);
    m_pGame->Think(tick == 2);
    EXPECT_FLOAT_EQ(m_Globals.frametime, m_Globals.interval_per_tick) << "the frame time is put back";
  }
  m_pGame->LevelShutdown();
  m_pGame->GameShutdown();
  LoadTestFileSystem()->RemoveSearchPaths("GAME");
}

TEST_F(ServerLibrary, InfoFileNamesStayInsideTheGame) {
  ASSERT_TRUE(Start());
  ConVar *pMotd = m_Engine.m_pCvar->FindVar("motdfile");
  ASSERT_NE(pMotd, nullptr);
  for (const char *pValue : {"../secret.txt", "a..b", "C:motd.txt", "/etc/passwd", "\\share", ""}) {
    pMotd->SetValue(pValue);
    EXPECT_STREQ(pMotd->GetString(), "motd.txt") << pValue;
  }
  pMotd->SetValue("news/motd2.txt");
  EXPECT_STREQ(pMotd->GetString(), "news/motd2.txt");
  ConVar *pCamera = m_Engine.m_pCvar->FindVar("mp_forcecamera");
  ASSERT_NE(pCamera, nullptr);
  pCamera->SetValue(3);
  EXPECT_EQ(pCamera->GetInt(), 1);
  pCamera->SetValue(2);
  EXPECT_EQ(pCamera->GetInt(), 2);
}

TEST_F(ServerLibrary, SaveCommentCapsTheTime) {
  char comment[128];
  const struct {
    float m_flMinutes, m_flSeconds;
    const char *m_pTime;
  } kCases[] = {{0, 5, "000:05"}, {12, 75, "013:15"}, {999, 0, "999:00"}, {1000, 30, "999:59"}};
  for (const auto &c : kCases) {
    m_pGame->GetSaveComment(comment, sizeof(comment), c.m_flMinutes, c.m_flSeconds, false);
    EXPECT_STREQ(comment + 65, c.m_pTime);
  }
  m_pGame->GetSaveComment(comment, sizeof(comment), 1, 1, true);
  EXPECT_EQ(std::string(comment), std::string(64, ' '));
}

TEST_F(ServerLibrary, HandsTheEngineItsStandardSendProxies) {
  const CStandardSendProxies *pProxies = m_pGame->GetStandardSendProxies();
  ASSERT_NE(pProxies, nullptr);
  EXPECT_NE(pProxies->m_Int32ToInt32, nullptr);
}

TEST_F(ServerLibrary, SharedApplicationSystems) {
  auto *pSystems = static_cast<IServerDLLSharedAppSystems *>(m_Factory(SERVER_DLL_SHARED_APPSYSTEMS, nullptr));
  ASSERT_NE(pSystems, nullptr);
  ASSERT_EQ(pSystems->Count(), 2);
  EXPECT_STREQ(pSystems->GetDllName(0), "soundemitkit");
  EXPECT_STREQ(pSystems->GetInterfaceName(0), "VSoundEmitter003");
  EXPECT_STREQ(pSystems->GetDllName(1), "scenecachekit");
  EXPECT_STREQ(pSystems->GetInterfaceName(1), "SceneCacheKit002");
  EXPECT_EQ(pSystems->GetDllName(2), nullptr);
}

} // namespace
