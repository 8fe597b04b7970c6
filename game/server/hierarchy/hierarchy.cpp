// The hierarchy's link helpers.
#include "hierarchy/hierarchy.h"

#include "entity/baseentity.h"
#include "seams/baseentity_seam.h"

namespace {

// The entity event a child receives when its move parent changes.
constexpr int kEntityEventParentChanged = 2;

void AnnounceParentChange(CBaseEntity *pChild) {
  pChild->DispatchUpdateTransmitState();
  pChild->OnEntityEvent(EntityEvent_t(kEntityEventParentChanged), nullptr);
}

} // namespace

void RecomputePlayerChildFlag(CBaseEntity *pEntity) {
  for (; pEntity; pEntity = pEntity->GetMoveParent()) {
    bool bHasPlayer = false;
    for (CBaseEntity *pChild = pEntity->FirstMoveChild(); pChild && !bHasPlayer; pChild = pChild->NextMovePeer())
      bHasPlayer = pChild->IsPlayer() || pChild->DoesHavePlayerChild();
    if (bHasPlayer == pEntity->DoesHavePlayerChild())
      return; // the ancestors already agree
    if (bHasPlayer)
      pEntity->AddEFlags(EFL_HAS_PLAYER_CHILD);
    else
      pEntity->RemoveEFlags(EFL_HAS_PLAYER_CHILD);
  }
}

void LinkChild(CBaseEntity *pParent, CBaseEntity *pChild) {
  pChild->m_hMovePeer = pParent->m_hMoveChild;
  pParent->m_hMoveChild = pChild;
  pChild->SetNetworked(pChild->m_hMoveParent, EHANDLE(pParent));
  pChild->NetworkProp()->SetNetworkParent(pParent->GetRefEHandle());
  AnnounceParentChange(pChild);
  RecomputePlayerChildFlag(pParent);
}

void UnlinkChild(CBaseEntity *pParent, CBaseEntity *pChild) {
  // Find the link that points at the child and close the gap.
  EHANDLE *pLink = &pParent->m_hMoveChild;
  while (CBaseEntity *pCur = pLink->Get()) {
    if (pCur == pChild) {
      *pLink = pChild->m_hMovePeer;
      break;
    }
    pLink = &pCur->m_hMovePeer;
  }
  pChild->SetNetworked(pChild->m_hMoveParent, EHANDLE());
  pChild->m_hMovePeer.Term();
  pChild->NetworkProp()->SetNetworkParent(CBaseHandle());
  AnnounceParentChange(pChild);
  RecomputePlayerChildFlag(pParent);
}

void UnlinkFromParent(CBaseEntity *pRemove) {
  CBaseEntity *pParent = pRemove->GetMoveParent();
  if (!pParent)
    return;
  const Vector absOrigin = pRemove->GetAbsOrigin();
  const QAngle absAngles = pRemove->GetAbsAngles();
  const Vector absVelocity = pRemove->GetAbsVelocity();

  UnlinkChild(pParent, pRemove);
  pRemove->SetLocalOrigin(absOrigin);
  pRemove->SetLocalAngles(absAngles);
  pRemove->SetLocalVelocity(absVelocity);
  if (pRemove->VPhysicsGetObject())
    PhysicsIntegration_MoveObjectToEntity(pRemove, true);
  if (pRemove->GetMoveType() != MOVETYPE_NONE && pRemove->GetMoveType() != MOVETYPE_MPHYSICS)
    pRemove->UpdateWaterState();
}

void TransferChildren(CBaseEntity *pOldParent, CBaseEntity *pNewParent) {
  while (CBaseEntity *pChild = pOldParent->FirstMoveChild()) {
    const Vector absOrigin = pChild->GetAbsOrigin();
    const QAngle absAngles = pChild->GetAbsAngles();
    const Vector absVelocity = pChild->GetAbsVelocity();
    UnlinkChild(pOldParent, pChild);
    LinkChild(pNewParent, pChild);
    // The cached absolute values still hold the old world placement; put
    // them back so the new local values are derived from it.
    pChild->InvalidatePhysicsRecursive(POSITION_CHANGED | ANGLES_CHANGED | VELOCITY_CHANGED);
    pChild->SetAbsOrigin(absOrigin);
    pChild->SetAbsAngles(absAngles);
    pChild->SetAbsVelocity(absVelocity);
  }
}

int GetAllChildren(CBaseEntity *pParent, CUtlVector<CBaseEntity *> &list) {
  if (!pParent)
    return 0;
  int count = 0;
  for (CBaseEntity *pChild = pParent->FirstMoveChild(); pChild; pChild = pChild->NextMovePeer()) {
    list.AddToTail(pChild);
    count += 1 + GetAllChildren(pChild, list);
  }
  return count;
}

int GetAllInHierarchy(CBaseEntity *pParent, CUtlVector<CBaseEntity *> &list) {
  if (!pParent)
    return 0;
  list.AddToTail(pParent);
  return 1 + GetAllChildren(pParent, list);
}
