// The entity's collision property: record, description and plain setters.
#include "collision/collisionproperty.h"

#include "collision/dirtypartitionlist.h"
#include "dataobjects/dataobjects.h"
#include "entity/baseentity.h"
#include "hierarchy/hierarchy.h"
#include "gameinterface/engineinterfaces.h"
#include "mathlib/mathlib.h"

#include "ispatialpartition.h"

BEGIN_SIMPLE_DATADESC(CCollisionProperty)
DEFINE_FIELD(m_vecMins, FIELD_VECTOR),
    DEFINE_FIELD(m_vecMaxs, FIELD_VECTOR),
    DEFINE_KEYFIELD(m_nSolidType, FIELD_CHARACTER, "solid"),
    DEFINE_FIELD(m_usSolidFlags, FIELD_SHORT),
    DEFINE_FIELD(m_nSurroundType, FIELD_CHARACTER),
    DEFINE_FIELD(m_flRadius, FIELD_FLOAT),
    DEFINE_FIELD(m_triggerBloat, FIELD_CHARACTER),
    DEFINE_FIELD(m_vecSpecifiedSurroundingMins, FIELD_VECTOR),
    DEFINE_FIELD(m_vecSpecifiedSurroundingMaxs, FIELD_VECTOR),
    DEFINE_FIELD(m_vecSurroundingMins, FIELD_VECTOR),
    DEFINE_FIELD(m_vecSurroundingMaxs, FIELD_VECTOR),
END_DATADESC()

void CCollisionProperty::Init(CBaseEntity *pEntity) {
  m_pOuter = pEntity;
  m_vecMins.Init();
  m_vecMaxs.Init();
  m_flRadius = 0.0f;
  m_triggerBloat = 0;
  m_usSolidFlags = 0;
  m_nSolidType = SOLID_NONE;
  m_nSurroundType = 0;
  m_vecSpecifiedSurroundingMins.Init();
  m_vecSpecifiedSurroundingMaxs.Init();
  m_vecSurroundingMins.Init();
  m_vecSurroundingMaxs.Init();
  m_Partition = 0xFFFF;
  NetworkStateChanged(nullptr);
}

IHandleEntity *CCollisionProperty::GetEntityHandle() { return m_pOuter; }

int CCollisionProperty::GetCollisionGroup() const { return m_pOuter->GetCollisionGroup(); }

void CCollisionProperty::NetworkStateChanged(void *pVar) {
  if (!m_pOuter)
    return;
  if (pVar)
    m_pOuter->NetworkStateChanged(pVar);
  else
    m_pOuter->NetworkProp()->NetworkStateChanged();
}

void CCollisionProperty::SetSolid(SolidType_t val) {
  if (m_nSolidType == val)
    return;
  const bool bWasSolid = IsSolid();
  MarkSurroundingBoundsDirty();

  if (val == SOLID_BSP) {
    if (m_pOuter->GetMoveParent()) {
      // A brush under a parent that is no brush moves as a physics shape.
      if (m_pOuter->GetRootMoveParent()->CollisionProp()->GetSolid() != SOLID_BSP)
        val = SOLID_VPHYSICS;
    } else {
      CUtlVector<CBaseEntity *> children;
      GetAllChildren(m_pOuter, children);
      for (int i = 0; i < children.Count(); ++i)
        children[i]->CollisionProp()->AddSolidFlags(FSOLID_ROOT_PARENT_ALIGNED);
    }
  }

  NetworkStateChanged(&m_nSolidType);
  m_nSolidType = static_cast<unsigned char>(val);
  m_pOuter->CollisionRulesChanged();
  UpdatePartitionLists();
  if (bWasSolid && !IsSolid())
    CheckForUntouch();
}

void CCollisionProperty::SetSolidFlags(int flags) {
  const int oldFlags = m_usSolidFlags;
  if (oldFlags == flags)
    return;
  NetworkStateChanged(&m_usSolidFlags);
  m_usSolidFlags = static_cast<unsigned short>(flags);
  const int changed = oldFlags ^ flags;
  if (changed & (FSOLID_FORCE_WORLD_ALIGNED | FSOLID_USE_TRIGGER_BOUNDS))
    MarkSurroundingBoundsDirty();
  if (changed & (FSOLID_NOT_SOLID | FSOLID_TRIGGER)) {
    m_pOuter->CollisionRulesChanged();
    UpdatePartitionLists();
    CheckForUntouch();
  }
}

void CCollisionProperty::CheckForUntouch() {
  if (!IsSolid() && !IsSolidFlagSet(FSOLID_TRIGGER) && m_pOuter->HasDataObjectType(TOUCHLINK))
    m_pOuter->SetCheckUntouch(true);
}

void CCollisionProperty::SetSurroundingBoundsType(int type, const Vector *pMins, const Vector *pMaxs) {
  if (m_nSurroundType != type) {
    NetworkStateChanged(&m_nSurroundType);
    m_nSurroundType = static_cast<unsigned char>(type);
  }
  if (type != SURROUND_SPECIFIED_BOUNDS) {
    MarkSurroundingBoundsDirty();
    return;
  }
  const Vector mins = pMins ? *pMins : vec3_origin;
  const Vector maxs = pMaxs ? *pMaxs : vec3_origin;
  if (!(m_vecSpecifiedSurroundingMins == mins)) {
    NetworkStateChanged(&m_vecSpecifiedSurroundingMins);
    m_vecSpecifiedSurroundingMins = mins;
  }
  if (!(m_vecSpecifiedSurroundingMaxs == maxs)) {
    NetworkStateChanged(&m_vecSpecifiedSurroundingMaxs);
    m_vecSpecifiedSurroundingMaxs = maxs;
  }
  m_vecSurroundingMins = mins;
  m_vecSurroundingMaxs = maxs;
}

void CCollisionProperty::SetCollisionBounds(const Vector &mins, const Vector &maxs) {
  if (m_vecMins == mins && m_vecMaxs == maxs)
    return;
  if (!(m_vecMins == mins)) {
    NetworkStateChanged(&m_vecMins);
    m_vecMins = mins;
  }
  if (!(m_vecMaxs == maxs)) {
    NetworkStateChanged(&m_vecMaxs);
    m_vecMaxs = maxs;
  }
  m_flRadius = (maxs - mins).Length() * 0.5f;
  MarkSurroundingBoundsDirty();
}

CCollisionProperty::~CCollisionProperty() { DestroyPartitionHandle(); }

void CCollisionProperty::MarkSurroundingBoundsDirty() {
  // The world never moves; entities without a slot are in no partition.
  if (!m_pOuter || !m_pOuter->edict() || m_pOuter->entindex() == 0)
    return;
  m_pOuter->AddEFlags(EFL_DIRTY_SURROUNDING_COLLISION_BOUNDS);
  MarkPartitionHandleDirty();
  m_pOuter->NetworkProp()->MarkPVSInformationDirty();
}

void CCollisionProperty::MarkPartitionHandleDirty() {
  if (!m_pOuter || m_pOuter->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION) || !m_pOuter->GetRefEHandle().IsValid())
    return;
  g_DirtyListSpatialPartition.AddEntity(m_pOuter);
  m_pOuter->AddEFlags(EFL_DIRTY_SPATIAL_PARTITION);
}

int CCollisionProperty::GetPartitionMask() const {
  if (!m_pOuter->edict() || m_pOuter->entindex() == 0)
    return 0;
  if (!IsSolid()) {
    if (!IsSolidFlagSet(FSOLID_TRIGGER))
      return m_pOuter->IsEFlagSet(EFL_USE_PARTITION_WHEN_NOT_SOLID) ? PARTITION_NONSTATIC : 0;
  }
  int mask = IsSolidFlagSet(FSOLID_NOT_SOLID) ? PARTITION_NONSTATIC : (PARTITION_NONSTATIC | PARTITION_SOLID);
  if (IsSolidFlagSet(FSOLID_TRIGGER))
    mask |= PARTITION_TRIGGERS;
  switch (m_pOuter->GetMoveType()) {
  case MOVETYPE_NONE:
  case MOVETYPE_MPHYSICS:
  case MOVETYPE_PUSH:
  case MOVETYPE_NOCLIP:
    break;
  default:
    mask |= PARTITION_GAME_MOVEMENT;
    break;
  }
  return mask;
}

void CCollisionProperty::UpdatePartitionLists() {
  if (m_Partition != PARTITION_INVALID_HANDLE && partition)
    partition->RemoveAndInsert(~0, GetPartitionMask(), m_Partition);
}

void CCollisionProperty::UpdatePartition() {
  if (!m_pOuter->IsEFlagSet(EFL_DIRTY_SPATIAL_PARTITION))
    return;
  m_pOuter->RemoveEFlags(EFL_DIRTY_SPATIAL_PARTITION);
  if (!m_pOuter->edict())
    return;
  // Without the engine's partition (a library not yet initialised) the
  // entity has no entry and nothing is placed.
  if (!partition)
    return;
  if (m_Partition == PARTITION_INVALID_HANDLE) {
    m_Partition = partition->CreateHandle(m_pOuter);
    UpdatePartitionLists();
  }
  if (!IsSolid() && !IsSolidFlagSet(FSOLID_TRIGGER) && !m_pOuter->IsEFlagSet(EFL_USE_PARTITION_WHEN_NOT_SOLID))
    return;
  Vector mins, maxs;
  if (m_flRadius == 0.0f) {
    mins = maxs = GetCollisionOrigin();
  } else {
    WorldSpaceSurroundingBounds(&mins, &maxs);
    mins -= Vector(1, 1, 1);
    maxs += Vector(1, 1, 1);
  }
  if (m_Partition != PARTITION_INVALID_HANDLE)
    partition->ElementMoved(m_Partition, mins, maxs);
}

void CCollisionProperty::DestroyPartitionHandle() {
  if (m_Partition == PARTITION_INVALID_HANDLE)
    return;
  if (partition)
    partition->DestroyHandle(m_Partition);
  m_Partition = PARTITION_INVALID_HANDLE;
}

Vector CCollisionProperty::WorldSpaceCenter() const {
  Vector world;
  CollisionToWorldSpace(OBBCenter(), &world);
  return world;
}
