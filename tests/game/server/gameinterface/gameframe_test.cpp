// The library's entry linked into this program (the same objects as
// server.so), reached through the program's own interface list: start-up
// puts the game systems in their order, and each tick runs the systems'
// pre- and post-think hooks around the simulation.
#include "fake_engine.h"

#include "gamesystems/igamesystem.h"

#include "basis0/icommandline.h"
#include "globalvars.h"
#include "iservergamedll.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_Hooks;

class TickRecorder final : public CAutoGameSystemPerFrame {
public:
  TickRecorder() : CAutoGameSystemPerFrame("TickRecorder") {}
  void FrameUpdatePreEntityThink() override { g_Hooks.push_back("pre"); }
  void SafeRemoveIfDesired() override { g_Hooks.push_back("saferemove"); }
  void FrameUpdatePostEntityThink() override { g_Hooks.push_back("post"); }
  void PreClientUpdate() override { g_Hooks.push_back("preclient"); }
};

IServerGameDLL *Game() {
  return static_cast<IServerGameDLL *>(CreateInterface(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
}

// In a fresh process: the systems start-up adds by hand come first, in
// their order, then the library's 43 auto systems in theirs, whatever the
// order in which the linker placed their source files.
void StartUpOrderScenario() {
  CommandLine()->CreateCmdLine("game");
  FakeEngine engine;
  CGlobalVars globals;
  if (!Game()->DLLInit(FakeEngine::AppFactory, FakeEngine::AppFactory, FakeEngine::FileSystemFactory,
                       &globals))
    _exit(2);
  const std::vector<std::string> kFirst = {"CGameStringPool",          "CPhysicsHook", "CPrecacheRegister",
                                           "CPostFrameNavigationHook", "CEventLog",    "CGVTVDirector",
                                           "CSoundEmitterSystem"};
  std::vector<std::string> names;
  for (int i = 0; i < IGameSystem::SystemCount(); ++i)
    names.push_back(IGameSystem::GetSystem(i)->Name());
  if (names.size() <= kFirst.size() || !std::equal(kFirst.begin(), kFirst.end(), names.begin())) {
    for (const std::string &name : names)
      fprintf(stderr, "%s\n", name.c_str());
    _exit(3);
  }
  // The library's automatic systems, as the registry holds them: the plain
  // ones last constructed first, then the per-frame ones the same way.
  const std::vector<std::string> kAuto = {
      "CActBusyAnimData", "CCheckClient", "CPrecacheOtherList", "CTemplatesHook", "CScenePrecacheSystem",
      "CPropData", "CBreakModelsPrecached", "PostProcessSystem", "CPointTemplatePrecacher",
      "CPlayerVoiceListener", "CDataObjectAccessSystem", "CAnchorList", "CRemarkableEntityList",
      "CGlobalState", "FogSystem", "TonemapSystem", "CDecalEmitterSystem", "ColorCorrectionSystem",
      "CDirtySpatialPartitionEntityList", "CFlexSceneFileManager", "CModelPrecacheSystem",
      "CModelSoundsCacheSaver", "CWeaponList", "CCleanupDefaultRelationShips", "CDefaultResponseSystem",
      "CAI_SystemHook",
      // per frame
      "CToolFrameworkServer", "CScriptVMGameSystem", "CSoundscapeSystem", "CSoundControllerImp",
      "CRagdollLRURetirement", "CDevShotSystem", "CLagCompensationManager", "CMemoryLog", "CGlobalEventLog",
      "CGameStats", "CGameTimescale", "CEntityListSystem", "CVisibilityMonitor", "CCommentarySystem",
      "CCombatCharVisCache", "CResponseQueueManager", "CNPCEventResponseSystem"};
  // Systems of the test program itself may stand between the two runs.
  std::vector<std::string> library;
  for (size_t i = kFirst.size(); i < names.size(); ++i)
    if (std::find(kAuto.begin(), kAuto.end(), names[i]) != kAuto.end())
      library.push_back(names[i]);
  if (kAuto.size() != 43 || library != kAuto || names[kFirst.size()] != "CActBusyAnimData") {
    for (const std::string &name : names)
      fprintf(stderr, "%s\n", name.c_str());
    _exit(4);
  }
  Game()->DLLShutdown();
  _exit(0);
}

TEST(ServerEntry, StartUpAddsTheGameSystemsInTheirOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartUpOrderScenario(), ::testing::ExitedWithCode(0), "");
}

TEST(ServerEntry, EachTickRunsThePreAndPostThinkHooks) {
  CommandLine()->CreateCmdLine("game");
  FakeEngine engine;
  CGlobalVars globals;
  TickRecorder recorder;
  ASSERT_TRUE(Game()->DLLInit(FakeEngine::AppFactory, FakeEngine::AppFactory, FakeEngine::FileSystemFactory,
                              &globals));
  ASSERT_TRUE(Game()->LevelInit("boxroom", "", nullptr, nullptr, false, false));
  Game()->ServerActivate(nullptr, 0, 1);

  g_Hooks.clear();
  for (int tick = 1; tick <= 2; ++tick) {
    globals.tickcount = tick;
    globals.curtime = tick * globals.interval_per_tick;
    Game()->GameFrame(true);
    Game()->PreClientUpdate(true);
  }
  Game()->PreClientUpdate(false); // not simulating: no systems' pass
  EXPECT_EQ(g_Hooks, (std::vector<std::string>{"pre", "saferemove", "post", "preclient", "pre", "saferemove",
                                               "post", "preclient"}));

  // While restoring, ticks and activation wait for the first client.
  g_Hooks.clear();
  Game()->LevelShutdown();
  ASSERT_TRUE(Game()->LevelInit("boxroom", "", "oldlevel", "landmark", true, false));
  EXPECT_EQ(globals.eLoadType, MapLoad_Transition);
  EXPECT_TRUE(Game()->IsRestoring());
  Game()->GameFrame(true);
  Game()->ServerActivate(nullptr, 0, 1);
  EXPECT_TRUE(g_Hooks.empty());
  Game()->LevelShutdown();
  Game()->DLLShutdown();
}

} // namespace
