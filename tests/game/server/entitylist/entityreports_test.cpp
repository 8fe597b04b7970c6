// The entity reports through the console: entities counted by class name
// (ignoring case), with the totals; the simulation list's due entries.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include "basis1/ccommand.h"
#include "entitylist/simthinklist.h"

#include <string>

namespace {

class EntityReports : public ConVarTest {
protected:
  std::string Run(const char *pLine) {
    CCommand command;
    command.Tokenize(pLine);
    ConCommand *pCommand = g_pCVar->FindCommand(command.Arg(0));
    EXPECT_NE(pCommand, nullptr) << pLine;
    if (!pCommand)
      return {};
    testing::internal::CaptureStdout();
    pCommand->Dispatch(command);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(EntityReports, CountByClassName) {
  EntitySlots slots;
  const char *kClasses[] = {"info_target", "light", "INFO_TARGET"};
  for (const char *pClass : kClasses)
    slots.Networked()->m_iClassname = MAKE_STRING(pClass);
  slots.ServerOnly()->m_iClassname = MAKE_STRING("light");

  const std::string report = Run("report_entities");
  EXPECT_NE(report.find("Class: info_target (2)\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Class: light (2)\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Total 4 entities (0 empty, 3 edicts)\n"), std::string::npos) << report;

  // Nothing is due: nothing, not even the totals.
  EXPECT_EQ(Run("report_simthinklist"), "");
  EXPECT_EQ(Run("report_touchlinks light"), "");
}

} // namespace
