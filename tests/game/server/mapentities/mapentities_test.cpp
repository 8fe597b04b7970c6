// Map entity loading: every block becomes an entity of its class with its
// keys, the world spawns first, then the rest parents first and by class
// priority; parent names (with an attachment after a comma) link children
// to their parents; broken texts end the process with their message.
#include "mapentities/mapentities.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SpawnRecorder final : public IEntityListener {
public:
  void OnEntitySpawned(IHandleEntity *pEntity) override {
    CBaseEntity *pEnt = ToBaseEntity(pEntity);
    m_Spawned.push_back(pEnt->m_iName != NULL_STRING ? STRING(pEnt->m_iName) : pEnt->GetClassname());
  }
  std::vector<std::string> m_Spawned;
};

class MapEntities : public ::testing::Test {
protected:
  void SetUp() override {
    gEntList.AddListenerEntity(&m_Recorder);
    MapEntityRefs_Clear();
  }
  void TearDown() override {
    gEntList.RemoveListenerEntity(&m_Recorder);
    gEntList.Clear();
  }
  CBaseEntity *Find(const char *pName) { return ToBaseEntity(gEntList.FindEntityByCachedName(nullptr, pName)); }

  SpawnRecorder m_Recorder;
};

TEST_F(MapEntities, WorldFirstThenParentsThenClassPriority) {
  const char *pText = R"(
{ "classname" "info_target" "targetname" "child" "parentname" "mover" "origin" "10 0 0" }
{ "classname" "info_target" "targetname" "plain" }
{ "classname" "prop_physics" "targetname" "prop" }
{ "classname" "worldspawn" }
{ "classname" "func_wall" "targetname" "wall" }
{ "classname" "scripted_sequence" "targetname" "scene" }
{ "classname" "info_target" "targetname" "mover" "origin" "0 0 64" }
)";
  CMapLoadEntityFilter filter;
  MapEntity_ParseAllEntities(pText, &filter, false);

  const std::vector<std::string> &order = m_Recorder.m_Spawned;
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(order[0], "worldspawn");
  EXPECT_EQ(order[1], "wall");
  EXPECT_EQ(order[2], "scene");
  EXPECT_EQ(order[3], "prop");
  EXPECT_EQ(order[6], "child") << "a child spawns after every entity of a smaller depth";
  EXPECT_EQ(MapEntityRefs_Count(), 7);

  // Keys applied: the child's parent is found by name.
  CBaseEntity *pChild = Find("child");
  CBaseEntity *pMover = Find("mover");
  ASSERT_TRUE(pChild && pMover);
  EXPECT_EQ(pChild->m_iParent, pMover->m_iName);
  EXPECT_EQ(pMover->GetAbsOrigin(), Vector(0, 0, 64));
}

TEST_F(MapEntities, AttachmentParentNamesAndUnknownClasses) {
  const char *pText = R"({ "classname" "info_target" "targetname" "holder" }
{ "classname" "info_target" "targetname" "held" "parentname" "holder,hand" }
{ "classname" "no_such_class_at_all" "targetname" "ghost" }
{ "classname" "info_target" "targetname" "self" "parentname" "self" })";
  MapEntity_ParseAllEntities(pText, nullptr, true);
  CBaseEntity *pHeld = Find("held");
  ASSERT_NE(pHeld, nullptr);
  EXPECT_STREQ(STRING(pHeld->m_iParent), "holder") << "the attachment name is cut off";
  EXPECT_EQ(Find("ghost"), nullptr);
  EXPECT_EQ(m_Recorder.m_Spawned.size(), 3u);
  CBaseEntity *pSelf = Find("self");
  ASSERT_NE(pSelf, nullptr);
  EXPECT_EQ(pSelf->m_pParent.Get(), nullptr);
}

TEST_F(MapEntities, BrokenBlocksKeepWhatWasRead) {
  const struct {
    const char *pText;
    const char *pName; // the entity made, found by name; null: none by name
    size_t spawned;
  } kCases[] = {
      // A key without a value ends the block's keys; the next block still loads.
      {"{ \"classname\" \"info_target\" \"targetname\" \"a\" \"angles\" }\n"
       "{ \"classname\" \"info_target\" \"targetname\" \"b\" }",
       "b", 2},
      // The text ends inside a block: the keys before the end count.
      {"{ \"classname\" \"info_target\" \"targetname\" \"c\"", "c", 1},
      {"{ \"classname\" \"info_target\" \"targetname\"", nullptr, 1},
  };
  for (const auto &c : kCases) {
    m_Recorder.m_Spawned.clear();
    MapEntity_ParseAllEntities(c.pText, nullptr, false);
    EXPECT_EQ(m_Recorder.m_Spawned.size(), c.spawned) << c.pText;
    if (c.pName)
      EXPECT_NE(Find(c.pName), nullptr) << c.pText;
    gEntList.Clear();
  }
}

TEST_F(MapEntities, EmptyTextAndManyEntities) {
  MapEntity_ParseAllEntities("", nullptr, true);
  MapEntity_ParseAllEntities(nullptr, nullptr, true);
  EXPECT_TRUE(m_Recorder.m_Spawned.empty());

  // More blocks than engine slots: every entity is made and listed.
  std::string text;
  for (int i = 0; i < 2049; ++i)
    text += "{ \"classname\" \"info_target\" }\n";
  MapEntity_ParseAllEntities(text.c_str(), nullptr, false);
  EXPECT_EQ(m_Recorder.m_Spawned.size(), 2049u);
}

TEST(MapEntitiesFatal, BrokenTextsEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MapEntity_ParseAllEntities("\"classname\" \"x\"", nullptr, false), ::testing::ExitedWithCode(100),
              "found classname when expecting \\{");
  EXPECT_EXIT(MapEntity_ParseAllEntities("{ \"origin\" \"0 0 0\" }", nullptr, false), ::testing::ExitedWithCode(100),
              "classname missing from entity!");
}

} // namespace
