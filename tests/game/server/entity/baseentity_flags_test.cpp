// The flag words: notices of the flags and effects words, the effects'
// consequences for the edict, the move type's noclip flag, walkability,
// line of sight, and the inputs that switch one flag.
#include "test_entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct EntityDeleter {
  void operator()(CBaseEntity *pEntity) const { pEntity->NetworkProp()->Release(); }
};
using EntityPtr = std::unique_ptr<CTestEntity, EntityDeleter>;

TEST(EntityFlags, FlagsWordNoticeOnlyWhenTheWordChanges) {
  EntityPtr pEnt(new CTestEntity);
  pEnt->AddFlag(FL_ONGROUND | FL_DUCKING);
  EXPECT_EQ(pEnt->GetFlags(), FL_ONGROUND | FL_DUCKING);
  EXPECT_EQ(pEnt->m_nFlagsNotices, 1);
  pEnt->AddFlag(FL_ONGROUND); // already set
  EXPECT_EQ(pEnt->m_nFlagsNotices, 1);
  pEnt->RemoveFlag(FL_FROZEN); // not set
  EXPECT_EQ(pEnt->m_nFlagsNotices, 1);
  pEnt->RemoveFlag(FL_DUCKING);
  EXPECT_EQ(pEnt->GetFlags(), FL_ONGROUND);
  pEnt->ToggleFlag(FL_ONGROUND | FL_FLY);
  EXPECT_EQ(pEnt->GetFlags(), FL_FLY);
  pEnt->ClearFlags();
  pEnt->ClearFlags();
  EXPECT_EQ(pEnt->GetFlags(), 0);
  EXPECT_EQ(pEnt->m_nFlagsNotices, 4);
}

TEST(EntityFlags, EffectsReachTheEdict) {
  EntityPtr pEnt(new CTestEntity);
  edict_t slot;
  pEnt->NetworkProp()->AttachEdict(&slot);

  slot.m_fStateFlags = FL_EDICT_FULL;
  pEnt->AddEffects(EF_NOSHADOW | EF_NODRAW);
  EXPECT_EQ(pEnt->GetEffects(), EF_NOSHADOW | EF_NODRAW);
  EXPECT_TRUE(slot.m_fStateFlags & FL_EDICT_CHANGED);

  slot.m_fStateFlags = FL_EDICT_FULL;
  pEnt->AddEffects(EF_NOSHADOW); // unchanged: no notice
  EXPECT_FALSE(slot.m_fStateFlags & FL_EDICT_CHANGED);

  pEnt->RemoveEffects(EF_NODRAW);
  EXPECT_EQ(pEnt->GetEffects(), EF_NOSHADOW);
  EXPECT_TRUE(slot.m_fStateFlags & FL_EDICT_CHANGED);
  EXPECT_TRUE(slot.m_fStateFlags & FL_EDICT_DIRTY_PVS_INFORMATION) << "a drawn entity's visibility is recomputed";

  slot.m_fStateFlags = FL_EDICT_FULL;
  pEnt->SetEffects(EF_NOSHADOW);
  EXPECT_FALSE(slot.m_fStateFlags & FL_EDICT_CHANGED);
  pEnt->SetEffects(EF_NOINTERP);
  EXPECT_EQ(pEnt->GetEffects(), EF_NOINTERP);
  EXPECT_TRUE(slot.m_fStateFlags & FL_EDICT_CHANGED);
}

TEST(EntityFlags, LeavingNoclipClearsItsFlag) {
  EntityPtr pEnt(new CTestEntity);
  pEnt->SetMoveType(MOVETYPE_NOCLIP);
  pEnt->AddEFlags(EFL_NOCLIP_ACTIVE);
  pEnt->SetMoveType(MOVETYPE_NOCLIP, MOVECOLLIDE_FLY_BOUNCE); // only the collide kind changes
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NOCLIP_ACTIVE));
  EXPECT_EQ(pEnt->GetMoveCollide(), MOVECOLLIDE_FLY_BOUNCE);
  pEnt->SetMoveType(MOVETYPE_WALK);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NOCLIP_ACTIVE));
  EXPECT_EQ(pEnt->GetMoveCollide(), MOVECOLLIDE_DEFAULT);
  EXPECT_TRUE(pEnt->m_bSimulatedEveryTick);
  EXPECT_TRUE(pEnt->m_bAnimatedEveryTick);

  // From a type other than noclip the flag stays.
  pEnt->AddEFlags(EFL_NOCLIP_ACTIVE);
  pEnt->SetMoveType(MOVETYPE_PUSH);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NOCLIP_ACTIVE));
  EXPECT_TRUE(pEnt->m_bSimulatedEveryTick);
  EXPECT_FALSE(pEnt->m_bAnimatedEveryTick);
}

TEST(EntityFlags, WalkabilityAndLineOfSightAreTheBitsReversed) {
  EntityPtr pEnt(new CTestEntity);
  EXPECT_TRUE(pEnt->IsAIWalkable());
  EXPECT_TRUE(pEnt->BlocksLOS());
  pEnt->SetAIWalkable(false);
  pEnt->SetBlocksLOS(false);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_DONTWALKON | EFL_DONTBLOCKLOS));
  EXPECT_FALSE(pEnt->IsAIWalkable());
  EXPECT_FALSE(pEnt->BlocksLOS());
  pEnt->SetAIWalkable(true);
  pEnt->SetBlocksLOS(true);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_DONTWALKON | EFL_DONTBLOCKLOS));
  pEnt->AddEFlags(EFL_DORMANT);
  EXPECT_TRUE(pEnt->IsDormant());
}

TEST(EntityFlags, InputsThatSwitchOneFlag) {
  using Handler = void (CBaseEntity::*)(inputdata_t &);
  struct Case {
    Handler on, off;
    int effect;  // effects bit the "on" input sets
    int eflag;   // or entity flag
  } cases[] = {
      {&CBaseEntity::InputDisableShadow, &CBaseEntity::InputEnableShadow, EF_NOSHADOW, 0},
      {&CBaseEntity::InputDisableDraw, &CBaseEntity::InputEnableDraw, EF_NODRAW, 0},
      {&CBaseEntity::InputDisableReceivingFlashlight, &CBaseEntity::InputEnableReceivingFlashlight, EF_NOFLASHLIGHT,
       0},
      {&CBaseEntity::InputEnableDrawInFastReflection, &CBaseEntity::InputDisableDrawInFastReflection,
       EF_DRAW_IN_FAST_REFLECTION, 0},
      {&CBaseEntity::InputDisableDamageForces, &CBaseEntity::InputEnableDamageForces, 0, EFL_NO_DAMAGE_FORCES},
  };
  EntityPtr pEnt(new CTestEntity);
  alignas(16) char storage[256] = {}; // these inputs read no value
  inputdata_t *pNoData = reinterpret_cast<inputdata_t *>(storage);
  for (const Case &c : cases) {
    (pEnt.get()->*c.on)(*pNoData);
    EXPECT_EQ(pEnt->GetEffects(), c.effect);
    EXPECT_EQ(pEnt->GetEFlags() & c.eflag, c.eflag);
    (pEnt.get()->*c.off)(*pNoData);
    EXPECT_EQ(pEnt->GetEffects(), 0);
    EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NO_DAMAGE_FORCES));
  }
}

TEST(EntityFlags, BitValues) {
  struct Case {
    int value, bit;
  } cases[] = {
      {EFL_KILLME, 0},           {EFL_SERVER_ONLY, 9},         {EFL_DIRTY_SPATIAL_PARTITION, 15},
      {EFL_NO_THINK_FUNCTION, 22}, {EFL_NO_DAMAGE_FORCES, 31},  {FL_AIMTARGET, 16},
      {FL_KILLME, 26},           {FL_UNBLOCKABLE_BY_PLAYER, 30}, {EF_NODRAW, 5},
      {EF_NOFLASHLIGHT, 14},
  };
  for (const Case &c : cases)
    EXPECT_EQ(unsigned(c.value), 1u << c.bit);
  EXPECT_EQ(MOVETYPE_NOCLIP, 8);
  EXPECT_EQ(MOVECOLLIDE_FLY_SLIDE, 3);
  EXPECT_EQ(USE_TOGGLE, 3);
}

} // namespace
