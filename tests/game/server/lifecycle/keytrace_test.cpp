// Key tracing: with "ent_debugkeys" naming the entity's class (or a class
// of its description chain), each key the descriptions take is printed,
// and each none takes is flagged. Run in a fresh process: a module's
// variables join the console service at the process's first registration.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

int KeyTraceScenario() {
  g_pCVar = TestCvarService();
  ConVar_Register();
  ConVar *pTrace = g_pCVar->FindVar("ent_debugkeys");
  if (!pTrace)
    return 2;
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->m_iClassname = MAKE_STRING("info_target");
  const struct {
    const char *pTraced;
    const char *pKey;
    std::string expected;
  } kCases[] = {
      {"", "range", ""},
      {"INFO_TARGET", "range", "(info_target) key: range            value: 4\n"},
      {"CBaseEntity", "range", "(CBaseEntity) key: range            value: 4\n"},
      {"info_target", "nothing", "!! (info_target) key not handled: \"nothing\" \"4\"\n"},
      {"info_target", "origin", ""}, // taken by the base itself
  };
  int failures = 0;
  for (const auto &c : kCases) {
    pTrace->SetValue(c.pTraced);
    testing::internal::CaptureStdout();
    pEnt->KeyValue(c.pKey, "4");
    const std::string said = testing::internal::GetCapturedStdout();
    if (said != c.expected) {
      fprintf(stderr, "[%s %s] said \"%s\"\n", c.pTraced, c.pKey, said.c_str());
      ++failures;
    }
  }
  return failures ? 3 : 0;
}

TEST(KeyTrace, TracedClassesPrintTheirKeys) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(KeyTraceScenario()), ::testing::ExitedWithCode(0), "");
}

} // namespace
