// The entity's collision property: record, description and plain setters.
#include "collision/collisionproperty.h"

#include "entity/baseentity.h"
#include "mathlib/mathlib.h"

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
  NetworkStateChanged(&m_nSolidType);
  m_nSolidType = static_cast<unsigned char>(val);
}

void CCollisionProperty::SetSolidFlags(int flags) {
  if (m_usSolidFlags == flags)
    return;
  NetworkStateChanged(&m_usSolidFlags);
  m_usSolidFlags = static_cast<unsigned short>(flags);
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

void CCollisionProperty::MarkSurroundingBoundsDirty() {
  m_pOuter->AddEFlags(EFL_DIRTY_SURROUNDING_COLLISION_BOUNDS);
}

Vector CCollisionProperty::WorldSpaceCenter() const {
  const Vector center = OBBCenter();
  // Boxes of these kinds stay aligned with the world's axes.
  if (m_nSolidType == SOLID_NONE || m_nSolidType == SOLID_BBOX)
    return m_pOuter->GetAbsOrigin() + center;
  Vector world;
  VectorTransform(center, m_pOuter->EntityToWorldTransform(), world);
  return world;
}
