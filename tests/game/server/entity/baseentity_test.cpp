// The base entity's record and operations: zero-filled memory with the
// constructor's values on top, its place in the interface chain and the
// entity list, forwarding to the parent entity, capabilities and targets.
#include "test_entity.h"

#include "entitylist/entitylist.h"
#include "server_class.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

#include <memory>

BEGIN_DATADESC(CTestEntity)
DEFINE_KEYFIELD(m_iOwnHealth, FIELD_INTEGER, "health"),
    DEFINE_KEYFIELD(m_flRange, FIELD_FLOAT, "range"),
    DEFINE_FUNCTION(TestThink),
    DEFINE_INPUTFUNC(FIELD_VOID, "Poke", InputPoke),
END_DATADESC()

namespace {

struct EntityDeleter {
  void operator()(CBaseEntity *pEntity) const { pEntity->NetworkProp()->Release(); }
};
using EntityPtr = std::unique_ptr<CTestEntity, EntityDeleter>;
EntityPtr MakeEntity(bool bServerOnly = false) { return EntityPtr(new CTestEntity(bServerOnly)); }

TEST(BaseEntity, FreshEntityHasTheConstructorsValuesAndZeroElsewhere) {
  EntityPtr pEnt = MakeEntity();
  // Fields the constructor leaves alone read zero: the allocator under test
  // fills fresh blocks with a pattern, so these come from the zero fill.
  EXPECT_EQ(pEnt->m_iHealth, 0);
  EXPECT_EQ(pEnt->m_flSpeed, 0.0f);
  EXPECT_EQ(pEnt->m_spawnflags, 0);
  EXPECT_EQ(pEnt->m_nRenderFX, 0);
  EXPECT_EQ(pEnt->m_flGravity, 0.0f);
  EXPECT_EQ(pEnt->m_iszScriptId, NULL_STRING);
  EXPECT_EQ(pEnt->m_pScriptModelKeyValues, nullptr);
  EXPECT_EQ(pEnt->m_iOwnHealth, 0);
  EXPECT_EQ(pEnt->m_pfnThink, nullptr);
  EXPECT_TRUE(pEnt->m_vecOrigin == vec3_origin);

  EXPECT_EQ(pEnt->GetEFlags(),
            EFL_USE_PARTITION_WHEN_NOT_SOLID | EFL_NO_THINK_FUNCTION | EFL_NO_GAME_PHYSICS_SIMULATION);
  EXPECT_EQ(pEnt->m_clrRender, (color32{255, 255, 255, 255}));
  EXPECT_EQ(pEnt->m_flElasticity, 1.0f);
  EXPECT_EQ(pEnt->m_flFriction, 1.0f);
  EXPECT_EQ(pEnt->m_nSimulationTick, -1);
  EXPECT_EQ(pEnt->m_ClassListIndex, -1);
  EXPECT_EQ(pEnt->m_cellbits, 5);
  EXPECT_EQ(pEnt->m_cellwidth, 32);
  EXPECT_EQ(pEnt->m_cellX, 512) << "the origin's cell: 16384 / 32";
  EXPECT_EQ(pEnt->GetMoveType(), MOVETYPE_NONE);
  EXPECT_EQ(pEnt->CollisionProp()->GetSolid(), SOLID_NONE);
  EXPECT_FALSE(pEnt->GetRefEHandle().IsValid());
  EXPECT_FALSE(pEnt->m_hOwnerEntity.IsValid());
  EXPECT_FALSE(pEnt->m_pParent.IsValid());
  const matrix3x4_t &frame = pEnt->EntityToWorldTransform();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(frame[row][col], row == col ? 1.0f : 0.0f);

  EXPECT_EQ(MakeEntity(true)->GetEFlags() & EFL_SERVER_ONLY, EFL_SERVER_ONLY);
}

TEST(BaseEntity, InterfaceChainAndHandles) {
  EntityPtr pEnt = MakeEntity();
  IServerUnknown *pUnknown = pEnt.get();
  EXPECT_EQ(pUnknown->GetBaseEntity(), pEnt.get());
  EXPECT_EQ(pUnknown->GetCollideable(), pEnt->CollisionProp());
  EXPECT_EQ(pUnknown->GetNetworkable(), pEnt->NetworkProp());
  EXPECT_EQ(pEnt->CollisionProp()->GetEntityHandle(), pEnt.get());
  EXPECT_EQ(pEnt->NetworkProp()->GetBaseEntity(), pEnt.get());
  EXPECT_EQ(ToBaseEntity(pUnknown), pEnt.get());

  // The entity list gives the handle; the low 10 bits of its serial go to
  // the edict, for clients.
  edict_t slot;
  pEnt->NetworkProp()->AttachEdict(&slot);
  const CBaseHandle handle = gEntList.AddNetworkableEntity(pEnt.get(), 7);
  EXPECT_EQ(pEnt->GetRefEHandle(), handle);
  EXPECT_EQ(slot.m_NetworkSerialNumber, handle.GetSerialNumber() & 0x3FF);
  EXPECT_EQ(slot.m_pUnk, pEnt.get());
  EXPECT_EQ(EHANDLE(pEnt.get()).Get(), pEnt.get());

  // Releasing the networkable deletes the entity and frees its slot.
  pEnt.reset();
  EXPECT_EQ(gEntList.LookupEntity(handle), nullptr);
  EXPECT_TRUE(slot.IsFree());
}

TEST(BaseEntity, UseTouchAndBlockReachTheParentEntityWhileItLives) {
  EntityPtr pChild = MakeEntity();
  CTestEntity *pParent = new CTestEntity;
  gEntList.AddNetworkableEntity(pParent, 9);
  pChild->m_pParent = pParent;
  pParent->m_pfnUse = static_cast<USEPTR>(&CTestEntity::TestUse);
  pParent->m_pfnTouch = static_cast<ENTITYFUNCPTR>(&CTestEntity::TestTouch);

  pChild->Use(nullptr, nullptr, USE_TOGGLE, 0);
  pChild->Touch(nullptr);
  EXPECT_EQ(pParent->m_nUses, 1);
  EXPECT_EQ(pParent->m_nTouches, 1);
  // The child's own use function takes the call instead; touch calls both.
  pChild->m_pfnUse = static_cast<USEPTR>(&CTestEntity::TestUse);
  pChild->m_pfnTouch = static_cast<ENTITYFUNCPTR>(&CTestEntity::TestTouch);
  pChild->Use(nullptr, nullptr, USE_ON, 1);
  pChild->Touch(nullptr);
  EXPECT_EQ(pParent->m_nUses, 1);
  EXPECT_EQ(pChild->m_nUses, 1);
  EXPECT_EQ(pParent->m_nTouches, 2);
  EXPECT_EQ(pChild->m_nTouches, 1);

  pParent->NetworkProp()->Release();
  pChild->m_pfnUse = nullptr;
  pChild->Use(nullptr, nullptr, USE_TOGGLE, 0); // a handle that no longer resolves: nothing more
  pChild->StartTouch(nullptr);
  pChild->Blocked(nullptr);
  EXPECT_EQ(pChild->m_nUses, 1);
}

TEST(BaseEntity, ThinkRunsTheThinkFunction) {
  EntityPtr pEnt = MakeEntity();
  pEnt->Think(); // none set: nothing
  pEnt->m_pfnThink = static_cast<BASEPTR>(&CTestEntity::TestThink);
  pEnt->Think();
  EXPECT_EQ(pEnt->m_nThinks, 1);
}

TEST(BaseEntity, StubsOfTheBase) {
  EntityPtr pEnt = MakeEntity();
  EXPECT_EQ(pEnt->RequiredEdictIndex(), -1);
  EXPECT_EQ(pEnt->BloodColor(), -1);
  EXPECT_EQ(pEnt->GetAutoAimRadius(), 24.0f) << "without game rules";
  EXPECT_TRUE(pEnt->IsAlive());
  pEnt->m_lifeState = 1;
  EXPECT_FALSE(pEnt->IsAlive());
  EXPECT_FALSE(pEnt->ShouldAttractAutoAim(nullptr));
  pEnt->AddFlag(FL_AIMTARGET);
  EXPECT_TRUE(pEnt->ShouldAttractAutoAim(nullptr));
  EXPECT_EQ(pEnt->MyNPCPointer(), nullptr);
  EXPECT_EQ(pEnt->GetTracerType(), nullptr);
  EXPECT_TRUE(pEnt->IsTriggered(nullptr));
  ASSERT_NE(pEnt->GetServerClass(), nullptr);
  EXPECT_STREQ(pEnt->GetServerClass()->GetName(), "CBaseEntity");
}

TEST(BaseEntity, ShouldToggle) {
  struct Case {
    USE_TYPE use;
    int state;
    bool toggles;
  } cases[] = {
      {USE_TOGGLE, 0, true}, {USE_TOGGLE, 1, true}, {USE_SET, 0, true}, {USE_SET, 1, true},
      {USE_ON, 0, true},     {USE_ON, 1, false},    {USE_OFF, 0, false}, {USE_OFF, 1, true},
  };
  EntityPtr pEnt = MakeEntity();
  for (const Case &c : cases)
    EXPECT_EQ(pEnt->ShouldToggle(c.use, c.state), c.toggles) << c.use << " " << c.state;
}

TEST(BaseEntity, CapabilitiesFollowTheModelAndTheParent) {
  EntityPtr pEnt = MakeEntity();
  EXPECT_EQ(pEnt->ObjectCaps(), FCAP_DONT_SAVE);
  pEnt->m_ModelName = AllocPooledString("*1");
  EXPECT_EQ(pEnt->ObjectCaps(), 0) << "a brush model of the map is saved";

  CTestEntity *pParent = new CTestEntity;
  gEntList.AddNetworkableEntity(pParent, 9);
  pEnt->m_pParent = pParent;
  pParent->m_bPlayer = true;
  EXPECT_EQ(pEnt->ObjectCaps(), FCAP_DONT_SAVE) << "a player parent's caps, masked, plus 0x80";
  pParent->NetworkProp()->Release();
}

TEST(BaseEntity, TargetsAndNames) {
  EntityPtr pEnt = MakeEntity();
  EXPECT_FALSE(pEnt->HasTarget(AllocPooledString("door")));
  pEnt->m_target = AllocPooledString("Door");
  EXPECT_FALSE(pEnt->HasTarget(AllocPooledString("dOOR_")));
  EXPECT_TRUE(pEnt->HasTarget(MAKE_STRING("DOOR")));

  pEnt->m_iClassname = AllocPooledString("info_target");
  EXPECT_STREQ(pEnt->GetDebugName(), "info_target");
  pEnt->m_iName = AllocPooledString("spawner&0001");
  EXPECT_STREQ(pEnt->GetDebugName(), "spawner&0001");
  EXPECT_STREQ(pEnt->GetPreTemplateName(), "spawner");
  pEnt->m_iName = AllocPooledString("plain");
  EXPECT_STREQ(pEnt->GetPreTemplateName(), "plain");

  EXPECT_EQ(pEnt->FindNamedOutput("onuser2"), &pEnt->m_OnUser2);
  EXPECT_EQ(pEnt->FindNamedOutput("OnUser5"), nullptr);
  EXPECT_EQ(pEnt->FindNamedOutput(nullptr), nullptr);
}

TEST(BaseEntity, SettersOfSentFieldsRaiseTheirNoticeOnlyOnChange) {
  EntityPtr pEnt = MakeEntity();
  edict_t slot;
  pEnt->NetworkProp()->AttachEdict(&slot);
  slot.m_fStateFlags = FL_EDICT_FULL;

  pEnt->SetHealth(0);
  EXPECT_EQ(pEnt->m_nHealthNotices, 0);
  pEnt->SetHealth(50);
  pEnt->SetHealth(50);
  EXPECT_EQ(pEnt->m_nHealthNotices, 1);
  EXPECT_EQ(pEnt->GetHealth(), 50);

  pEnt->ChangeTeam(0);
  EXPECT_FALSE(slot.m_fStateFlags & FL_EDICT_CHANGED);
  pEnt->ChangeTeam(3);
  EXPECT_EQ(pEnt->GetTeamNumber(), 3);
  EXPECT_TRUE(slot.m_fStateFlags & FL_EDICT_CHANGED);
}

} // namespace
