// The entity's lifecycle: map keys the base handles itself, name patterns,
// and removal, which runs its chain at once (children with their parent)
// and deletes at the delete list's clean-up.
#include "../entity/entity_slots.h"

#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "mapentities/mapdata.h"
#include "think/thinkfunc.h"
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Lifecycle, MapKeysTheBaseHandles) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SetLocalAngles(QAngle(10, 0, 5));
  const struct {
    const char *pKey, *pValue;
  } kKeys[] = {{"targetname#2", "door"}, {"rendercolor", "255 0 0"}, {"disableshadows", "1"},
               {"mins", "-1 -2 -3"},     {"angle", "45"},            {"origin", "1 2 3"}};
  for (const auto &k : kKeys)
    EXPECT_TRUE(pEnt->KeyValue(k.pKey, k.pValue)) << k.pKey;
  EXPECT_STREQ(STRING(pEnt->m_iName), "door");
  EXPECT_EQ(pEnt->m_clrRender, (color32{255, 0, 0, 0})) << "a missing alpha reads 0";
  EXPECT_TRUE(pEnt->IsEffectActive(EF_NOSHADOW));
  EXPECT_EQ(pEnt->CollisionProp()->OBBMins(), Vector(-1, -2, -3));
  EXPECT_EQ(pEnt->GetLocalAngles(), QAngle(10, 45, 5)) << "a yaw keeps pitch and roll";
  EXPECT_EQ(pEnt->GetAbsOrigin(), Vector(1, 2, 3));

  const struct {
    const char *pYaw;
    QAngle angles;
  } kYaws[] = {{"-1", QAngle(-90, 0, 0)}, {"-5", QAngle(90, 0, 0)}};
  for (const auto &y : kYaws) {
    pEnt->KeyValue("angle", y.pYaw);
    EXPECT_EQ(pEnt->GetLocalAngles(), y.angles) << y.pYaw;
  }

  char text[64];
  EXPECT_TRUE(pEnt->GetKeyValue("rendercolor", text, sizeof(text)));
  EXPECT_STREQ(text, "255 0 0 0");
  EXPECT_FALSE(pEnt->GetKeyValue("mins", text, sizeof(text)));
  EXPECT_TRUE(pEnt->GetKeyValue("targetname", text, sizeof(text)));
  EXPECT_STREQ(text, "door");
  EXPECT_FALSE(pEnt->KeyValue("no_such_key", "1"));

  // Keys of a map block apply in text order.
  CEntityMapData block("\"renderamt\" \"7\" \"renderamt\" \"9\" }");
  pEnt->ParseMapData(&block);
  EXPECT_EQ(pEnt->m_clrRender.a, 9);
}

TEST(Lifecycle, NamePatterns) {
  EntitySlots slots;
  CTestEntity *pNamed = slots.Networked();
  pNamed->SetName(MAKE_STRING("Door_1"));
  CTestEntity *pUnnamed = slots.Networked();
  const struct {
    CTestEntity *pEnt;
    const char *pPattern;
    bool bMatch;
  } kCases[] = {{pNamed, "door*", true},  {pNamed, "DOOR_1", true}, {pNamed, "do*x", true},
                {pNamed, "door", false},  {pNamed, "door_12", false}, {pUnnamed, "", true},
                {pUnnamed, "*x", true},   {pUnnamed, "door", false}, {pNamed, "!player", false}};
  for (const auto &c : kCases)
    EXPECT_EQ(c.pEnt->NameMatches(c.pPattern), c.bMatch) << c.pPattern;
  pNamed->m_bPlayer = true;
  EXPECT_TRUE(pNamed->NameMatches("!PLAYER"));
}

TEST(Lifecycle, RemovalTakesTheChildrenAndWaitsForTheCleanup) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pA = slots.Networked();
  CTestEntity *pB = slots.Networked();
  pParent->SetName(MAKE_STRING("parent"));
  pA->SetParent(pParent);
  pB->SetParent(pParent);
  const CBaseHandle parent = pParent->GetRefEHandle(), a = pA->GetRefEHandle();

  UTIL_Remove(pParent);
  EXPECT_TRUE(pParent->IsEFlagSet(EFL_KILLME));
  EXPECT_TRUE(pA->IsEFlagSet(EFL_KILLME));
  EXPECT_TRUE(pB->IsEFlagSet(EFL_KILLME));
  EXPECT_EQ(pParent->m_iName, NULL_STRING);
  EXPECT_EQ(pParent->FirstMoveChild(), nullptr);
  EXPECT_NE(gEntList.LookupEntity(parent), nullptr) << "deleted only at the clean-up";
  UTIL_Remove(pParent); // already marked: nothing

  gEntList.CleanupDeleteList();
  EXPECT_EQ(gEntList.LookupEntity(parent), nullptr);
  EXPECT_EQ(gEntList.LookupEntity(a), nullptr);
}

TEST(Lifecycle, ChildRemovedBeforeItsParent) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pChild->SetParent(pParent);
  UTIL_Remove(pChild);
  gEntList.CleanupDeleteList();
  EXPECT_EQ(pParent->FirstMoveChild(), nullptr);
  EXPECT_FALSE(pParent->IsEFlagSet(EFL_KILLME));
}

} // namespace

namespace {

class FadeAndVanish : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    m_Globals.interval_per_tick = 0.1f;
    m_Globals.frametime = 0.1f;
    gpGlobals = &m_Globals;
  }
  void TearDown() override { gpGlobals = m_pSaved; }
  // Runs the entity's due thinks tick by tick; the tick it was removed, or -1.
  int RunUntilRemoved(CBaseEntity *pEnt, int maxTicks) {
    for (int tick = 1; tick <= maxTicks; ++tick) {
      m_Globals.tickcount = tick;
      m_Globals.curtime = tick * m_Globals.interval_per_tick;
      pEnt->RunThinkFunctions();
      if (pEnt->IsEFlagSet(EFL_KILLME))
        return tick;
    }
    return -1;
  }
  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
};

TEST_F(FadeAndVanish, FadingLowersAlphaEachTickThenRemoves) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SUB_StartFadeOut(0.1f, true);
  EXPECT_TRUE(pEnt->CollisionProp()->IsSolidFlagSet(FSOLID_NOT_SOLID));
  EXPECT_EQ(RunUntilRemoved(pEnt, 1), -1);
  EXPECT_EQ(pEnt->m_clrRender.a, 255 - 25) << "256 x 0.1 s per tick";
  EXPECT_EQ(pEnt->m_nRenderMode, 2);
  EXPECT_EQ(RunUntilRemoved(pEnt, 20), 10) << "ten more steps to 0";
  gEntList.CleanupDeleteList();
}

TEST_F(FadeAndVanish, ALiftedEntityWaitsAtFullAlpha) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->AddEFlags(EFL_BEING_LIFTED);
  m_Globals.tickcount = 1;
  m_Globals.curtime = 0.1f;
  pEnt->SUB_StartFadeOutInstant();
  EXPECT_EQ(RunUntilRemoved(pEnt, 5), -1);
  EXPECT_EQ(pEnt->m_clrRender.a, 255);
  EXPECT_EQ(pEnt->GetNextThinkTick(), TimeToThinkTick(1 * 0.1f + 1.0f)) << "asks again a second later";
}

TEST_F(FadeAndVanish, VanishWithNoPlayerNearRemovesAtTheNextThink) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SetHealth(50);
  pEnt->ThinkSet(&CBaseEntity::SUB_Vanish);
  pEnt->SetNextThink(0.1f);
  EXPECT_EQ(RunUntilRemoved(pEnt, 3), 2);
  EXPECT_EQ(pEnt->GetHealth(), 0);
  gEntList.CleanupDeleteList();
}

} // namespace
