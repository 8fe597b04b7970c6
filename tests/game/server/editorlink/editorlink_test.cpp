// The level-editor link's console commands in the running game: nothing
// outside edit mode, the editing state they toggle, the editor check that
// ends the session when the editor is missing or on another map version,
// and the entity updates that push a moved entity's angles and origin to
// the editor by its loaded position.
#include "editorlink/editorlink.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "strings/gamestringpool.h"

#include "../../../basis1/convar_fixture.h"
#include "../../warning_recorder.h"
#include "../entity/entity_slots.h"
#include "../util/player_world.h"
#include "globalvars.h"
#include "support/stub_editor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EditModeEngine final : public RecordingEngine {
public:
  bool IsInEditMode() override { return m_bEditMode; }
  void ServerCommand(const char *pCommand) override { m_Commands.push_back(pCommand); }
  bool m_bEditMode = true;
  std::vector<std::string> m_Commands;
};

class EditorLinkCommands : public ConVarTest {
protected:
  void SetUp() override {
    ConVarTest::SetUp();
    ASSERT_TRUE(m_RuntimeFolder.Made());
    m_pOldEngine = engine;
    engine = &m_Engine;
    m_pOldGlobals = gpGlobals;
    m_Globals.mapname = AllocPooledString("boxroom");
    m_Globals.mapversion = 7;
    gpGlobals = &m_Globals;
    EditorLink_ResetState();
    EditorLink_ClearLoadedPositions();
  }
  void TearDown() override {
    EditorLink_ResetState();
    EditorLink_ClearLoadedPositions();
    gpGlobals = m_pOldGlobals;
    engine = m_pOldEngine;
    ConVarTest::TearDown();
  }
  static void Run(const char *pLine) { RunCapturedCommand(pLine); }

  EditModeEngine m_Engine;
  IVEngineServer *m_pOldEngine = nullptr;
  CGlobalVars m_Globals{};
  CGlobalVars *m_pOldGlobals = nullptr;
  ScopedRuntimeFolder m_RuntimeFolder;
};

TEST_F(EditorLinkCommands, EditingStateToggles) {
  const EditorLinkState &state = EditorLink_State();
  Run("pw_air_edit_nearer");
  EXPECT_EQ(state.m_flAirDistance, 300.0f) << "outside air-node mode nothing changes";
  Run("pw_air_node_edit");
  EXPECT_TRUE(state.m_bAirNodes);
  Run("pw_air_edit_further");
  Run("pw_air_edit_further");
  EXPECT_EQ(state.m_flAirDistance, 320.0f);
  for (int i = 0; i < 40; ++i)
    Run("pw_air_edit_nearer");
  EXPECT_EQ(state.m_flAirDistance, -80.0f) << "no lower bound";
  Run("pw_air_node_edit");
  EXPECT_FALSE(state.m_bAirNodes);
  Run("pw_link_edit");
  EXPECT_TRUE(state.m_bLinkEdit);
  Run("pw_link_edit");
  EXPECT_FALSE(state.m_bLinkEdit) << "twice returns to node editing";

  m_Engine.m_bEditMode = false;
  Run("pw_air_node_edit");
  Run("pw_link_edit");
  EXPECT_FALSE(state.m_bAirNodes) << "outside edit mode the commands do nothing";
  EXPECT_FALSE(state.m_bLinkEdit);
}

TEST_F(EditorLinkCommands, EditorCheckBeforeEveryNodeEdit) {
  const struct {
    int editor; // 0 none, 1 accepting, 2 rejecting
    const char *message;
    bool disconnects;
  } cases[] = {
      {0, "\nAborting map_edit\nPlotwright not running...\n\n", true},
      {2, "\nAborting map_edit\nPW/Engine map versions different...\n\n", true},
      {1, nullptr, false},
  };
  for (const auto &c : cases) {
    m_Engine.m_Commands.clear();
    m_Engine.m_Sent.clear();
    StubEditor editor([&](const std::string &) { return c.editor == 1; });
    if (c.editor)
      ASSERT_TRUE(editor.Start());
    CGameWarningRecorder log;
    for (const char *pCommand : {"pw_create", "pw_destroy"})
      Run(pCommand);
    if (c.message)
      EXPECT_NE(log.text.find(c.message), std::string::npos) << c.editor << ": " << log.text;
    else
      EXPECT_EQ(log.text.find("Aborting"), std::string::npos) << log.text;
    const std::vector<std::string> disconnects =
        c.disconnects ? std::vector<std::string>{"disconnect\n", "disconnect\n"} : std::vector<std::string>{};
    EXPECT_EQ(m_Engine.m_Commands, disconnects) << c.editor;
    // Every player sees the reason in the middle of the screen.
    EXPECT_EQ(m_Engine.m_Sent.size(), c.disconnects ? 2u : 0u) << c.editor;
    if (c.editor) {
      EXPECT_EQ(editor.Commands(),
                (std::vector<std::string>{"map_check_version boxroom 7", "map_check_version boxroom 7"}));
    }
  }

  // Outside edit mode nothing reaches the editor.
  StubEditor editor;
  ASSERT_TRUE(editor.Start());
  m_Engine.m_bEditMode = false;
  Run("pw_create");
  Run("pw_destroy");
  EXPECT_TRUE(editor.Commands().empty());
}

class CEditableEntity : public CTestEntity {
public:
  int ObjectCaps() override { return CTestEntity::ObjectCaps() | FCAP_WCEDIT_POSITION; }
};

// A named entity of the class at the origin, its loaded position recorded.
template <class T>
T *LoadedEntity(EntitySlots &slots, const char *pClassName, const char *pName, const Vector &origin) {
  T *pEntity = slots.Networked<T>();
  pEntity->m_iClassname = AllocPooledString(pClassName);
  pEntity->SetName(AllocPooledString(pName));
  pEntity->SetAbsOrigin(origin);
  RecordEntityForEditorLink(pEntity);
  return pEntity;
}

TEST_F(EditorLinkCommands, UpdatePushesAnglesThenOriginByTheLoadedPosition) {
  EntitySlots slots;
  CEditableEntity *pEntity =
      LoadedEntity<CEditableEntity>(slots, "prop_dynamic", "crate", Vector(10, 20, 30));
  pEntity->SetAbsOrigin(Vector(11, 22, 33));
  pEntity->SetAbsAngles(QAngle(0, 90, 0));

  {
    // The editor refuses the angles: the origin is not sent and the entity
    // keeps its loaded position.
    StubEditor editor(
        [](const std::string &command) { return command.find("\"angles\"") == std::string::npos; });
    ASSERT_TRUE(editor.Start());
    Run("forgel_update_entity crate");
    EXPECT_EQ(
        editor.Commands(),
        (std::vector<std::string>{"entity_set_keyvalue prop_dynamic 10.000000 20.000000 30.000000 \"angles\" "
                                  "\"0.000000 90.000000 0.000000\""}));
  }
  {
    StubEditor editor;
    ASSERT_TRUE(editor.Start());
    Run("forgel_update_entity prop_dynamic"); // by class name when no target name matches
    EXPECT_EQ(
        editor.Commands(),
        (std::vector<std::string>{"entity_set_keyvalue prop_dynamic 10.000000 20.000000 30.000000 \"angles\" "
                                  "\"0.000000 90.000000 0.000000\"",
                                  "entity_set_keyvalue prop_dynamic 10.000000 20.000000 30.000000 \"origin\" "
                                  "\"11.000000 22.000000 33.000000\""}));
  }
  Vector origin;
  QAngle angles;
  const char *pClassName = nullptr;
  ASSERT_TRUE(EditorLink_LoadedPosition(pEntity->entindex(), origin, angles, &pClassName));
  EXPECT_EQ(origin, Vector(11, 22, 33)) << "accepted: the loaded position follows";
  EXPECT_EQ(angles, QAngle(0, 90, 0));
  EXPECT_STREQ(pClassName, "prop_dynamic");
}

TEST_F(EditorLinkCommands, EntityWithoutTheCapabilityOnlyPrintsItsPosition) {
  EntitySlots slots;
  CTestEntity *pEntity = LoadedEntity<CTestEntity>(slots, "info_target", "marker", Vector(1, 2, 3));
  Vector origin;
  QAngle angles;
  EXPECT_FALSE(EditorLink_LoadedPosition(pEntity->entindex(), origin, angles, nullptr)) << "not recorded";

  StubEditor editor;
  ASSERT_TRUE(editor.Start());
  CGameWarningRecorder log;
  LoggingSystem_SetChannelSpewLevelByTag("Developer", LS_MESSAGE); // developer 1
  Run("forgel_update_entity marker");
  EXPECT_TRUE(editor.Commands().empty());
  EXPECT_NE(log.text.find(
                "info_target\n   origin 1.000000 2.000000 3.000000\n   angles 0.000000 0.000000 0.000000\n"),
            std::string::npos)
      << log.text;
}

TEST_F(EditorLinkCommands, SafeUpdateReportsWhatItDid) {
  EntitySlots slots;
  auto *pList = slots.Networked<CPW_UpdateIgnoreList>();
  pList->m_iClassname = AllocPooledString("forgel_updateignorelist");
  gEntList.UpdateName(pList, pList->m_iClassname, NULL_STRING);
  EXPECT_TRUE(pList->KeyValue("IgnoredName01", "crate"));
  EXPECT_TRUE(pList->KeyValue("IgnoredName16", "door"));
  EXPECT_TRUE(pList->KeyValue("IgnoredName02", "crate"));
  CGameWarningRecorder log;
  Run("forgel_update_safe_entities");
  EXPECT_NE(
      log.text.find("\n====================================================\nPerforming Safe Entity Update\n"
                    "Ignoring 2 specified targetnames.\nUpdated 0 entities.\n"),
      std::string::npos)
      << log.text;
}

} // namespace
