// The entity reports through the console: entities counted by class name
// (ignoring case), with the totals; the simulation list's due entries. Run
// in a fresh process: a module's commands join the console service at the
// process's first registration.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include "basis1/ccommand.h"
#include "entitylist/simthinklist.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string Run(const char *pLine) { return RunCapturedCommand(pLine); }

int ReportScenario() {
  g_pCVar = TestCvarService();
  ConVar_Register();
  EntitySlots slots;
  const char *kClasses[] = {"info_target", "light", "INFO_TARGET"};
  for (const char *pClass : kClasses)
    slots.Networked()->m_iClassname = MAKE_STRING(pClass);
  slots.ServerOnly()->m_iClassname = MAKE_STRING("light");

  const std::string report = Run("report_entities");
  for (const char *pLine : {"Class: info_target (2)\n", "Class: light (2)\n", "Total 4 entities (0 empty, 3 edicts)\n"}) {
    if (report.find(pLine) == std::string::npos) {
      fprintf(stderr, "missing \"%s\" in:\n%s", pLine, report.c_str());
      return 2;
    }
  }
  // Nothing is due, nothing touches: nothing, not even the totals.
  if (!Run("report_simthinklist").empty() || !Run("report_touchlinks light").empty())
    return 3;
  return 0;
}

TEST(EntityReports, CountByClassName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(ReportScenario()), ::testing::ExitedWithCode(0), "");
}

} // namespace
