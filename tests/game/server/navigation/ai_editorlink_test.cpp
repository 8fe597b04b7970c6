// The editor link's transport: each operation's text reaches the editor,
// and its answer becomes the result code (1 with no editor at all).
#include "navigation/ai_editorlink.h"

#include "support/stub_editor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A runtime folder of this process's own names the editor's socket, so
// parallel tests never reach each other's stub.
class EditorLink : public ::testing::Test {
protected:
  ScopedRuntimeFolder m_RuntimeFolder;
};

struct Operation {
  EditorSendResult_t (*send)();
  const char *text;
};

const Operation kOperations[] = {
    {[] { return Editor_BeginSession("boxroom", 7, false); }, "session_begin boxroom 7"},
    {[] { return Editor_CheckMapVersion("boxroom", 7, false); }, "map_check_version boxroom 7"},
    {[] { return Editor_CreateNode("info_node_air", 3, 1.5f, -2.0f, 100.0f, false); },
     "node_create info_node_air 3 1.5 -2 100"},
    {[] { return Editor_CreateNodeLink(4, 9, false); }, "nodelink_create 4 9"},
    {[] { return Editor_SetEntityKeyValue("prop_static", Vector(1, 2, 3), "angles", "0 90 0", false); },
     "entity_set_keyvalue prop_static 1.000000 2.000000 3.000000 \"angles\" \"0 90 0\""},
    {[] { return Editor_RotateEntityIncremental("func_door", Vector(0, 0, -8), QAngle(0, 45, 0), false); },
     "entity_rotate_incremental func_door 0.000000 0.000000 -8.000000 0.000000 45.000000 0.000000"},
    {[] { return Editor_DeleteNode(12, false); }, "node_delete 12"},
    {[] { return Editor_DeleteNodeLink(1, 2, false); }, "nodelink_delete 1 2"},
    {[] { return Editor_EndSession(false); }, "session_end"},
};

TEST_F(EditorLink, EveryOperationSendsItsTextAndTheAnswerIsTheResult) {
  for (const Operation &op : kOperations)
    EXPECT_EQ(op.send(), Editor_NotRunning) << op.text;

  StubEditor editor([](const std::string &command) { return command.rfind("node_delete", 0) != 0; });
  ASSERT_TRUE(editor.Start());
  std::vector<std::string> expected;
  for (const Operation &op : kOperations) {
    const bool bRejected = std::string(op.text).rfind("node_delete", 0) == 0;
    EXPECT_EQ(op.send(), bRejected ? Editor_BadCommand : Editor_OK) << op.text;
    expected.push_back(op.text);
  }
  EXPECT_EQ(editor.Commands(), expected);
}

TEST_F(EditorLink, LongTextsAreCutToTheCommandLimit) {
  StubEditor editor;
  ASSERT_TRUE(editor.Start());
  const std::string value(5000, 'v');
  EXPECT_EQ(Editor_SetEntityKeyValue("prop_static", Vector(0, 0, 0), "k", value.c_str(), false), Editor_OK);
  ASSERT_EQ(editor.Commands().size(), 1u);
  EXPECT_EQ(editor.Commands()[0].size(), 2047u);
}

} // namespace
