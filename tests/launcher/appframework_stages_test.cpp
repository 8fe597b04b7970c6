// A group's stages: the order of start-up and shutdown, and how a failure
// at each stage is reported and undone.
#include "appframework_test_support.h"

namespace {

const AppSystemInfo_t kSystemsAB[] = {
    {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A},
    {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_B},
    {"", nullptr},
};
const AppSystemInfo_t kSystemsABC[] = {
    {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A},
    {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_B},
    {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_C},
    {"", nullptr},
};

using AppSystemGroupStages = AppFrameworkTest;

TEST_F(AppSystemGroupStages, RunWalksEveryStageAndUndoesThemInReverse) {
  CJournalGroup group(m_pControl, kSystemsAB);
  group.m_nMain = 42;
  m_pControl->SetConnectQuery('A', FIXTURE_SYS_B);
  EXPECT_EQ(group.Run(), 42);
  EXPECT_EQ(Journal(),
            "G.Create A.Connect B.Connect G.PreInit A.Init B.Init G.PostInit G.Main "
            "G.PreShutdown B.Shutdown A.Shutdown G.PostShutdown B.Disconnect A.Disconnect G.Destroy");
  EXPECT_EQ(group.GetCurrentStage(), CAppSystemGroup::DESTRUCTION);
  // Connect got the group factory, which answered with the group's systems.
  EXPECT_EQ(m_pControl->ConnectFactory('A'), CAppSystemGroup::GetFactory());
  EXPECT_EQ(m_pControl->ConnectAnswer('A'), FixtureSystem(FIXTURE_SYS_B));
  // After shutdown the group holds nothing, and a second shutdown does nothing.
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_A), nullptr);
  group.Shutdown();
  EXPECT_EQ(Journal().find("G.Destroy"), Journal().rfind("G.Destroy"));
}

struct StageFailureCase {
  const char *pName;
  void (*arrange)(CJournalGroup &, IFixtureAppSysControl *);
  CAppSystemGroup::AppSystemGroupStage_t stage;
  const char *pJournal;
  const char *pWarning;
};

const StageFailureCase kStageFailures[] = {
    {"Create", [](CJournalGroup &g, IFixtureAppSysControl *) { g.m_bCreate = false; },
     CAppSystemGroup::CREATION,
     // The systems Create added are never connected; the modules are unloaded.
     "G.Create G.Destroy", ""},
    {"Connect", [](CJournalGroup &, IFixtureAppSysControl *c) { c->SetConnectResult('B', false); },
     CAppSystemGroup::CONNECTION,
     // A connected before B failed, so A is disconnected again.
     "G.Create A.Connect B.Connect A.Disconnect G.Destroy",
     "System (FixtureSysB001) failed during stage CONNECTION\n"},
    {"PreInit", [](CJournalGroup &g, IFixtureAppSysControl *) { g.m_bPreInit = false; },
     CAppSystemGroup::PREINITIALIZATION,
     "G.Create A.Connect B.Connect C.Connect G.PreInit C.Disconnect B.Disconnect A.Disconnect G.Destroy", ""},
    {"InitFailed", [](CJournalGroup &, IFixtureAppSysControl *c) { c->SetInitResult('C', INIT_FAILED); },
     CAppSystemGroup::INITIALIZATION,
     "G.Create A.Connect B.Connect C.Connect G.PreInit A.Init B.Init C.Init B.Shutdown A.Shutdown "
     "C.Disconnect B.Disconnect A.Disconnect G.Destroy",
     "System (FixtureSysC001) failed during stage INITIALIZATION\n"},
    {"InitRestart", [](CJournalGroup &, IFixtureAppSysControl *c) { c->SetInitResult('B', INIT_RESTART); },
     CAppSystemGroup::INITIALIZATION,
     "G.Create A.Connect B.Connect C.Connect G.PreInit A.Init B.Init A.Shutdown "
     "C.Disconnect B.Disconnect A.Disconnect G.Destroy",
     "System (FixtureSysB001) failed during stage INITIALIZATION\n"},
    {"PostInit", [](CJournalGroup &g, IFixtureAppSysControl *) { g.m_bPostInit = false; },
     CAppSystemGroup::POSTINITIALIZATION,
     "G.Create A.Connect B.Connect C.Connect G.PreInit A.Init B.Init C.Init G.PostInit G.PreShutdown "
     "C.Shutdown B.Shutdown A.Shutdown G.PostShutdown C.Disconnect B.Disconnect A.Disconnect G.Destroy",
     ""},
};

TEST_F(AppSystemGroupStages, FailureAtEachStageUndoesExactlyTheStagesReached) {
  for (const StageFailureCase &c : kStageFailures) {
    SCOPED_TRACE(c.pName);
    m_pControl->Reset();
    CJournalGroup group(m_pControl, kSystemsABC);
    c.arrange(group, m_pControl);
    testing::internal::CaptureStderr();
    EXPECT_EQ(group.Startup(), -1);
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(group.GetCurrentStage(), c.stage);
    EXPECT_EQ(warnings, c.pWarning);
    group.Shutdown();
    EXPECT_EQ(Journal(), c.pJournal);
    EXPECT_EQ(group.GetCurrentStage(), CAppSystemGroup::DESTRUCTION);
  }
}

TEST_F(AppSystemGroupStages, RunReturnsMinusOneWithoutMainWhenStartupFails) {
  CJournalGroup group(m_pControl, kSystemsABC);
  group.m_nMain = 3;
  m_pControl->SetInitResult('C', INIT_FAILED);
  testing::internal::CaptureStderr();
  EXPECT_EQ(group.Run(), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Journal().find("G.Main"), std::string::npos);
}

TEST_F(AppSystemGroupStages, GroupFactoryFollowsTheGroupBeingRun) {
  // Outside any group the factory finds nothing.
  int code = -1;
  EXPECT_EQ(AppSystemCreateInterfaceFn(FIXTURE_SYS_A, &code), nullptr);
  EXPECT_EQ(code, IFACE_FAILED);

  static const AppSystemInfo_t kOuter[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_C}, {"", nullptr}};
  static const AppSystemInfo_t kInner[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A}, {"", nullptr}};
  static const AppSystemInfo_t kNeedsC[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_C}, {nullptr, nullptr}};
  CJournalGroup outer(m_pControl, kOuter, "P");
  ASSERT_EQ(outer.Startup(), 1);
  {
    // The inner group's A depends on C, which the outer group already
    // serves: the inner group adds nothing for it, and A's Connect finds
    // the outer group's C through the inner group.
    CJournalGroup inner(m_pControl, kInner, "G", &outer);
    m_pControl->SetDependencies('A', kNeedsC);
    m_pControl->SetConnectQuery('A', FIXTURE_SYS_C);
    EXPECT_EQ(inner.Run(), 0);
    EXPECT_EQ(m_pControl->ConnectAnswer('A'), FixtureSystem(FIXTURE_SYS_C));
  }
  EXPECT_EQ(Journal(), "P.Create C.Connect P.PreInit C.Init P.PostInit G.Create A.Connect G.PreInit A.Init "
                       "G.PostInit G.Main G.PreShutdown A.Shutdown G.PostShutdown A.Disconnect G.Destroy");
  // Run hands the factory back to the parent.
  code = -1;
  EXPECT_EQ(AppSystemCreateInterfaceFn(FIXTURE_SYS_C, &code), FixtureSystem(FIXTURE_SYS_C));
  EXPECT_EQ(code, IFACE_OK);
  EXPECT_EQ(AppSystemCreateInterfaceFn(FIXTURE_SYS_A, nullptr), nullptr);
  outer.Shutdown();
}

TEST_F(AppSystemGroupStages, DestroyingAStartedGroupLeavesNoCurrentGroupBehind) {
  {
    CJournalGroup group(m_pControl, kSystemsAB);
    ASSERT_EQ(group.Startup(), 1);
    EXPECT_EQ(AppSystemCreateInterfaceFn(FIXTURE_SYS_A, nullptr), FixtureSystem(FIXTURE_SYS_A));
  }
  EXPECT_EQ(AppSystemCreateInterfaceFn(FIXTURE_SYS_A, nullptr), nullptr);
}

} // namespace
