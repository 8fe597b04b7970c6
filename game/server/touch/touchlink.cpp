// Touch and ground links: the pools, the list operations, the callbacks in
// their order, the stamps and the untouch check.
#include "touch/touchlink.h"

#include "dataobjects/dataobjects.h"
#include "entity/baseentity.h"
#include "entitylist/touchchecklist.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/mempool.h"

#include <cstdint>

namespace {

ConVar debug_touchlinks("debug_touchlinks", "0", 0, "Spew touch link activity");

CMemoryPool g_EdictTouchLinks(sizeof(touchlink_t), 2048, CMemoryPool::GROW_FAST, "g_EdictTouchLinks");
CMemoryPool g_EntityGroundLinks(sizeof(groundlink_t), 2048, CMemoryPool::GROW_FAST, "g_EntityGroundLinks");
int s_nTouchLinksInPlay = 0;
int s_nGroundLinksInPlay = 0;

trace_t s_TouchTrace;
// Lists emptied by a removal are destroyed, except while a walker that
// destroys them itself is running.
bool s_bCleanupEmptiedLists = true;
// The next link of the untouch check; a freed cursor moves on.
touchlink_t *s_pNextLink = nullptr;
bool s_bTouchFunctionsDisabled = false;

int DebugIndex(CBaseEntity *pEntity) { return pEntity && pEntity->edict() ? pEntity->entindex() : 0; }

void DebugLine(const char *pWhat, touchlink_t *pLink, CBaseEntity *pA, CBaseEntity *pB) {
  if (!debug_touchlinks.GetInt())
    return;
  Msg("%s 0x%x: %s-%s (%d-%d) [%d in play, %d max]\n", pWhat, unsigned(reinterpret_cast<uintptr_t>(pLink)),
      pA ? pA->GetDebugName() : "NULL", pB ? pB->GetDebugName() : "NULL", DebugIndex(pA), DebugIndex(pB),
      s_nTouchLinksInPlay, g_EdictTouchLinks.PeakCount());
}

CBaseEntity *Resolve(const CBaseHandle &handle) { return ToBaseEntity(handle.Get()); }

void FreeTouchLink(touchlink_t *pLink) {
  if (pLink == s_pNextLink)
    s_pNextLink = pLink->nextLink;
  --s_nTouchLinksInPlay;
  pLink->nextLink = pLink->prevLink = nullptr;
  g_EdictTouchLinks.Free(pLink);
}

void UnlinkTouchLink(touchlink_t *pLink) {
  pLink->prevLink->nextLink = pLink->nextLink;
  pLink->nextLink->prevLink = pLink->prevLink;
}

bool IsSolid(const CBaseEntity *pEntity) {
  const CCollisionProperty *pCollision = pEntity->CollisionProp();
  return pCollision->GetSolid() != SOLID_NONE && !pCollision->IsSolidFlagSet(FSOLID_NOT_SOLID);
}
bool IsTrigger(const CBaseEntity *pEntity) { return pEntity->CollisionProp()->IsSolidFlagSet(FSOLID_TRIGGER); }

} // namespace

const trace_t &GetTouchTrace() { return s_TouchTrace; }
void SetTouchFunctionsDisabled(bool bDisabled) { s_bTouchFunctionsDisabled = bDisabled; }

// --- Touches

void CBaseEntity::PhysicsTouch(CBaseEntity *pentOther) {
  if (pentOther && !IsEFlagSet(EFL_KILLME) && !pentOther->IsEFlagSet(EFL_KILLME))
    Touch(pentOther);
}

void CBaseEntity::PhysicsStartTouch(CBaseEntity *pentOther) {
  if (pentOther && !IsEFlagSet(EFL_KILLME) && !pentOther->IsEFlagSet(EFL_KILLME)) {
    StartTouch(pentOther);
    Touch(pentOther);
  }
}

touchlink_t *CBaseEntity::PhysicsMarkEntityAsTouched(CBaseEntity *other) {
  if (other == this || GetMoveParent() == other || other->GetMoveParent() == this)
    return nullptr;
  if ((GetFlags() & FL_DONTTOUCH) || (other->GetFlags() & FL_DONTTOUCH))
    return nullptr;
  if (IsTrigger(this) && IsTrigger(other) && !IsSolid(this) && !IsSolid(other))
    return nullptr;
  if (IsEFlagSet(EFL_KILLME) || other->IsEFlagSet(EFL_KILLME))
    return nullptr;

  auto *pRoot = static_cast<touchlink_t *>(GetDataObject(TOUCHLINK));
  if (pRoot) {
    for (touchlink_t *pLink = pRoot->nextLink; pLink != pRoot; pLink = pLink->nextLink) {
      if (Resolve(pLink->entityTouched) == other) {
        pLink->touchStamp = touchStamp;
        if (!s_bTouchFunctionsDisabled)
          PhysicsTouch(other);
        return pLink;
      }
    }
  } else {
    pRoot = static_cast<touchlink_t *>(CreateDataObject(TOUCHLINK));
    if (!pRoot)
      return nullptr;
    pRoot->nextLink = pRoot->prevLink = pRoot;
  }

  auto *pLink = static_cast<touchlink_t *>(g_EdictTouchLinks.Alloc());
  if (!pLink) {
    DevWarning("AllocTouchLink: failed to allocate touchlink_t.\n");
    return nullptr;
  }
  ++s_nTouchLinksInPlay;
  DebugLine("add", pLink, this, other);
  pLink->touchStamp = touchStamp;
  pLink->entityTouched = other->GetRefEHandle();
  pLink->flags = 0;
  pLink->nextLink = pRoot->nextLink;
  pLink->prevLink = pRoot;
  pRoot->nextLink->prevLink = pLink;
  pRoot->nextLink = pLink;

  const bool bShouldTouch = (IsSolid(this) && !m_Collision.IsSolidFlagSet(FSOLID_VOLUME_CONTENTS)) || IsTrigger(this);
  if (bShouldTouch && !IsTrigger(other)) {
    pLink->flags |= FTOUCHLINK_START_TOUCH;
    if (!s_bTouchFunctionsDisabled)
      PhysicsStartTouch(other);
  }
  return pLink;
}

void CBaseEntity::PhysicsMarkEntitiesAsTouching(CBaseEntity *other, trace_t &trace) {
  s_TouchTrace = trace;
  touchlink_t *pLink1 = PhysicsMarkEntityAsTouched(other);
  touchlink_t *pLink2 = other->PhysicsMarkEntityAsTouched(this);
  // Touches stay two-sided.
  if (pLink1 && !pLink2)
    PhysicsNotifyOtherOfUntouch(other, this);
  else if (!pLink1 && pLink2)
    PhysicsNotifyOtherOfUntouch(this, other);
  s_TouchTrace.Clear();
}

void CBaseEntity::PhysicsMarkEntitiesAsTouchingEventDriven(CBaseEntity *other, trace_t &trace) {
  s_TouchTrace = trace;
  s_TouchTrace.entity = other;
  if (touchlink_t *pLink = PhysicsMarkEntityAsTouched(other))
    pLink->touchStamp = -1;
  s_TouchTrace.entity = this;
  if (touchlink_t *pLink = other->PhysicsMarkEntityAsTouched(this))
    pLink->touchStamp = -1;
  s_TouchTrace.Clear();
}

void CBaseEntity::PhysicsImpact(CBaseEntity *other, trace_t &trace) {
  if (!other || (GetFlags() & FL_KILLME) || (other->GetFlags() & FL_KILLME))
    return;
  PhysicsMarkEntitiesAsTouching(other, trace);
}

void PhysicsRemoveToucher(CBaseEntity *pEntity, touchlink_t *pLink) {
  CBaseEntity *pTouched = Resolve(pLink->entityTouched);
  if ((pLink->flags & FTOUCHLINK_START_TOUCH) && pTouched && pEntity)
    pEntity->EndTouch(pTouched);
  UnlinkTouchLink(pLink);
  DebugLine("remove", pLink, pTouched, pEntity);
  FreeTouchLink(pLink);
}

void PhysicsNotifyOtherOfUntouch(CBaseEntity *pEntity, CBaseEntity *pOther) {
  if (!pOther)
    return;
  auto *pRoot = static_cast<touchlink_t *>(pOther->GetDataObject(TOUCHLINK));
  if (!pRoot)
    return;
  for (touchlink_t *pLink = pRoot->nextLink; pLink != pRoot; pLink = pLink->nextLink) {
    if (Resolve(pLink->entityTouched) == pEntity) {
      PhysicsRemoveToucher(pOther, pLink);
      break;
    }
  }
  if (s_bCleanupEmptiedLists && pRoot->nextLink == pRoot)
    pOther->DestroyDataObject(TOUCHLINK);
}

void PhysicsRemoveTouchedList(CBaseEntity *pEntity) {
  auto *pRoot = static_cast<touchlink_t *>(pEntity->GetDataObject(TOUCHLINK));
  if (pRoot) {
    const bool bSaved = s_bCleanupEmptiedLists;
    s_bCleanupEmptiedLists = false;
    for (touchlink_t *pLink = pRoot->nextLink; pLink != pRoot;) {
      touchlink_t *pNext = pLink->nextLink;
      CBaseEntity *pTouched = Resolve(pLink->entityTouched);
      // The other side hears its end; this side owes none.
      PhysicsNotifyOtherOfUntouch(pEntity, pTouched);
      DebugLine("remove", pLink, pTouched, pEntity);
      if (pNext == s_pNextLink || pLink == s_pNextLink)
        s_pNextLink = pNext;
      --s_nTouchLinksInPlay;
      pLink->nextLink = pLink->prevLink = nullptr;
      g_EdictTouchLinks.Free(pLink);
      pLink = pNext;
    }
    s_bCleanupEmptiedLists = bSaved;
    pEntity->DestroyDataObject(TOUCHLINK);
  }
  pEntity->touchStamp = 0;
}

void CBaseEntity::PhysicsCheckForEntityUntouch() {
  auto *pRoot = static_cast<touchlink_t *>(GetDataObject(TOUCHLINK));
  if (pRoot) {
    const bool bSaved = s_bCleanupEmptiedLists;
    s_bCleanupEmptiedLists = false;
    touchlink_t *pLink = pRoot->nextLink;
    while (pLink != pRoot) {
      s_pNextLink = pLink->nextLink;
      CBaseEntity *pTouched = Resolve(pLink->entityTouched);
      if (pLink->touchStamp == -1) {
        if (pTouched)
          PhysicsTouch(pTouched);
      } else if (pLink->touchStamp != touchStamp) {
        PhysicsNotifyOtherOfUntouch(this, pTouched);
        PhysicsRemoveToucher(this, pLink);
      }
      pLink = s_pNextLink;
    }
    s_bCleanupEmptiedLists = bSaved;
    if (pRoot->nextLink == pRoot)
      DestroyDataObject(TOUCHLINK);
  }
  s_pNextLink = nullptr;
  SetCheckUntouch(false);
}

void CBaseEntity::SetCheckUntouch(bool check) {
  if (check) {
    ++touchStamp;
    if (!IsEFlagSet(EFL_CHECK_UNTOUCH)) {
      AddEFlags(EFL_CHECK_UNTOUCH);
      g_TouchManager.AddEntity(this);
    }
  } else {
    RemoveEFlags(EFL_CHECK_UNTOUCH);
    g_TouchManager.RemoveEntity(this);
  }
}

// --- Ground links

void CBaseEntity::SetGroundEntity(CBaseEntity *ground) {
  CBaseEntity *pOld = m_hGroundEntity.Get();
  if (pOld == ground)
    return;
  NetworkStateChanged_m_hGroundEntity(&m_hGroundEntity);
  m_hGroundEntity = ground;
  if (pOld)
    PhysicsNotifyOtherOfGroundRemoval(this, pOld);
  if (ground) {
    ground->AddEntityToGroundList(this);
    AddFlag(FL_ONGROUND);
  } else {
    RemoveFlag(FL_ONGROUND);
  }
}

void CBaseEntity::AddEntityToGroundList(CBaseEntity *other) {
  if (!other || other == this || other->IsEFlagSet(EFL_KILLME))
    return;
  auto *pRoot = static_cast<groundlink_t *>(GetDataObject(GROUNDLINK));
  if (pRoot) {
    for (groundlink_t *pLink = pRoot->nextLink; pLink != pRoot; pLink = pLink->nextLink)
      if (Resolve(pLink->entity) == other)
        return;
  } else {
    pRoot = static_cast<groundlink_t *>(CreateDataObject(GROUNDLINK));
    if (!pRoot)
      return;
    pRoot->nextLink = pRoot->prevLink = pRoot;
  }
  auto *pLink = static_cast<groundlink_t *>(g_EntityGroundLinks.Alloc());
  if (!pLink) {
    DevMsg("AllocGroundLink: failed to allocate groundlink_t.!!!\n");
    return;
  }
  ++s_nGroundLinksInPlay;
  pLink->entity = other->GetRefEHandle();
  pLink->nextLink = pRoot->nextLink;
  pLink->prevLink = pRoot;
  pRoot->nextLink->prevLink = pLink;
  pRoot->nextLink = pLink;
  if (!IsEFlagSet(EFL_KILLME) && !other->IsEFlagSet(EFL_KILLME))
    other->AddFlag(FL_ONGROUND);
}

void PhysicsRemoveGround(CBaseEntity *pOther, groundlink_t *pLink) {
  if (CBaseEntity *pStanding = Resolve(pLink->entity); pStanding && pOther)
    pStanding->RemoveFlag(FL_ONGROUND);
  pLink->prevLink->nextLink = pLink->nextLink;
  pLink->nextLink->prevLink = pLink->prevLink;
  --s_nGroundLinksInPlay;
  g_EntityGroundLinks.Free(pLink);
}

void PhysicsNotifyOtherOfGroundRemoval(CBaseEntity *pEntity, CBaseEntity *pOther) {
  if (!pOther)
    return;
  auto *pRoot = static_cast<groundlink_t *>(pOther->GetDataObject(GROUNDLINK));
  if (!pRoot)
    return;
  for (groundlink_t *pLink = pRoot->nextLink; pLink != pRoot; pLink = pLink->nextLink) {
    if (Resolve(pLink->entity) == pEntity) {
      PhysicsRemoveGround(pOther, pLink);
      break;
    }
  }
  if (pRoot->nextLink == pRoot)
    pOther->DestroyDataObject(GROUNDLINK);
}

void PhysicsRemoveGroundList(CBaseEntity *pEntity) {
  auto *pRoot = static_cast<groundlink_t *>(pEntity->GetDataObject(GROUNDLINK));
  if (!pRoot)
    return;
  for (groundlink_t *pLink = pRoot->nextLink; pLink != pRoot;) {
    groundlink_t *pNext = pLink->nextLink;
    PhysicsNotifyOtherOfGroundRemoval(pEntity, Resolve(pLink->entity));
    --s_nGroundLinksInPlay;
    g_EntityGroundLinks.Free(pLink);
    pLink = pNext;
  }
  pEntity->DestroyDataObject(GROUNDLINK);
}
