// The server tools: entities by editor id and by the tools' handles, key
// values read and written, and the editing respawns, which remove the old
// entity at the end of the frame and re-create it from the edited key
// values at the next frame's start; "ent_keyvalue" applies key values by
// editor id (run in a fresh process: a module's commands join the console
// service at the process's first registration).
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"

#include "basis1/ccommand.h"
#include "basis1/interface.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "servertools/servertools.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

IServerTools *Tools() {
  return static_cast<IServerTools *>(Sys_GetFactoryThis()(VSERVERTOOLS_INTERFACE_VERSION, nullptr));
}

class ServerTools : public ::testing::Test {
protected:
  void TearDown() override { gEntList.Clear(); }

  CBaseEntity *Spawned(const char *pClass, int nForgelID, const char *pName) {
    auto *pEntity = static_cast<CBaseEntity *>(Tools()->CreateEntity(pClass));
    pEntity->m_iForgelID = nForgelID;
    pEntity->KeyValue("targetname", pName);
    EXPECT_EQ(Tools()->SpawnEntity(pEntity), 0);
    return pEntity;
  }
  std::vector<CBaseEntity *> WithForgelID(int nForgelID) {
    std::vector<CBaseEntity *> found;
    for (void *p = Tools()->FirstEntity(); p; p = Tools()->NextEntity(p))
      if (static_cast<CBaseEntity *>(p)->m_iForgelID == nForgelID)
        found.push_back(static_cast<CBaseEntity *>(p));
    return found;
  }
};

TEST_F(ServerTools, EntitiesByEditorIdAndHandle) {
  ASSERT_NE(Tools(), nullptr);
  CBaseEntity *pFirst = Spawned("info_target", 3, "first");
  Spawned("info_target", 3, "second");
  EXPECT_EQ(Tools()->EntityByEditorId(3), pFirst) << "the first in list order";
  EXPECT_EQ(Tools()->EntityByEditorId(4), nullptr);

  EntitySlots slots;
  CBaseEntity *pNetworked = slots.Networked();
  EXPECT_EQ(Tools()->EntityFromClientEntity(pNetworked->GetRefEHandle()), pNetworked);
  const CBaseHandle stale(pNetworked->GetRefEHandle().GetEntryIndex(),
                          pNetworked->GetRefEHandle().GetSerialNumber() + 1);
  EXPECT_EQ(Tools()->EntityFromClientEntity(stale), nullptr);
  CBaseEntity *pServerOnly = slots.ServerOnly();
  ASSERT_GE(pServerOnly->GetRefEHandle().GetEntryIndex(), 2048);
  EXPECT_EQ(Tools()->EntityFromClientEntity(pServerOnly->GetRefEHandle()), nullptr)
      << "beyond the tools' handles";
  EXPECT_EQ(Tools()->EntityFromClientEntity(CBaseHandle()), nullptr);

  // Without a player: false, 0, and no-clip true.
  Vector eye;
  QAngle angles;
  EXPECT_FALSE(Tools()->PlayerEyePosition(eye, angles, CBaseHandle()));
  EXPECT_FALSE(Tools()->MovePlayerTo(eye, angles, CBaseHandle()));
  EXPECT_FALSE(Tools()->ChangePlayerFov(90, CBaseHandle()));
  EXPECT_EQ(Tools()->PlayerFov(CBaseHandle()), 0);
  EXPECT_TRUE(Tools()->PlayerIsNoclipping(CBaseHandle()));
}

TEST_F(ServerTools, KeyValuesReadAndWritten) {
  CBaseEntity *pEntity = Spawned("info_target", 1, "door");
  char text[64];
  ASSERT_TRUE(Tools()->ReadKeyValue(pEntity, "targetname", text, sizeof(text)));
  EXPECT_STREQ(text, "door");
  EXPECT_TRUE(Tools()->WriteKeyValueVector(pEntity, "origin", Vector(1, 2, 3)));
  EXPECT_EQ(pEntity->GetAbsOrigin(), Vector(1, 2, 3));
  EXPECT_TRUE(Tools()->WriteKeyValueText(pEntity, "targetname", "gate"));
  EXPECT_STREQ(STRING(pEntity->m_iName), "gate");
  EXPECT_FALSE(Tools()->WriteKeyValueFloat(pEntity, "no_such_key", 1.0f));
  EXPECT_FALSE(Tools()->ReadKeyValue(nullptr, "targetname", text, sizeof(text)));

  EXPECT_TRUE(Tools()->RemoveEntityByEditorId(1));
  EXPECT_TRUE(pEntity->IsEFlagSet(EFL_KILLME)) << "removed at the end of the frame";
  gEntList.CleanupDeleteList();
  EXPECT_FALSE(Tools()->RemoveEntityByEditorId(1));
}

TEST_F(ServerTools, RespawnsRecreateEntitiesFromEditedKeyValues) {
  CBaseEntity *pOld = Spawned("info_target", 5, "old");
  pOld->AddFlag(0x1000000); // the mark node editing leaves
  Spawned("info_target", 6, "untouched");

  const CastworkRespawnInfo_t infos[] = {
      {5, "\"classname\" \"info_target\" \"targetname\" \"edited\" \"origin\" \"1 2 3\""},
      {5, "\"classname\" \"info_target\" \"targetname\" \"copy\""},
      {7, "\"targetname\" \"no class\""},
      {8, "\"classname\" \"no_such_class\""},
  };
  EXPECT_TRUE(Tools()->QueueCastworkRespawns(infos, 4));
  EXPECT_EQ(CastworkRespawnCount(), 4);
  EXPECT_TRUE(pOld->IsEFlagSet(EFL_KILLME)) << "the old entity goes once, at the end of the frame";

  // The next frame: the delete list, then the respawns.
  gEntList.CleanupDeleteList();
  HandleCastworkEntitySpawnRecords();
  EXPECT_EQ(CastworkRespawnCount(), 0);

  const std::vector<CBaseEntity *> recreated = WithForgelID(5);
  ASSERT_EQ(recreated.size(), 2u);
  EXPECT_STREQ(STRING(recreated[0]->m_iName), "edited");
  EXPECT_EQ(recreated[0]->GetAbsOrigin(), Vector(1, 2, 3));
  EXPECT_EQ(recreated[0]->GetFlags() & 0x1000000, 0x1000000) << "the old flag word comes back";
  EXPECT_STREQ(STRING(recreated[1]->m_iName), "copy");
  EXPECT_EQ(WithForgelID(6).size(), 1u);
  EXPECT_TRUE(WithForgelID(7).empty()) << "a text without a class name is dropped";
  EXPECT_TRUE(WithForgelID(8).empty());

  HandleCastworkEntitySpawnRecords(); // nothing queued: nothing happens
  EXPECT_EQ(WithForgelID(5).size(), 2u);
}

int KeyValueCommandScenario() {
  g_pCVar = TestCvarService();
  ConVar_Register();
  EntitySlots slots;
  CTestEntity *pEntity = slots.Networked();
  pEntity->m_iForgelID = 12;
  const char *kFormat =
      "Format: ent_keyvalue <entity id> \"key1\"=\"value1\" \"key2\" \"value2\" ... \"keyN\" \"valueN\"\n";
  const struct {
    const char *pLine;
    std::string said;
  } kCases[] = {
      {"ent_keyvalue 12 targetname", kFormat},
      {"ent_keyvalue 12 targetname a b", kFormat},
      {"ent_keyvalue", kFormat},
      {"ent_keyvalue 13 targetname a", "Entity ID 13 not found.\n"},
      {"ent_keyvalue 12 targetname lamp renderamt 7", ""},
  };
  int failures = 0;
  for (const auto &c : kCases) {
    const std::string said = RunCapturedCommand(c.pLine);
    if (said != c.said) {
      fprintf(stderr, "[%s] said \"%s\"\n", c.pLine, said.c_str());
      ++failures;
    }
  }
  if (strcmp(STRING(pEntity->m_iName), "lamp") || pEntity->m_clrRender.a != 7)
    ++failures;
  return failures;
}

TEST(ServerToolsCommand, KeyValuesByEditorId) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(KeyValueCommandScenario()), ::testing::ExitedWithCode(0), "");
}

} // namespace
