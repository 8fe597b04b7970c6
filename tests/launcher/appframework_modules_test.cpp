// A group's modules and systems: loading once, creating by name, finding.
#include "appframework_test_support.h"

namespace {

// A group that only holds modules and systems; its stages are never run.
class CPlainGroup : public CAppSystemGroup {
public:
  using CAppSystemGroup::CAppSystemGroup;
  bool Create() override { return true; }
  bool PreInit() override { return true; }
  int Main() override { return 0; }
  void PostShutdown() override {}
  void Destroy() override {}
};

void *NullFactory(const char *, int *pReturnCode) {
  if (pReturnCode)
    *pReturnCode = IFACE_FAILED;
  return nullptr;
}

// Answers every name with an object but reports failure.
void *LyingFactory(const char *, int *pReturnCode) {
  static char s_object;
  if (pReturnCode)
    *pReturnCode = IFACE_FAILED;
  return &s_object;
}

using AppSystemGroupModules = AppFrameworkTest;

TEST_F(AppSystemGroupModules, ModuleIsLoadedOncePerGroupWhateverTheCase) {
  CPlainGroup group;
  int first = group.LoadModule("fixture_appsys.dll");
  ASSERT_EQ(first, 0);
  EXPECT_EQ(group.LoadModule("Fixture_AppSys.DLL"), first);
  EXPECT_EQ(group.LoadModule("fixture_alpha.dll"), 1);
  EXPECT_EQ(group.LoadModule("FIXTURE_APPSYS.dll"), first);
  // Factories count as modules too, each once.
  EXPECT_EQ(group.LoadModule(NullFactory), 2);
  EXPECT_EQ(group.LoadModule(NullFactory), 2);
  EXPECT_EQ(group.LoadModule(m_Factory), 3);
}

TEST_F(AppSystemGroupModules, FailuresWarnAndReturnNothing) {
  CPlainGroup group;
  testing::internal::CaptureStderr();
  EXPECT_EQ(group.LoadModule("No_Such_Module.dll"), -1);
  EXPECT_EQ(group.LoadModule(static_cast<CreateInterfaceFn>(nullptr)), -1);
  EXPECT_EQ(group.AddSystem(-1, FIXTURE_SYS_A), nullptr);
  int module = group.LoadModule(FIXTURE_APPSYS_MODULE);
  EXPECT_EQ(group.AddSystem(module, "FixtureNoSuch001"), nullptr);
  EXPECT_EQ(group.AddSystem(group.LoadModule(LyingFactory), FIXTURE_SYS_A), nullptr);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("AppFramework : Unable to load module No_Such_Module.dll!\n"), std::string::npos);
  EXPECT_NE(warnings.find("AppFramework : Unable to load module (nil)!\n"), std::string::npos);
  EXPECT_NE(warnings.find("AppFramework : Unable to create system FixtureNoSuch001!\n"), std::string::npos);
  EXPECT_NE(warnings.find("AppFramework : Unable to create system FixtureSysA001!\n"), std::string::npos);
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_A), nullptr);
}

TEST_F(AppSystemGroupModules, AddSystemsStopsAtTheFirstFailure) {
  static const AppSystemInfo_t kSystems[] = {
      {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A},
      {FIXTURE_APPSYS_MODULE, "FixtureNoSuch001"},
      {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_B},
      {"", nullptr},
  };
  CPlainGroup group;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(group.AddSystems(kSystems));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "AppFramework : Unable to create system FixtureNoSuch001!\n"
            "Unable to load interface FixtureNoSuch001 from fixture_appsys.dll, requested from EXE.\n");
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_A), FixtureSystem(FIXTURE_SYS_A));
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_B), nullptr);
}

TEST_F(AppSystemGroupModules, SecondSystemOfOneNameReturnsTheFirst) {
  static const AppSystemInfo_t kSystems[] = {
      {FIXTURE_APPSYS_MODULE, FIXTURE_SYS_A},
      {"fixture_alpha.dll", FIXTURE_SYS_A},
      {"", nullptr},
  };
  CPlainGroup group;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(group.AddSystems(kSystems));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "AppFramework : Attempted to add two systems with the same interface name FixtureSysA001!\n");
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_A), FixtureSystem(FIXTURE_SYS_A));
  // The second module was still loaded, as the group's second module.
  EXPECT_EQ(group.LoadModule("fixture_alpha.dll"), 1);
}

TEST_F(AppSystemGroupModules, FindSystemAsksNamesThenSystemsThenTheParent) {
  CPlainGroup parent;
  ASSERT_NE(parent.AddSystem(parent.LoadModule(FIXTURE_APPSYS_MODULE), FIXTURE_SYS_C), nullptr);
  CPlainGroup group(&parent);
  int module = group.LoadModule(FIXTURE_APPSYS_MODULE);
  ASSERT_NE(group.AddSystem(module, FIXTURE_SYS_D), nullptr);
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_D), FixtureSystem(FIXTURE_SYS_D));
  // Not a registered name, but D's QueryInterface answers it.
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_D_EXTRA), FixtureSystem(FIXTURE_SYS_D));
  EXPECT_EQ(group.FindSystem(FIXTURE_SYS_C), FixtureSystem(FIXTURE_SYS_C));
  EXPECT_EQ(parent.FindSystem(FIXTURE_SYS_D), nullptr);
  // Names are compared with their case.
  EXPECT_EQ(group.FindSystem("fixturesysd001"), nullptr);
  EXPECT_EQ(group.FindSystem("FixtureNoSuch001"), nullptr);
}

} // namespace
