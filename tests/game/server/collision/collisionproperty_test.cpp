// The collision property: the partition lists an entity belongs to, the
// dirty list that queues it once until a query flushes it, the boxes by
// surrounding type, collision space, and what a change of solidity does.
#include "../entity/entity_slots.h"

#include "collision/dirtypartitionlist.h"
#include "dataobjects/dataobjects.h"
#include "gamesystems/igamesystem.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Vector &a, const Vector &b) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(a[i], b[i], 1e-3f) << i;
}

// A query of the solid list flushes the queued entities.
void FlushPartition() {
  g_DirtyListSpatialPartition.OnPreQuery(PARTITION_SOLID);
  g_DirtyListSpatialPartition.OnPostQuery(PARTITION_SOLID);
}

TEST(CollisionProperty, PartitionMask) {
  EntitySlots slots;
  const struct {
    SolidType_t solid;
    int flags;
    MoveType_t moveType;
    bool bUseWhenNotSolid;
    int mask;
  } kCases[] = {
      {SOLID_BBOX, 0, MOVETYPE_NONE, false, PARTITION_SOLID | PARTITION_NONSTATIC},
      {SOLID_BBOX, 0, MOVETYPE_WALK, false, PARTITION_SOLID | PARTITION_NONSTATIC | PARTITION_GAME_MOVEMENT},
      {SOLID_BBOX, 0, MOVETYPE_PUSH, false, PARTITION_SOLID | PARTITION_NONSTATIC},
      {SOLID_BBOX, FSOLID_TRIGGER | FSOLID_NOT_SOLID, MOVETYPE_NONE, false, PARTITION_NONSTATIC | PARTITION_TRIGGERS},
      {SOLID_NONE, 0, MOVETYPE_NONE, false, 0},
      {SOLID_NONE, 0, MOVETYPE_NONE, true, PARTITION_NONSTATIC},
  };
  for (const auto &c : kCases) {
    CTestEntity *pEnt = slots.Networked();
    pEnt->CollisionProp()->SetSolid(c.solid);
    pEnt->CollisionProp()->SetSolidFlags(c.flags);
    pEnt->SetMoveType(c.moveType);
    if (!c.bUseWhenNotSolid)
      pEnt->RemoveEFlags(EFL_USE_PARTITION_WHEN_NOT_SOLID);
    EXPECT_EQ(pEnt->CollisionProp()->GetPartitionMask(), c.mask) << int(c.solid) << " " << c.flags;
  }
  EXPECT_EQ(slots.ServerOnly()->CollisionProp()->GetPartitionMask(), 0) << "no engine slot";
}

TEST(CollisionProperty, MovesQueueOnceUntilAQueryFlushes) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  FlushPartition();
  EXPECT_TRUE(g_DirtyListSpatialPartition.IsEmpty());

  pEnt->SetAbsOrigin(Vector(8, 0, 0));
  pEnt->SetAbsOrigin(Vector(16, 0, 0));
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION));
  // Queries of other lists do not flush.
  g_DirtyListSpatialPartition.OnPreQuery(0x4);
  g_DirtyListSpatialPartition.OnPostQuery(0x4);
  EXPECT_FALSE(g_DirtyListSpatialPartition.IsEmpty());
  FlushPartition();
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION));
  EXPECT_TRUE(g_DirtyListSpatialPartition.IsEmpty());

  // The move types that the partition files apart from the rest.
  pEnt->SetMoveType(MOVETYPE_PUSH);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION));
  pEnt->SetMoveType(MOVETYPE_WALK);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION));
  FlushPartition();

  // A removed entity's queued entry is dropped at the flush.
  CTestEntity *pGone = slots.Networked();
  pGone->SetAbsOrigin(Vector(1, 1, 1));
  pGone->NetworkProp()->Release();
  FlushPartition();
  EXPECT_TRUE(g_DirtyListSpatialPartition.IsEmpty());
}

TEST(CollisionProperty, SurroundingBoundsByType) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  CCollisionProperty *pCollision = pEnt->CollisionProp();
  pEnt->SetAbsOrigin(Vector(100, 0, 0));
  pCollision->SetSolid(SOLID_OBB);
  pCollision->SetCollisionBounds(Vector(-1, -2, 0), Vector(3, 2, 4));
  Vector mins, maxs;

  // The trigger box: the collision box in world space (no bloat set).
  pCollision->SetSolidFlags(FSOLID_USE_TRIGGER_BOUNDS);
  pEnt->CollisionProp()->SetSurroundingBoundsType(SURROUND_COLLISION_BOUNDS_NO_PHYSICS);
  pCollision->WorldSpaceSurroundingBounds(&mins, &maxs);
  ExpectNear(mins, Vector(99, -2, 0));
  ExpectNear(maxs, Vector(103, 2, 4));

  pCollision->SetSurroundingBoundsType(SURROUND_ROTATION_EXPANDED_BOUNDS);
  pCollision->WorldSpaceSurroundingBounds(&mins, &maxs);
  ExpectNear(mins, Vector(97, -2, -4));
  ExpectNear(maxs, Vector(103, 2, 4));

  const Vector specifiedMins(-10, -10, -10), specifiedMaxs(10, 10, 10);
  pCollision->SetSurroundingBoundsType(SURROUND_SPECIFIED_BOUNDS, &specifiedMins, &specifiedMaxs);
  pCollision->WorldSpaceSurroundingBounds(&mins, &maxs);
  ExpectNear(mins, Vector(90, -10, -10));

  // The cached box moves with the origin.
  pEnt->SetAbsOrigin(Vector(0, 0, 0));
  pCollision->WorldSpaceSurroundingBounds(&mins, &maxs);
  ExpectNear(maxs, Vector(10, 10, 10));
}

TEST(CollisionProperty, CollisionSpaceTurnsWithTheEntity) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  CCollisionProperty *pCollision = pEnt->CollisionProp();
  pCollision->SetSolid(SOLID_OBB);
  pCollision->SetCollisionBounds(Vector(0, -1, -1), Vector(10, 1, 1));
  pEnt->SetAbsOrigin(Vector(5, 5, 0));
  pEnt->SetAbsAngles(QAngle(0, 90, 0));

  // The box points along +y now.
  EXPECT_TRUE(pCollision->IsPointInBounds(Vector(5, 14, 0)));
  EXPECT_FALSE(pCollision->IsPointInBounds(Vector(14, 5, 0)));
  Vector nearest;
  pCollision->CalcNearestPoint(Vector(5, 30, 0), &nearest);
  ExpectNear(nearest, Vector(5, 15, 0));
  EXPECT_NEAR(pCollision->CalcDistanceFromPoint(Vector(5, 30, 0)), 15.0f, 1e-3f);
  ExpectNear(pEnt->WorldSpaceCenter(), Vector(5, 10, 0));

  // A box entity stays world aligned whatever its angles.
  pCollision->SetSolid(SOLID_BBOX);
  EXPECT_TRUE(pCollision->IsPointInBounds(Vector(14, 5, 0)));
}

TEST(CollisionProperty, SolidityChanges) {
  ASSERT_TRUE(IGameSystem::InitAllSystems());
  EntitySlots slots;
  CTestEntity *pRoot = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pChild->SetParent(pRoot);
  pChild->CollisionProp()->SetSolid(SOLID_BSP);
  EXPECT_EQ(pChild->CollisionProp()->GetSolid(), SOLID_VPHYSICS) << "a brush under a parent that is no brush";

  // An unparented brush aligns its descendants to itself.
  pRoot->CollisionProp()->SetSolid(SOLID_BSP);
  EXPECT_TRUE(pChild->CollisionProp()->IsSolidFlagSet(FSOLID_ROOT_PARENT_ALIGNED));

  // Debris needs triggers that touch debris.
  pRoot->m_CollisionGroup = 1;
  EXPECT_EQ(pRoot->CollisionProp()->GetRequiredTriggerFlags(), FSOLID_TRIGGER_TOUCH_DEBRIS);
  pRoot->m_CollisionGroup = 0;
  EXPECT_EQ(pRoot->CollisionProp()->GetRequiredTriggerFlags(), FSOLID_TRIGGER);

  // Losing solidity with touches going on looks at them again.
  CTestEntity *pOther = slots.Networked();
  pOther->CollisionProp()->SetSolid(SOLID_BBOX);
  trace_t trace;
  trace.Clear();
  pRoot->PhysicsImpact(pOther, trace);
  ASSERT_TRUE(pRoot->HasDataObjectType(TOUCHLINK));
  const int stamp = pRoot->touchStamp;
  pRoot->CollisionProp()->AddSolidFlags(FSOLID_NOT_SOLID);
  EXPECT_EQ(pRoot->touchStamp, stamp + 1);
  EXPECT_TRUE(pRoot->IsEFlagSet(EFL_CHECK_UNTOUCH));
}

} // namespace
