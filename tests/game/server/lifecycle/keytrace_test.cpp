// Key tracing: with "ent_debugkeys" naming the entity's class (or a class
// of its description chain), each key the descriptions take is printed,
// and each none takes is flagged.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include <string>

namespace {

using KeyTrace = ConVarTest;

TEST_F(KeyTrace, TracedClassesPrintTheirKeys) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->m_iClassname = MAKE_STRING("info_target");
  ConVar *pTrace = g_pCVar->FindVar("ent_debugkeys");
  ASSERT_NE(pTrace, nullptr);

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
  for (const auto &c : kCases) {
    pTrace->SetValue(c.pTraced);
    testing::internal::CaptureStdout();
    pEnt->KeyValue(c.pKey, "4");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected) << c.pTraced << " " << c.pKey;
  }
  pTrace->SetValue("");
}

} // namespace
