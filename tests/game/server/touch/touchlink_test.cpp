// Touch and ground links: a solid toucher gets start-touch and touch, then
// exactly one end-touch when the touch goes stale or the other goes away;
// event-driven touches never expire; standing on an entity keeps its ground
// list and FL_ONGROUND.
#include "../entity/entity_slots.h"

#include "dataobjects/dataobjects.h"
#include "entitylist/touchchecklist.h"
#include "gamesystems/igamesystem.h"
#include "touch/touchlink.h"
#include "util/util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Calls;

class CToucher : public CTestEntity {
public:
  void StartTouch(CBaseEntity *pOther) override { Log("start", pOther); }
  void Touch(CBaseEntity *pOther) override { Log("touch", pOther); }
  void EndTouch(CBaseEntity *pOther) override { Log("end", pOther); }
  void Log(const char *pWhat, CBaseEntity *pOther) {
    g_Calls.push_back(std::string(STRING(m_iName)) + " " + pWhat + " " + STRING(pOther->m_iName));
  }
};

// Removes itself on its first touch.
class CFragile : public CToucher {
public:
  void Touch(CBaseEntity *pOther) override {
    CToucher::Touch(pOther);
    UTIL_Remove(this);
  }
};

class Touch : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(IGameSystem::InitAllSystems());
    g_Calls.clear();
  }
  CToucher *Make(const char *pName, SolidType_t solid, int solidFlags = 0) {
    CToucher *pEnt = m_Slots.Networked<CToucher>();
    pEnt->m_iName = MAKE_STRING(pName);
    pEnt->CollisionProp()->SetSolid(solid);
    pEnt->CollisionProp()->SetSolidFlags(solidFlags);
    return pEnt;
  }
  // What the collision code does each frame: advance the stamps, refresh
  // the touches still going on, then the check after the thinks.
  void Frame(CBaseEntity *pA, CBaseEntity *pB, bool bTouching) {
    pA->SetCheckUntouch(true);
    pB->SetCheckUntouch(true);
    trace_t trace;
    trace.Clear();
    if (bTouching)
      pA->PhysicsImpact(pB, trace);
    g_TouchManager.FrameUpdatePostEntityThink();
  }
  EntitySlots m_Slots;
};

TEST_F(Touch, SolidTriggerTouchesUntilSeparated) {
  CToucher *pTrigger = Make("trigger", SOLID_BBOX, FSOLID_TRIGGER);
  CToucher *pCrate = Make("crate", SOLID_BBOX);
  Frame(pTrigger, pCrate, true);
  Frame(pTrigger, pCrate, true);
  Frame(pTrigger, pCrate, false);
  // The crate hits a trigger: its own link owes no end-touch.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"trigger start crate", "trigger touch crate", "trigger touch crate",
                                               "crate touch trigger", "trigger end crate"}));
  EXPECT_FALSE(pTrigger->HasDataObjectType(TOUCHLINK)) << "an emptied list goes";
  EXPECT_FALSE(pCrate->HasDataObjectType(TOUCHLINK));
}

TEST_F(Touch, WhoTouchesWhom) {
  // Two triggers that are not solid never touch.
  CToucher *pA = Make("a", SOLID_BBOX, FSOLID_TRIGGER | FSOLID_NOT_SOLID);
  CToucher *pB = Make("b", SOLID_BBOX, FSOLID_TRIGGER | FSOLID_NOT_SOLID);
  EXPECT_EQ(pA->PhysicsMarkEntityAsTouched(pB), nullptr);
  EXPECT_EQ(pA->PhysicsMarkEntityAsTouched(pA), nullptr);

  // A non-solid entity hitting a solid one gets a link without a
  // start-touch, so no end-touch when it goes stale.
  CToucher *pGhost = Make("ghost", SOLID_NONE);
  CToucher *pWall = Make("wall", SOLID_BSP);
  Frame(pGhost, pWall, true);
  Frame(pGhost, pWall, false);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"wall start ghost", "wall touch ghost", "wall end ghost"}));
}

TEST_F(Touch, DeletionEndsTheOthersTouchesOnly) {
  CToucher *pBox = Make("box", SOLID_BBOX);
  std::vector<CToucher *> others = {Make("x", SOLID_BBOX), Make("y", SOLID_BBOX), Make("z", SOLID_BBOX)};
  trace_t trace;
  trace.Clear();
  for (CToucher *pOther : others)
    pBox->PhysicsImpact(pOther, trace);
  g_Calls.clear();
  pBox->NetworkProp()->Release();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"z end box", "y end box", "x end box"}));
  // Nothing is left to end.
  g_Calls.clear();
  for (CToucher *pOther : others) {
    pOther->SetCheckUntouch(true);
    pOther->PhysicsCheckForEntityUntouch();
    EXPECT_FALSE(pOther->HasDataObjectType(TOUCHLINK));
  }
  EXPECT_TRUE(g_Calls.empty());
}

TEST_F(Touch, AnEntityThatRemovesItselfInItsTouch) {
  CToucher *pWall = Make("wall", SOLID_BSP);
  CFragile *pGlass = m_Slots.Networked<CFragile>();
  pGlass->m_iName = MAKE_STRING("glass");
  pGlass->CollisionProp()->SetSolid(SOLID_BBOX);
  Frame(pGlass, pWall, true);
  EXPECT_TRUE(pGlass->IsEFlagSet(EFL_KILLME));
  // The wall's side could not be made: the glass's own touch ends at once
  // (its name already cleared by the removal), keeping touches two-sided.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"glass start wall", "glass touch wall", " end wall"}));
  gEntList.CleanupDeleteList();
  Frame(pWall, pWall, false);
  EXPECT_EQ(g_Calls.size(), 3u);
  EXPECT_FALSE(pWall->HasDataObjectType(TOUCHLINK));
}

TEST_F(Touch, EventDrivenTouchesNeverExpire) {
  CToucher *pA = Make("a", SOLID_VPHYSICS);
  CToucher *pB = Make("b", SOLID_VPHYSICS);
  trace_t trace;
  trace.Clear();
  pA->PhysicsMarkEntitiesAsTouchingEventDriven(pB, trace);
  g_Calls.clear();
  Frame(pA, pB, false);
  Frame(pA, pB, false);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"a touch b", "b touch a", "a touch b", "b touch a"}));
  PhysicsRemoveTouchedList(pA);
}

TEST_F(Touch, GroundLinks) {
  CToucher *pFloor = Make("floor", SOLID_BSP);
  CToucher *pOther = Make("other", SOLID_BSP);
  CToucher *pCrate = Make("crate", SOLID_BBOX);
  pCrate->SetGroundEntity(pFloor);
  EXPECT_TRUE(pCrate->GetFlags() & FL_ONGROUND);
  EXPECT_TRUE(pFloor->HasDataObjectType(GROUNDLINK));
  pCrate->SetGroundEntity(pOther);
  EXPECT_FALSE(pFloor->HasDataObjectType(GROUNDLINK)) << "the old ground's emptied list goes";
  EXPECT_TRUE(pCrate->GetFlags() & FL_ONGROUND);
  pCrate->SetGroundEntity(nullptr);
  EXPECT_FALSE(pCrate->GetFlags() & FL_ONGROUND);

  // The ground's deletion frees its links; the standing entity's handle
  // no longer resolves.
  pCrate->SetGroundEntity(pFloor);
  pFloor->NetworkProp()->Release();
  EXPECT_EQ(pCrate->GetGroundEntity(), nullptr);
}

} // namespace
