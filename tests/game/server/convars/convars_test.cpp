// What the console vocabulary's own handlers and change callbacks do: the
// line-of-sight marks, commentary mode, the response debug exclusions, the
// navigation editor's colours, the forced regeneration state and the walk
// speed command. Each runs in a fresh process: a module's variables join
// the console service at the process's first registration.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include "basis1/ccommand.h"
#include "convars/convars.h"
#include "strings/globalstate.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Failures of a scenario, reported on stderr by the child process.
int s_nFailures = 0;
void Check(bool bOk, const char *pWhat) {
  if (!bOk) {
    fprintf(stderr, "failed: %s\n", pWhat);
    ++s_nFailures;
  }
}

void Connect() {
  g_pCVar = TestCvarService();
  ConVar_Register();
}

ConVar &Var(const char *pName) { return *g_pCVar->FindVar(pName); }

std::string Run(const char *pLine) { return RunCapturedCommand(pLine); }

bool Has(const std::string &text, const char *pPart) { return text.find(pPart) != std::string::npos; }

int LineOfSightScenario() {
  Connect();
  EntitySlots slots;
  CTestEntity *pSolid = slots.Networked();
  pSolid->CollisionProp()->SetSolid(SOLID_BBOX);
  CTestEntity *pNotSolid = slots.Networked();
  CTestEntity *pFlaggedNotSolid = slots.ServerOnly();
  pFlaggedNotSolid->CollisionProp()->SetSolid(SOLID_BBOX);
  pFlaggedNotSolid->CollisionProp()->SetSolidFlags(FSOLID_NOT_SOLID);
  pNotSolid->m_debugOverlays = 0x1; // other bits stay as they are
  const struct {
    const char *pValue;
    bool bSolid, bNotSolid, bFlaggedNotSolid;
  } kCases[] = {
      {"1", true, false, false}, {"2", true, true, true},    {"0", false, false, false},
      {"2", true, true, true},   {"3", false, false, false},
  };
  for (const auto &c : kCases) {
    Var("ai_debug_los").SetValue(c.pValue);
    Check(bool(pSolid->m_debugOverlays & 0x80) == c.bSolid, c.pValue);
    Check(bool(pNotSolid->m_debugOverlays & 0x80) == c.bNotSolid, c.pValue);
    Check(bool(pFlaggedNotSolid->m_debugOverlays & 0x80) == c.bFlaggedNotSolid, c.pValue);
    Check(pNotSolid->m_debugOverlays & 0x1, "other overlay bits kept");
  }
  return s_nFailures;
}

int CommentaryScenario() {
  Connect();
  const struct {
    const char *pValue;
    bool bOn;
  } kSteps[] = {{"1", true}, {"2", true}, {"0", false}, {"0.5", false}, {"3", true}, {"", false}};
  for (const auto &step : kSteps) {
    Var("commentary").SetValue(step.pValue);
    Check(IsInCommentaryMode() == step.bOn, step.pValue);
  }
  return s_nFailures;
}

int ExcludedConceptsScenario() {
  Connect();
  std::string said = Run("rr_debugresponseconcept_exclude");
  Check(said.rfind("Usage:  rr_debugresponseconcept_exclude  Concept1 Concept2 Concept3...\n", 0) == 0,
        "usage");
  Check(Has(said, "\t<none>\n"), "empty list shown");

  said = Run("rr_debugresponseconcept_exclude TLK_IDLE TLK_USE");
  Check(Has(said, "\t'TLK_IDLE' is not a known concept (adding it anyway)\n"), "unknown concept added");
  Check(IsDebugConceptExcluded("TLK_IDLE") && IsDebugConceptExcluded("tlk_use"), "both excluded");
  Check(!IsDebugConceptExcluded("TLK_REMARK"), "others not");

  said = Run("rr_debugresponseconcept_exclude");
  Check(Has(said, "\tTLK_IDLE\n") && Has(said, "\tTLK_USE\n") && !Has(said, "<none>"), "list shown");
  Check(IsDebugConceptExcluded("TLK_IDLE"), "listing leaves the list alone");

  said = Run("rr_debugresponseconcept_exclude !");
  Check(said == "Exclude list emptied.\n", "emptied");
  Check(!IsDebugConceptExcluded("TLK_IDLE"), "gone");
  return s_nFailures;
}

int SelectedSetColorScenario() {
  Connect();
  Check(NavSelectedSetColor() == Color(255, 255, 200, 96), "background default");
  Check(NavSelectedSetBorderColor() == Color(100, 100, 0, 255), "border default");
  const struct {
    const char *pVar, *pValue;
    Color background, border;
  } kSteps[] = {
      {"nav_selected_set_color", "10 20 30", Color(10, 20, 30, 96), Color(100, 100, 0, 255)},
      {"nav_selected_set_color", "40", Color(40, 20, 30, 96), Color(100, 100, 0, 255)},
      {"nav_selected_set_color", "1 2 3 4", Color(1, 2, 3, 4), Color(100, 100, 0, 255)},
      {"nav_selected_set_border_color", "5 6 7 8", Color(1, 2, 3, 4), Color(5, 6, 7, 8)},
      {"nav_selected_set_border_color", "red", Color(1, 2, 3, 4), Color(5, 6, 7, 8)},
      {"nav_selected_set_border_color", "99999999999999999999 9", Color(1, 2, 3, 4), Color(255, 9, 7, 8)},
  };
  for (const auto &step : kSteps) {
    Var(step.pVar).SetValue(step.pValue);
    Check(NavSelectedSetColor() == step.background && NavSelectedSetBorderColor() == step.border,
          step.pValue);
  }
  return s_nFailures;
}

int RegenerationAndSpeedScenario() {
  Connect();
  ResetGlobalState();
  Var("sv_regeneration_force_on").SetValue(1);
  const int index = GlobalEntity_GetIndex("player_regenerates_health");
  Check(index >= 0 && GlobalEntity_GetState(index) == GLOBAL_ON, "state made, on");
  Var("sv_regeneration_force_on").SetValue(0);
  Check(GlobalEntity_GetNumGlobals() == 1 && GlobalEntity_GetState(index) == GLOBAL_OFF, "same state, off");
  ResetGlobalState();

  const struct {
    const char *pLine;
    int walkSpeed;
  } kSpeeds[] = {{"mf_playerspeed 250", 250}, {"mf_playerspeed", 0}, {"mf_playerspeed fast", 0}};
  for (const auto &c : kSpeeds) {
    Run(c.pLine);
    Check(Var("mf_walkspeed").GetInt() == c.walkSpeed, c.pLine);
  }

  // Values clamped or put right by their declarations and callbacks.
  const struct {
    const char *pVar, *pSet, *pReads;
  } kValues[] = {
      {"sv_maxunlag", "2", "1"},
      {"sv_maxunlag", "-1", "0"},
      {"tv_delay", "150", "120"},
      {"mp_chattime", "0", "1"},
      {"sv_playerperfhistorycount", "0", "1"},
      {"sv_playerperfhistorycount", "500", "128"},
      {"mp_timelimit", "-5", "0"},
      {"mp_timelimit", "25", "25"},
  };
  for (const auto &c : kValues) {
    Var(c.pVar).SetValue(c.pSet);
    Check(Var(c.pVar).GetFloat() == strtof(c.pReads, nullptr), c.pVar);
  }
  return s_nFailures;
}

using Scenario = int (*)();
class ConsoleVocabulary : public ::testing::TestWithParam<std::pair<const char *, Scenario>> {};

TEST_P(ConsoleVocabulary, HandlersAndCallbacks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(GetParam().second()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ConsoleVocabulary,
                         ::testing::Values(std::make_pair("LineOfSight", LineOfSightScenario),
                                           std::make_pair("Commentary", CommentaryScenario),
                                           std::make_pair("ExcludedConcepts", ExcludedConceptsScenario),
                                           std::make_pair("SelectedSetColor", SelectedSetColorScenario),
                                           std::make_pair("RegenerationAndSpeed",
                                                          RegenerationAndSpeedScenario)),
                         [](const auto &info) { return std::string(info.param.first); });

} // namespace
