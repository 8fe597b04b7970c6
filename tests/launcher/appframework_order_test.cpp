// Dependent systems: missing ones are added, and the group orders its
// systems so that each starts after what it depends on.
#include "appframework_test_support.h"

#include <vector>

namespace {

constexpr AppSystemInfo_t kEnd = {nullptr, nullptr};
const AppSystemInfo_t kOnA[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A}, kEnd};
const AppSystemInfo_t kOnB[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_B}, kEnd};
const AppSystemInfo_t kOnC[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_C}, kEnd};
const AppSystemInfo_t kOnD[] = {{FIXTURE_APPSYS_MODULE, FIXTURE_SYS_D}, kEnd};

struct Dependency {
  char system;
  const AppSystemInfo_t *pList;
};

struct OrderCase {
  const char *pName;
  std::vector<AppSystemInfo_t> systems; // in the order Create adds them
  std::vector<Dependency> dependencies;
  const char *pConnectOrder;
};

AppSystemInfo_t Sys(const char *pName) { return {FIXTURE_APPSYS_MODULE, pName}; }

const OrderCase kOrderCases[] = {
    {"NoDependenciesKeepOrderOfAddition",
     {Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B), Sys(FIXTURE_SYS_C)},
     {},
     "A.Connect B.Connect C.Connect"},
    // The first pass gives C, B, A; the second moves B back before C.
    {"OnlyAOnC",
     {Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B), Sys(FIXTURE_SYS_C)},
     {{'A', kOnC}},
     "B.Connect C.Connect A.Connect"},
    {"Chain",
     {Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B), Sys(FIXTURE_SYS_C)},
     {{'A', kOnB}, {'B', kOnC}},
     "C.Connect B.Connect A.Connect"},
    // D is not added by Create: the dependency loads it.
    {"MissingDependencyIsAdded",
     {Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B)},
     {{'A', kOnD}},
     "B.Connect D.Connect A.Connect"},
    // The added system's own dependencies are followed too.
    {"AddedSystemsAreWalked",
     {Sys(FIXTURE_SYS_A)},
     {{'A', kOnD}, {'D', kOnC}},
     "C.Connect D.Connect A.Connect"},
    // Already in place: nothing moves.
    {"DependencyAddedFirst", {Sys(FIXTURE_SYS_C), Sys(FIXTURE_SYS_A)}, {{'A', kOnC}}, "C.Connect A.Connect"},
};

using AppSystemGroupOrder = AppFrameworkTest;

TEST_F(AppSystemGroupOrder, SystemsStartAfterWhatTheyDependOn) {
  for (const OrderCase &c : kOrderCases) {
    SCOPED_TRACE(c.pName);
    m_pControl->Reset();
    std::vector<AppSystemInfo_t> list = c.systems;
    list.push_back({"", nullptr});
    for (const Dependency &d : c.dependencies)
      m_pControl->SetDependencies(d.system, d.pList);
    CJournalGroup group(m_pControl, list.data());
    ASSERT_EQ(group.Startup(), 1);
    std::string journal = Journal();
    EXPECT_EQ(journal.substr(0, journal.find(" G.PreInit")), std::string("G.Create ") + c.pConnectOrder);
    group.Shutdown();
  }
}

TEST_F(AppSystemGroupOrder, ShutdownRunsInTheReverseOfTheDependencyOrder) {
  static const AppSystemInfo_t kSystems[] = {
      Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B), Sys(FIXTURE_SYS_C), {"", nullptr}};
  m_pControl->SetDependencies('A', kOnC);
  CJournalGroup group(m_pControl, kSystems);
  ASSERT_EQ(group.Startup(), 1);
  // The dictionary follows the new order: every name still finds its system.
  for (const char *pName : {FIXTURE_SYS_A, FIXTURE_SYS_B, FIXTURE_SYS_C})
    EXPECT_EQ(group.FindSystem(pName), FixtureSystem(pName)) << pName;
  group.Shutdown();
  EXPECT_NE(Journal().find("G.PreShutdown A.Shutdown C.Shutdown B.Shutdown G.PostShutdown "
                           "A.Disconnect C.Disconnect B.Disconnect"),
            std::string::npos)
      << Journal();
}

TEST_F(AppSystemGroupOrder, CycleIsReportedAndOrderingEnds) {
  static const AppSystemInfo_t kSystems[] = {
      Sys(FIXTURE_SYS_A), Sys(FIXTURE_SYS_B), Sys(FIXTURE_SYS_C), {"", nullptr}};
  m_pControl->SetDependencies('A', kOnB);
  m_pControl->SetDependencies('B', kOnA);
  CJournalGroup group(m_pControl, kSystems);
  testing::internal::CaptureStderr();
  ASSERT_EQ(group.Startup(), 1);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("Encountered a circular dependency with library FixtureSysA001!\n"),
            std::string::npos);
  EXPECT_NE(warnings.find("Encountered a circular dependency with library FixtureSysB001!\n"),
            std::string::npos);
  // The two keep the order in which they were added.
  EXPECT_EQ(Journal().substr(0, Journal().find(" G.PreInit")), "G.Create A.Connect B.Connect C.Connect");
  group.Shutdown();
}

TEST_F(AppSystemGroupOrder, MissingDependencyStopsStartup) {
  static const AppSystemInfo_t kSystems[] = {Sys(FIXTURE_SYS_A), {"", nullptr}};
  static const AppSystemInfo_t kOnMissing[] = {{FIXTURE_APPSYS_MODULE, "FixtureNoSuch001"}, kEnd};
  static const AppSystemInfo_t kOnMissingModule[] = {{"fixture_no_such_module.dll", FIXTURE_SYS_B}, kEnd};
  struct {
    const AppSystemInfo_t *pList;
    const char *pWarnings;
  } cases[] = {
      {kOnMissing,
       "AppFramework : Unable to create system FixtureNoSuch001!\n"
       "Unable to load interface FixtureNoSuch001 from fixture_appsys.dll (Dependency of FixtureSysA001)\n"},
      {kOnMissingModule, "AppFramework : Unable to load module fixture_no_such_module.dll!\n"
                         "Unable to load interface FixtureSysB001 from fixture_no_such_module.dll "
                         "(Dependency of FixtureSysA001)\n"},
  };
  for (const auto &c : cases) {
    m_pControl->Reset();
    m_pControl->SetDependencies('A', c.pList);
    CJournalGroup group(m_pControl, kSystems);
    testing::internal::CaptureStderr();
    EXPECT_EQ(group.Startup(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pWarnings);
    EXPECT_EQ(group.GetCurrentStage(), CAppSystemGroup::LOADING_DEPENDENCIES);
    group.Shutdown();
    EXPECT_EQ(Journal(), "G.Create G.Destroy");
  }
}

} // namespace
