// The entity's placement: local values (authoritative, sent) and absolute
// values (derived on demand and cached), the rules that mark the cache
// stale, and the setters of either kind.
#include "entity/baseentity.h"

#include "dataobjects/dataobjects.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "mathlib/mathlib.h"
#include "seams/baseentity_seam.h"

#include <cmath>

namespace {

float CurTime() { return gpGlobals ? gpGlobals->curtime : 0.0f; }

bool IsFinite(const Vector &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Surrounding-box kinds whose box turns with the entity only for solid
// shapes that are not world-aligned boxes.
bool AnglesMoveSurroundingBounds(const CCollisionProperty &collision) {
  if (collision.IsSolidFlagSet(FSOLID_ROOT_PARENT_ALIGNED))
    return true;
  switch (collision.GetSurroundingBoundsType()) {
  case 0:
  case 1:
  case 6:
    return !collision.IsSolidFlagSet(FSOLID_FORCE_WORLD_ALIGNED) && collision.GetSolid() != SOLID_NONE &&
           collision.GetSolid() != SOLID_BBOX;
  case 3:
  case 5:
  case 7:
    return false;
  default:
    return true;
  }
}

} // namespace

// --- Derived values

const Vector &CBaseEntity::GetAbsOrigin() const {
  const_cast<CBaseEntity *>(this)->CalcAbsolutePosition();
  return m_vecAbsOrigin;
}

const QAngle &CBaseEntity::GetAbsAngles() const {
  const_cast<CBaseEntity *>(this)->CalcAbsolutePosition();
  return m_angAbsRotation;
}

const matrix3x4_t &CBaseEntity::EntityToWorldTransform() const {
  const_cast<CBaseEntity *>(this)->CalcAbsolutePosition();
  return m_rgflCoordinateFrame;
}

const Vector &CBaseEntity::GetAbsVelocity() const {
  const_cast<CBaseEntity *>(this)->CalcAbsoluteVelocity();
  return m_vecAbsVelocity;
}

void CBaseEntity::InvalidatePhysicsRecursive(int nChangeFlags) {
  int nDirtyFlags = (nChangeFlags & VELOCITY_CHANGED) ? EFL_DIRTY_ABSVELOCITY : 0;

  if (nChangeFlags & POSITION_CHANGED) {
    m_Network.MarkPVSInformationDirty();
    nDirtyFlags |= EFL_DIRTY_ABSTRANSFORM;
    // The world (slot 0) never moves in the partition.
    if (edict() && entindex() != 0)
      m_Collision.MarkPartitionHandleDirty();
  }

  bool bSurroundingMarked = false;
  if (nChangeFlags & ANGLES_CHANGED) {
    if (AnglesMoveSurroundingBounds(m_Collision)) {
      m_Collision.MarkSurroundingBoundsDirty();
      bSurroundingMarked = true;
    }
    nChangeFlags |= POSITION_CHANGED | VELOCITY_CHANGED;
    nDirtyFlags |= EFL_DIRTY_ABSTRANSFORM;
  }
  if ((nChangeFlags & SEQUENCE_CHANGED) && !bSurroundingMarked && m_Collision.GetSurroundingBoundsType() == 7)
    m_Collision.MarkSurroundingBoundsDirty();

  AddEFlags(nDirtyFlags);

  // An animation or bounds change moves children through their attachments
  // only; every other change passes on as it came.
  const bool bAnimation = (nChangeFlags & (ANIMATION_CHANGED | BOUNDS_CHANGED)) != 0;
  const int nChildFlags = bAnimation ? (POSITION_CHANGED | ANGLES_CHANGED | VELOCITY_CHANGED)
                                     : (nChangeFlags & ~SEQUENCE_CHANGED);
  const bool bOwnBits = (nChangeFlags & (POSITION_CHANGED | ANGLES_CHANGED | VELOCITY_CHANGED)) != 0;
  for (CBaseEntity *pChild = FirstMoveChild(); pChild; pChild = pChild->NextMovePeer()) {
    if (bOwnBits || !bAnimation || pChild->m_iParentAttachment != 0)
      pChild->InvalidatePhysicsRecursive(nChildFlags);
  }

  if ((nChildFlags & (POSITION_CHANGED | ANGLES_CHANGED | ANIMATION_CHANGED)) && GetBaseAnimating())
    Animating_InvalidateBoneCache(this);
}

matrix3x4_t &CBaseEntity::GetParentToWorldTransform(matrix3x4_t &tempMatrix) {
  CBaseEntity *pMoveParent = GetMoveParent();
  if (!pMoveParent) {
    MatrixSetIdentity(tempMatrix);
    return tempMatrix;
  }
  if (m_iParentAttachment != 0 && Animating_GetAttachmentMatrix(pMoveParent, m_iParentAttachment, tempMatrix))
    return tempMatrix;
  tempMatrix = pMoveParent->EntityToWorldTransform();
  return tempMatrix;
}

void CBaseEntity::CalcAbsolutePosition() {
  if (!IsEFlagSet(EFL_DIRTY_ABSTRANSFORM))
    return;
  RemoveEFlags(EFL_DIRTY_ABSTRANSFORM);

  AnglesAndOriginToMatrix(m_angRotation, m_vecOrigin, m_rgflCoordinateFrame);
  if (CBaseEntity *pMoveParent = GetMoveParent()) {
    matrix3x4_t parentFrame;
    GetParentToWorldTransform(parentFrame);
    ConcatenateTransforms(parentFrame, m_rgflCoordinateFrame, m_rgflCoordinateFrame);
    m_vecAbsOrigin = m_rgflCoordinateFrame.GetOrigin();
    // Reading angles back from a matrix loses precision; a child that does
    // not turn against its parent takes the parent's angles as they are.
    if (m_angRotation == QAngle(0, 0, 0) && m_iParentAttachment == 0)
      m_angAbsRotation = pMoveParent->GetAbsAngles();
    else
      MatrixToAngles(m_rgflCoordinateFrame, m_angAbsRotation);
  } else {
    m_vecAbsOrigin = m_vecOrigin;
    m_angAbsRotation = m_angRotation;
  }
  ReportPositionChanged(this);
}

void CBaseEntity::CalcAbsoluteVelocity() {
  if (!IsEFlagSet(EFL_DIRTY_ABSVELOCITY))
    return;
  RemoveEFlags(EFL_DIRTY_ABSVELOCITY);

  CBaseEntity *pMoveParent = GetMoveParent();
  if (!pMoveParent) {
    m_vecAbsVelocity = m_vecVelocity;
    return;
  }
  VectorRotate(m_vecVelocity, pMoveParent->EntityToWorldTransform(), m_vecAbsVelocity);
  m_vecAbsVelocity += pMoveParent->GetAbsVelocity();
}

// --- Local setters

void CBaseEntity::SetLocalOrigin(const Vector &origin) {
  if (!IsFinite(origin) || m_vecOrigin == origin)
    return;
  InvalidatePhysicsRecursive(POSITION_CHANGED);
  SetNetworked(m_vecOrigin, origin);
  SetNetworked(m_flSimulationTime, CurTime());
  UpdateCell();
}

void CBaseEntity::SetLocalAngles(const QAngle &angles) {
  if (m_angRotation == angles)
    return;
  InvalidatePhysicsRecursive(ANGLES_CHANGED);
  SetNetworked(m_angRotation, angles);
  SetNetworked(m_flSimulationTime, CurTime());
}

void CBaseEntity::SetLocalVelocity(const Vector &velocity) {
  if (m_vecVelocity == velocity)
    return;
  InvalidatePhysicsRecursive(VELOCITY_CHANGED);
  NetworkStateChanged_m_vecVelocity(&m_vecVelocity);
  m_vecVelocity = velocity;
}

void CBaseEntity::SetLocalAngularVelocity(const QAngle &angVelocity) {
  if (!(m_vecAngVelocity == angVelocity))
    m_vecAngVelocity = angVelocity;
}

void CBaseEntity::SetBaseVelocity(const Vector &velocity) {
  if (m_vecBaseVelocity == velocity)
    return;
  NetworkStateChanged_m_vecBaseVelocity(&m_vecBaseVelocity);
  m_vecBaseVelocity = velocity;
}

// --- Absolute setters: the entity itself stays valid, its children become
// stale, and the local value is derived back through the parent.

void CBaseEntity::SetAbsOrigin(const Vector &absOrigin) {
  CalcAbsolutePosition();
  if (m_vecAbsOrigin == absOrigin)
    return;
  InvalidatePhysicsRecursive(POSITION_CHANGED);
  RemoveEFlags(EFL_DIRTY_ABSTRANSFORM);
  m_vecAbsOrigin = absOrigin;
  m_rgflCoordinateFrame.SetOrigin(absOrigin);

  Vector localOrigin = absOrigin;
  if (GetMoveParent()) {
    matrix3x4_t parentFrame;
    VectorInverseTransform(absOrigin, GetParentToWorldTransform(parentFrame), localOrigin);
  }
  if (!(m_vecOrigin == localOrigin)) {
    SetNetworked(m_vecOrigin, localOrigin);
    SetNetworked(m_flSimulationTime, CurTime());
    UpdateCell();
  }
  ReportPositionChanged(this);
}

void CBaseEntity::SetAbsAngles(const QAngle &absAngles) {
  CalcAbsolutePosition();
  if (m_angAbsRotation == absAngles)
    return;
  InvalidatePhysicsRecursive(ANGLES_CHANGED);
  RemoveEFlags(EFL_DIRTY_ABSTRANSFORM);
  m_angAbsRotation = absAngles;
  AnglesAndOriginToMatrix(absAngles, m_vecAbsOrigin, m_rgflCoordinateFrame);

  QAngle localAngles = absAngles;
  if (CBaseEntity *pMoveParent = GetMoveParent()) {
    if (pMoveParent->GetAbsAngles() == absAngles) {
      localAngles.Init();
    } else {
      // The parent's own frame: an attachment plays no part here.
      matrix3x4_t parentInverse, local;
      MatrixInvertRigid(pMoveParent->EntityToWorldTransform(), parentInverse);
      ConcatenateTransforms(parentInverse, m_rgflCoordinateFrame, local);
      MatrixToAngles(local, localAngles);
    }
  }
  if (!(m_angRotation == localAngles)) {
    SetNetworked(m_angRotation, localAngles);
    SetNetworked(m_flSimulationTime, CurTime());
  }
}

void CBaseEntity::SetAbsVelocity(const Vector &absVelocity) {
  if (m_vecAbsVelocity == absVelocity)
    return;
  InvalidatePhysicsRecursive(VELOCITY_CHANGED);
  RemoveEFlags(EFL_DIRTY_ABSVELOCITY);
  m_vecAbsVelocity = absVelocity;

  Vector localVelocity = absVelocity;
  if (CBaseEntity *pMoveParent = GetMoveParent()) {
    const Vector relative = absVelocity - pMoveParent->GetAbsVelocity();
    VectorInverseRotate(relative, pMoveParent->EntityToWorldTransform(), localVelocity);
  }
  if (!(m_vecVelocity == localVelocity)) {
    NetworkStateChanged_m_vecVelocity(&m_vecVelocity);
    m_vecVelocity = localVelocity;
  }
}

void CBaseEntity::AddAbsVelocity(const Vector &velocity) {
  if (velocity == vec3_origin)
    return;
  if (GetMoveType() == MOVETYPE_MPHYSICS) {
    PhysicsIntegration_AddVelocity(this, velocity);
    return;
  }
  SetAbsVelocity(GetAbsVelocity() + velocity);
}

// --- Queries

void CBaseEntity::ParentSpaceToWorldSpace(const Vector &in, Vector &out) {
  CBaseEntity *pMoveParent = GetMoveParent();
  if (!pMoveParent) {
    out = in;
    return;
  }
  VectorTransform(in, pMoveParent->EntityToWorldTransform(), out);
}

void CBaseEntity::GetVectors(Vector *forward, Vector *right, Vector *up) const {
  const matrix3x4_t &frame = EntityToWorldTransform();
  if (forward)
    MatrixGetColumn(frame, 0, *forward);
  if (right) {
    MatrixGetColumn(frame, 1, *right);
    *right = -*right; // column 1 points left
  }
  if (up)
    MatrixGetColumn(frame, 2, *up);
}

void CBaseEntity::GetVelocity(Vector *vVelocity, AngularImpulse *vAngVelocity) {
  if (GetMoveType() == MOVETYPE_MPHYSICS && VPhysicsGetObject()) {
    PhysicsIntegration_GetVelocity(this, vVelocity, vAngVelocity);
    return;
  }
  if (vVelocity)
    *vVelocity = GetAbsVelocity();
  if (vAngVelocity)
    vAngVelocity->Init(m_vecAngVelocity.x, m_vecAngVelocity.y, m_vecAngVelocity.z);
}

CBaseEntity *CBaseEntity::GetRootMoveParent() {
  CBaseEntity *pEntity = this;
  while (CBaseEntity *pParent = pEntity->GetMoveParent())
    pEntity = pParent;
  return pEntity;
}
