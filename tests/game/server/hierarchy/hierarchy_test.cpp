// Parenting and placement: local values stay authoritative, absolute values
// follow the parent on demand, and the links of the hierarchy stay whole.
#include "../entity/entity_slots.h"

#include "hierarchy/hierarchy.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectNear(const Vector &a, const Vector &b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Hierarchy, NonFiniteLocalOriginIsIgnored) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SetLocalOrigin(Vector(1, 2, 3));
  (void)pEnt->GetAbsOrigin();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Vector &bad : {Vector(nan, 0, 0), Vector(0, inf, 0), Vector(0, 0, -inf)}) {
    pEnt->SetLocalOrigin(bad);
    EXPECT_EQ(pEnt->GetLocalOrigin(), Vector(1, 2, 3));
    EXPECT_FALSE(pEnt->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM));
  }
}

TEST(Hierarchy, ParentingKeepsWorldPlacementAndChildFollows) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pParent->m_iName = AllocPooledString("mover");
  pParent->SetAbsOrigin(Vector(100, 0, 0));
  pParent->SetAbsAngles(QAngle(0, 90, 0));
  pChild->SetAbsOrigin(Vector(100, 10, 0));

  pChild->SetParent(pParent);
  EXPECT_EQ(pChild->GetMoveParent(), pParent);
  EXPECT_EQ(pParent->FirstMoveChild(), pChild);
  EXPECT_EQ(pChild->m_iParent, pParent->m_iName);
  EXPECT_EQ(pChild->NetworkProp()->GetNetworkParentHandle(), pParent->GetRefEHandle());
  // Ten units along the parent's forward axis (world +y after the turn).
  ExpectNear(pChild->GetLocalOrigin(), Vector(10, 0, 0));
  ExpectNear(pChild->GetAbsOrigin(), Vector(100, 10, 0));

  // Moving the parent makes the child stale, not the parent itself.
  pParent->SetAbsOrigin(Vector(0, 0, 50));
  EXPECT_FALSE(pParent->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM));
  EXPECT_TRUE(pChild->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM));
  ExpectNear(pChild->GetAbsOrigin(), Vector(0, 10, 50));
  ExpectNear(pChild->GetLocalOrigin(), Vector(10, 0, 0));

  // Unparenting keeps the world placement as the new local values.
  pChild->SetParent(nullptr);
  EXPECT_EQ(pChild->GetMoveParent(), nullptr);
  EXPECT_EQ(pParent->FirstMoveChild(), nullptr);
  EXPECT_EQ(pChild->m_iParent, NULL_STRING);
  ExpectNear(pChild->GetLocalOrigin(), Vector(0, 10, 50));
}

TEST(Hierarchy, ChildWithZeroLocalAnglesHasExactlyItsParentsAngles) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pChild->SetParent(pParent);
  const QAngle odd(13.37f, 271.01f, -7.3f);
  pParent->SetLocalAngles(odd);
  EXPECT_EQ(pChild->GetLocalAngles(), QAngle(0, 0, 0));
  EXPECT_EQ(pChild->GetAbsAngles(), pParent->GetAbsAngles());
}

TEST(Hierarchy, AbsoluteVelocityAddsTheParentsAndTurnsWithIt) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pChild->SetParent(pParent);
  pParent->SetLocalAngles(QAngle(0, 90, 0));
  pParent->SetLocalVelocity(Vector(0, 0, 5));
  pChild->SetLocalVelocity(Vector(1, 0, 0));
  ExpectNear(pChild->GetAbsVelocity(), Vector(0, 1, 5));

  pChild->SetAbsVelocity(Vector(0, 0, 5));
  ExpectNear(pChild->GetLocalVelocity(), Vector(0, 0, 0));
}

TEST(Hierarchy, SelfParentAndServerOnlyEntities) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SetParent(pEnt);
  EXPECT_EQ(pEnt->m_pParent.Get(), nullptr);
  EXPECT_EQ(pEnt->GetMoveParent(), nullptr);

  // A server-only entity keeps the parent's name but hangs on no list.
  CTestEntity *pParent = slots.Networked();
  pParent->m_iName = AllocPooledString("holder");
  CTestEntity *pLoose = slots.ServerOnly();
  pLoose->SetLocalOrigin(Vector(4, 5, 6));
  pLoose->SetParent(pParent);
  EXPECT_EQ(pLoose->m_pParent.Get(), pParent);
  EXPECT_EQ(pLoose->m_iParent, pParent->m_iName);
  EXPECT_EQ(pLoose->GetMoveParent(), nullptr);
  EXPECT_EQ(pParent->FirstMoveChild(), nullptr);
  EXPECT_EQ(pLoose->GetLocalOrigin(), Vector(4, 5, 6));
}

TEST(Hierarchy, LinksAndDepthFirstCollection) {
  EntitySlots slots;
  CTestEntity *pRoot = slots.Networked();
  CTestEntity *pA = slots.Networked();
  CTestEntity *pB = slots.Networked();
  CTestEntity *pA1 = slots.Networked();
  pA->SetParent(pRoot);
  pB->SetParent(pRoot);
  pA1->SetParent(pA);

  // Newest child first; a child before its own children.
  CUtlVector<CBaseEntity *> list;
  EXPECT_EQ(GetAllInHierarchy(pRoot, list), 4);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], pRoot);
  EXPECT_EQ(list[1], pB);
  EXPECT_EQ(list[2], pA);
  EXPECT_EQ(list[3], pA1);
  EXPECT_EQ(pA1->GetRootMoveParent(), pRoot);
  EXPECT_EQ(GetAllInHierarchy(nullptr, list), 0);

  // Removing a middle link keeps the rest of the list.
  pRoot->SetAbsOrigin(Vector(0, 0, 0));
  pB->SetParent(nullptr);
  EXPECT_EQ(pRoot->FirstMoveChild(), pA);
  EXPECT_EQ(pA->NextMovePeer(), nullptr);

  // Transferred children keep their world placement.
  pA->SetLocalOrigin(Vector(5, 0, 0));
  pB->SetAbsOrigin(Vector(-20, 0, 0));
  TransferChildren(pRoot, pB);
  EXPECT_EQ(pRoot->FirstMoveChild(), nullptr);
  EXPECT_EQ(pA->GetMoveParent(), pB);
  ExpectNear(pA->GetAbsOrigin(), Vector(5, 0, 0));
  ExpectNear(pA->GetLocalOrigin(), Vector(25, 0, 0));
}

TEST(Hierarchy, PlayerChildFlagFollowsTheLinks) {
  EntitySlots slots;
  CTestEntity *pRoot = slots.Networked();
  CTestEntity *pMid = slots.Networked();
  CTestEntity *pPlayer = slots.Networked();
  pPlayer->m_bPlayer = true;
  pMid->SetParent(pRoot);
  pPlayer->SetParent(pMid);
  EXPECT_TRUE(pMid->DoesHavePlayerChild());
  EXPECT_TRUE(pRoot->DoesHavePlayerChild());
  pPlayer->SetParent(nullptr);
  EXPECT_FALSE(pMid->DoesHavePlayerChild());
  EXPECT_FALSE(pRoot->DoesHavePlayerChild());
}

TEST(Hierarchy, AnimationChangesReachOnlyAttachedChildren) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pPlain = slots.Networked();
  CTestEntity *pAttached = slots.Networked();
  pPlain->SetParent(pParent);
  pAttached->SetParent(pParent, 1);
  for (CBaseEntity *pEnt : {static_cast<CBaseEntity *>(pParent), static_cast<CBaseEntity *>(pPlain),
                            static_cast<CBaseEntity *>(pAttached)})
    (void)pEnt->GetAbsOrigin();

  pParent->InvalidatePhysicsRecursive(ANIMATION_CHANGED);
  EXPECT_FALSE(pParent->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM));
  EXPECT_FALSE(pPlain->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM));
  EXPECT_TRUE(pAttached->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM | EFL_DIRTY_ABSVELOCITY));

  // Angles imply position and velocity for the entity and every child.
  pParent->InvalidatePhysicsRecursive(ANGLES_CHANGED);
  EXPECT_EQ(pPlain->GetEFlags() & (EFL_DIRTY_ABSTRANSFORM | EFL_DIRTY_ABSVELOCITY),
            EFL_DIRTY_ABSTRANSFORM | EFL_DIRTY_ABSVELOCITY);
}

TEST(Hierarchy, TeleportMovesTheHierarchyAndOnlyTheRootSkipsInterpolation) {
  EntitySlots slots;
  CTestEntity *pParent = slots.Networked();
  CTestEntity *pChild = slots.Networked();
  pChild->SetAbsOrigin(Vector(0, 0, 8));
  pChild->SetParent(pParent);

  const Vector target(64, 32, 0);
  const QAngle facing(0, 180, 0);
  const Vector velocity(3, 0, 0);
  pParent->Teleport(&target, &facing, &velocity);
  ExpectNear(pParent->GetAbsOrigin(), target);
  ExpectNear(pChild->GetAbsOrigin(), Vector(64, 32, 8));
  EXPECT_EQ(pParent->GetLocalAngles(), facing);
  ExpectNear(pParent->GetAbsVelocity(), velocity);
  EXPECT_TRUE(pParent->IsEffectActive(EF_NOINTERP));
  EXPECT_FALSE(pChild->IsEffectActive(EF_NOINTERP));

  // Null arguments leave those values alone.
  pParent->Teleport(nullptr, nullptr, nullptr);
  ExpectNear(pParent->GetAbsOrigin(), target);
}

TEST(Hierarchy, FollowingAnEntity) {
  EntitySlots slots;
  CTestEntity *pLeader = slots.Networked();
  CTestEntity *pFollower = slots.Networked();
  pLeader->SetAbsOrigin(Vector(10, 10, 10));
  pFollower->SetAbsOrigin(Vector(-5, 0, 0));
  pFollower->FollowEntity(pLeader);
  EXPECT_EQ(pFollower->GetFollowedEntity(), pLeader);
  EXPECT_TRUE(pFollower->CollisionProp()->IsSolidFlagSet(FSOLID_NOT_SOLID));
  ExpectNear(pFollower->GetAbsOrigin(), Vector(10, 10, 10));

  pFollower->StopFollowingEntity();
  EXPECT_EQ(pFollower->GetFollowedEntity(), nullptr);
  EXPECT_EQ(pFollower->GetMoveParent(), nullptr);
  EXPECT_FALSE(pFollower->IsEffectActive(EF_BONEMERGE));
  EXPECT_FALSE(pFollower->CollisionProp()->IsSolidFlagSet(FSOLID_NOT_SOLID));
}

TEST(Hierarchy, SetParentAttachmentWithoutParentOrModelChangesNothing) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  pEnt->SetParentAttachment("SetParentAttachment", "hand", false);
  EXPECT_EQ(pEnt->GetMoveParent(), nullptr);
  CTestEntity *pParent = slots.Networked();
  pEnt->SetParent(pParent);
  pEnt->SetParentAttachment("SetParentAttachment", "hand", false);
  EXPECT_EQ(pEnt->GetMoveParent(), pParent);
  EXPECT_EQ(pEnt->m_iParentAttachment, 0);
}

} // namespace
