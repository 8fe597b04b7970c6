#include "demo/demoaction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CBaseDemoAction *MakeNothing() { return nullptr; }
CBaseActionEditDialog *EditNothing(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }

TEST(DemoActionTypes, RegistersOnlyValidTypes) {
  const int first = 5, last = NUM_DEMO_ACTIONS - 1;
  // The module's own registrations come back afterwards.
  const DEMOACTIONEDIT_FUNC pSavedEditor = CBaseDemoAction::GetEditorFactory(last);
  CBaseDemoAction::AddFactory(first, MakeNothing);
  CBaseDemoAction::AddEditorFactory(last, EditNothing);
  EXPECT_EQ(CBaseDemoAction::GetFactory(first), &MakeNothing);
  EXPECT_EQ(CBaseDemoAction::GetEditorFactory(last), &EditNothing);
  EXPECT_EQ(CBaseDemoAction::GetEditorFactory(first), nullptr);

  testing::internal::CaptureStdout();
  CBaseDemoAction::AddFactory(-1, MakeNothing);
  CBaseDemoAction::AddFactory(NUM_DEMO_ACTIONS, MakeNothing);
  CBaseDemoAction::AddEditorFactory(NUM_DEMO_ACTIONS, EditNothing);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CBaseDemoAction::AddFactory: Bogus factory type -1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("CBaseDemoAction::AddFactory: Bogus factory type 21\n"), std::string::npos) << out;
  EXPECT_NE(out.find("CBaseDemoAction::AddEditorFactory: Bogus factory type 21\n"), std::string::npos) << out;
  EXPECT_EQ(CBaseDemoAction::GetFactory(NUM_DEMO_ACTIONS), nullptr);

  CBaseDemoAction::AddFactory(first, nullptr);
  CBaseDemoAction::AddEditorFactory(last, pSavedEditor);
}

TEST(DemoActionTypes, NamesByType) {
  EXPECT_STREQ(CBaseDemoAction::NameForType(0), "Unknown");
  EXPECT_STREQ(CBaseDemoAction::NameForType(9), "PlayCDTrackStop");
  EXPECT_STREQ(CBaseDemoAction::NameForType(20), "Zoom FOV");
  EXPECT_STREQ(CBaseDemoAction::NameForType(21), "Unknown");
}

} // namespace
