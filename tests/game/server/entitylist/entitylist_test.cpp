// The global entity list: deletion waits for the delete list's clean-up
// (and an entity removed meanwhile goes in the same pass), listeners hear
// last registered first, counters follow the slots, and name queries with
// wildcards.
#include "entitylist/entitylist.h"

#include "iservernetworkable.h"
#include "iserverunknown.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Log;

// A heap entity whose networkable part deletes it, as a server entity's does.
class Entity final : public IServerUnknown, public IServerNetworkable {
public:
  explicit Entity(std::string name, int edict = -1) : m_Name(std::move(name)) {
    if (edict >= 0)
      gEntList.AddNetworkableEntity(this, edict);
    else
      gEntList.AddNonNetworkableEntity(this);
  }
  ~Entity() override {
    g_Log.push_back("deleted " + m_Name);
    gEntList.RemoveEntity(m_Handle);
  }
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }
  ICollideable *GetCollideable() override { return nullptr; }
  IServerNetworkable *GetNetworkable() override { return this; }
  CBaseEntity *GetBaseEntity() override { return nullptr; }
  IHandleEntity *GetEntityHandle() override { return this; }
  ServerClass *GetServerClass() override { return nullptr; }
  edict_t *GetEdict() const override { return nullptr; }
  const char *GetClassName() const override { return ""; }
  void Release() override {
    if (m_pAlsoRemove)
      gEntList.AddToDeleteList(m_pAlsoRemove);
    delete this;
  }
  int AreaNum() const override { return 0; }
  CBaseNetworkable *GetBaseNetworkable() override { return nullptr; }
  PVSInfo_t *GetPVSInfo() override { return nullptr; }

  std::string m_Name;
  CBaseHandle m_Handle;
  Entity *m_pAlsoRemove = nullptr;
};

class Listener final : public IEntityListener {
public:
  explicit Listener(const char *pName) : m_pName(pName) {}
  void OnEntityCreated(IHandleEntity *) override { g_Log.push_back(std::string(m_pName) + " created"); }
  void OnEntityDeleted(IHandleEntity *) override { g_Log.push_back(std::string(m_pName) + " deleted"); }
  const char *m_pName;
};

class GlobalEntityList : public ::testing::Test {
protected:
  void SetUp() override { g_Log.clear(); }
  void TearDown() override { gEntList.Clear(); }
};

TEST_F(GlobalEntityList, DeletionWaitsForTheCleanUp) {
  Entity *pDoor = new Entity("door");
  Entity *pLamp = new Entity("lamp", 3);
  const CBaseHandle door = pDoor->GetRefEHandle();
  EXPECT_EQ(gEntList.NumberOfEntities(), 2);
  EXPECT_EQ(gEntList.NumberOfEdicts(), 1);
  // The oldest freed non-networked slot: other tests of this program may
  // have used the first ones.
  EXPECT_GE(door.GetEntryIndex(), FIRST_NONNETWORKED_ENT_ENTRY);
  EXPECT_EQ(gEntList.GetHighestEntityIndex(), door.GetEntryIndex());

  pDoor->m_pAlsoRemove = pLamp; // its release takes the lamp with it
  gEntList.AddToDeleteList(pDoor);
  gEntList.AddToDeleteList(pDoor);
  EXPECT_EQ(gEntList.LookupEntity(door), pDoor) << "still there until the frame's fixed point";
  gEntList.CleanupDeleteList();
  EXPECT_EQ(g_Log, (std::vector<std::string>{"deleted door", "deleted lamp"}));
  EXPECT_EQ(gEntList.LookupEntity(door), nullptr);
  EXPECT_EQ(gEntList.NumberOfEntities(), 0);
  EXPECT_EQ(gEntList.NumberOfEdicts(), 0);
}

TEST_F(GlobalEntityList, ResetForgetsWithoutReleasingAndClearRemovesAll) {
  Entity *pA = new Entity("a");
  gEntList.AddToDeleteList(pA);
  EXPECT_EQ(gEntList.ResetDeleteList(), 1);
  gEntList.CleanupDeleteList();
  EXPECT_TRUE(g_Log.empty());
  new Entity("b", 1);
  gEntList.Clear();
  EXPECT_EQ(g_Log, (std::vector<std::string>{"deleted a", "deleted b"}));
  EXPECT_EQ(gEntList.NextEnt(nullptr), nullptr);
  EXPECT_EQ(gEntList.GetHighestEntityIndex(), 0);
}

TEST_F(GlobalEntityList, ListenersHearLastRegisteredFirst) {
  Listener first("first"), second("second");
  gEntList.AddListenerEntity(&first);
  gEntList.AddListenerEntity(&second);
  gEntList.AddListenerEntity(&first);
  Entity *pEnt = new Entity("x");
  gEntList.NotifyRemoveEntity(pEnt);
  gEntList.RemoveListenerEntity(&first);
  gEntList.RemoveListenerEntity(&second);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"second created", "first created", "second deleted", "first deleted"}));
}

TEST_F(GlobalEntityList, SearchesByCachedName) {
  Entity *pDoor = new Entity("door");
  Entity *pWay = new Entity("way");
  Entity *pNameless = new Entity("nameless");
  gEntList.UpdateName(pDoor, NULL_STRING, MAKE_STRING("Door_1"));
  gEntList.UpdateName(pWay, NULL_STRING, MAKE_STRING("doorway"));
  EXPECT_EQ(gEntList.FindEntityByCachedName(nullptr, "door*"), pDoor);
  EXPECT_EQ(gEntList.FindEntityByCachedName(pDoor, "door*"), pWay);
  EXPECT_EQ(gEntList.FindEntityByCachedName(pWay, "door*"), nullptr);
  EXPECT_EQ(gEntList.FindEntityByCachedName(pWay, "*"), nullptr) << "an unnamed entity is never found by name";
  EXPECT_EQ(gEntList.FindEntityByCachedName(nullptr, "!activator"), nullptr);
  EXPECT_EQ(gEntList.FindEntityByCachedName(nullptr, ""), nullptr);
  EXPECT_EQ(gEntList.FindEntityByCachedClassname(nullptr, "*"), pDoor) << "no class name matches a wildcard";
  EXPECT_TRUE(gEntList.ContainsEntity(pNameless));
  EXPECT_FALSE(gEntList.ContainsEntity(nullptr));
}

TEST(NamesMatch, Table) {
  const struct {
    const char *m_pQuery, *m_pName;
    bool m_bMatch;
  } kCases[] = {
      {"door", "door", true},   {"DOOR", "door", true},     {"door*", "door", true},  {"door*", "door_1", true},
      {"door*", "doorway", true}, {"*", "anything", true},  {"*", "", true},          {"door", "doorway", false},
      {"doorway", "door", false}, {"do*x", "door", true} /* after the "*" nothing counts */,  {"door_2", "door_1", false}, {"", "", true},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(NamesMatch(c.m_pQuery, c.m_pName), c.m_bMatch) << c.m_pQuery << " / " << c.m_pName;
}

} // namespace
