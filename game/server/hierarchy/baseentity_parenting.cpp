// Parenting an entity (with or without one of the parent's attachments),
// following another entity's bones, and teleporting a whole hierarchy.
#include "entity/baseentity.h"

#include "hierarchy/hierarchy.h"
#include "mathlib/mathlib.h"
#include "seams/baseentity_seam.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "basis0/dbg.h"

#include <algorithm>

void CBaseEntity::SetParent(CBaseEntity *pParentEntity, int iAttachment) {
  CBaseEntity *pOldParent = m_pParent.Get();
  // The entity keeps its world placement: its local values become world values.
  UnlinkFromParent(this);

  if (pParentEntity == this)
    pParentEntity = nullptr;
  m_pParent = pParentEntity;

  if (!pParentEntity) {
    m_iParent = NULL_STRING;
    StepSimulation_ParentChanged(this, pOldParent);
    if (VPhysicsGetObject())
      PhysicsIntegration_MoveObjectToEntity(this, false);
    return;
  }

  m_iParent = pParentEntity->m_iName;
  m_Collision.RemoveSolidFlags(FSOLID_ROOT_PARENT_ALIGNED);
  if (pParentEntity->GetRootMoveParent()->m_Collision.GetSolid() == SOLID_BSP)
    m_Collision.AddSolidFlags(FSOLID_ROOT_PARENT_ALIGNED);
  else if (m_Collision.GetSolid() == SOLID_BSP)
    m_Collision.SetSolid(SOLID_VPHYSICS);

  // Server-only entities keep the parent's name but hang on no list.
  if (edict()) {
    LinkChild(pParentEntity, this);
    if (iAttachment >= 0)
      SetNetworked(m_iParentAttachment, static_cast<unsigned char>(iAttachment));

    // The current (world) placement expressed in the parent's frame.
    matrix3x4_t parentMatrix, parentInverse, worldMatrix, localMatrix;
    GetParentToWorldTransform(parentMatrix);
    AnglesAndOriginToMatrix(m_angRotation, m_vecOrigin, worldMatrix);
    MatrixInvertRigid(parentMatrix, parentInverse);
    ConcatenateTransforms(parentInverse, worldMatrix, localMatrix);
    QAngle localAngles;
    MatrixToAngles(localMatrix, localAngles);
    const Vector localOrigin = localMatrix.GetOrigin();
    SetLocalAngles(localAngles);
    UTIL_SetOrigin(this, localOrigin);
    StepSimulation_ParentChanged(this, pOldParent);
  }

  if (VPhysicsGetObject())
    PhysicsIntegration_OnParentSet(this);
  CollisionRulesChanged();
}

void CBaseEntity::SetParentAttachment(const char *szInputName, const char *szAttachment, bool bMaintainOffset) {
  CBaseEntity *pParent = m_pParent.Get();
  if (!pParent) {
    Warning("ERROR: Tried to %s for entity %s (%s), but it has no parent.\n", szInputName, GetClassname(),
            GetDebugName());
    return;
  }
  if (!pParent->GetBaseAnimating()) {
    Warning("ERROR: Tried to %s for entity %s (%s), but its parent has no model.\n", szInputName, GetClassname(),
            GetDebugName());
    return;
  }
  const int iAttachment = Animating_LookupAttachment(pParent, szAttachment);
  if (iAttachment <= 0) {
    Warning("ERROR: Tried to %s for entity %s (%s), but it has no attachment named %s.\n", szInputName,
            GetClassname(), GetDebugName(), szAttachment);
    return;
  }
  SetNetworked(m_iParentAttachment, static_cast<unsigned char>(iAttachment));
  SetParent(pParent, iAttachment);
  SetMoveType(MOVETYPE_NONE);
  if (!bMaintainOffset) {
    SetLocalOrigin(vec3_origin);
    SetLocalAngles(QAngle(0, 0, 0));
  }
}

// --- Following

void CBaseEntity::FollowEntity(CBaseEntity *pBaseEntity, bool bBoneMerge) {
  if (!pBaseEntity) {
    StopFollowingEntity();
    return;
  }
  SetParent(pBaseEntity);
  SetMoveType(MOVETYPE_NONE);
  if (bBoneMerge)
    AddEffects(EF_BONEMERGE);
  m_Collision.AddSolidFlags(FSOLID_NOT_SOLID);
  SetLocalOrigin(vec3_origin);
  SetLocalAngles(QAngle(0, 0, 0));
}

CBaseEntity *CBaseEntity::GetFollowedEntity() {
  if (!IsEffectActive(EF_BONEMERGE) || GetMoveType() != MOVETYPE_NONE)
    return nullptr;
  return GetMoveParent();
}

void CBaseEntity::StopFollowingEntity() {
  if (!GetFollowedEntity())
    return;
  SetParent(nullptr);
  RemoveEffects(EF_BONEMERGE);
  m_Collision.RemoveSolidFlags(FSOLID_NOT_SOLID);
  SetMoveType(MOVETYPE_NONE);
  CollisionRulesChanged();
}

// --- Teleporting

namespace {

// Entities whose teleport is under way; a teleport reached again from
// inside its own (through a callback) returns at once.
CUtlVector<CBaseEntity *> g_TeleportStack;

struct TeleportEntry {
  CBaseEntity *pEntity;
  Vector absOrigin;
  QAngle absAngles;
};

} // namespace

void CBaseEntity::Teleport(const Vector *newPosition, const QAngle *newAngles, const Vector *newVelocity,
                           bool bUseSlowHighAccuracyContacts) {
  if (g_TeleportStack.HasElement(this))
    return;
  g_TeleportStack.AddToTail(this);

  CUtlVector<CBaseEntity *> hierarchy;
  GetAllInHierarchy(this, hierarchy);
  CUtlVector<TeleportEntry> entries;
  for (int i = 0; i < hierarchy.Count(); ++i)
    entries.AddToTail(TeleportEntry{hierarchy[i], hierarchy[i]->GetAbsOrigin(), hierarchy[i]->GetAbsAngles()});

  for (int i = 0; i < entries.Count(); ++i) {
    CBaseEntity *pEntity = entries[i].pEntity;
    const bool bPhysics = pEntity->VPhysicsGetObject() != nullptr;
    const int savedSolidFlags = pEntity->m_Collision.GetSolidFlags();
    bool bMotionWasEnabled = false;
    if (bPhysics && bUseSlowHighAccuracyContacts) {
      bMotionWasEnabled = PhysicsIntegration_BeginTeleport(pEntity);
      pEntity->m_Collision.AddSolidFlags(FSOLID_NOT_SOLID);
    }

    if (pEntity == this) {
      if (newAngles) {
        SetLocalAngles(*newAngles);
        if (IsPlayer())
          Player_SnapEyeAngles(this, *newAngles);
      }
      if (newVelocity) {
        if (!(GetMoveType() == MOVETYPE_MPHYSICS && bPhysics))
          SetAbsVelocity(*newVelocity);
        SetBaseVelocity(vec3_origin);
      }
      if (newPosition) {
        AddEffects(EF_NOINTERP);
        UTIL_SetOrigin(this, *newPosition);
      }
    } else {
      pEntity->CalcAbsolutePosition();
    }

    if (bPhysics) {
      PhysicsIntegration_MoveObjectToEntity(pEntity, true);
      NotifyList_ReportTeleport(pEntity, entries[i].absOrigin, entries[i].absAngles);
      if (bUseSlowHighAccuracyContacts) {
        pEntity->m_Collision.SetSolidFlags(savedSolidFlags);
        PhysicsIntegration_EndTeleport(pEntity, bMotionWasEnabled, pEntity == this ? newVelocity : nullptr);
      }
    } else {
      NotifyList_ReportTeleport(pEntity, entries[i].absOrigin, entries[i].absAngles);
    }
  }

  g_TeleportStack.FindAndFastRemove(this);
  StepSimulation_Clear(this);
}
