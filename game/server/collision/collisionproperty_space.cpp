// The collision property's spaces and boxes: collision space and world
// space, the trigger box and the surrounding box by its type.
#include "collision/collisionproperty.h"

#include "entity/baseentity.h"
#include "mathlib/mathlib.h"

#include <algorithm>
#include <cmath>

namespace {
const QAngle kZeroAngles(0, 0, 0);
} // namespace

bool CCollisionProperty::IsBoundsDefinedInEntitySpace() const {
  return !IsSolidFlagSet(FSOLID_FORCE_WORLD_ALIGNED) && m_nSolidType != SOLID_BBOX && m_nSolidType != SOLID_NONE;
}

const Vector &CCollisionProperty::GetCollisionOrigin() const { return m_pOuter->GetAbsOrigin(); }

const QAngle &CCollisionProperty::GetCollisionAngles() const {
  return IsBoundsDefinedInEntitySpace() ? m_pOuter->GetAbsAngles() : kZeroAngles;
}

const matrix3x4_t &CCollisionProperty::CollisionToWorldTransform() const {
  if (IsBoundsDefinedInEntitySpace())
    return m_pOuter->EntityToWorldTransform();
  // Four in turn, so that a caller may hold a few at once.
  static matrix3x4_t s_matTemp[4];
  static int s_nIndex = 0;
  matrix3x4_t &matResult = s_matTemp[s_nIndex];
  s_nIndex = (s_nIndex + 1) & 3;
  MatrixSetIdentity(matResult);
  matResult.SetOrigin(GetCollisionOrigin());
  return matResult;
}

// World aligned also when the entity does not turn.
static bool IsWorldAligned(const CCollisionProperty &collision, const QAngle &absAngles) {
  return !collision.IsBoundsDefinedInEntitySpace() || absAngles == QAngle(0, 0, 0);
}

void CCollisionProperty::CollisionToWorldSpace(const Vector &in, Vector *pResult) const {
  if (IsWorldAligned(*this, m_pOuter->GetAbsAngles()))
    *pResult = in + GetCollisionOrigin();
  else
    VectorTransform(in, CollisionToWorldTransform(), *pResult);
}

void CCollisionProperty::WorldToCollisionSpace(const Vector &in, Vector *pResult) const {
  if (IsWorldAligned(*this, m_pOuter->GetAbsAngles()))
    *pResult = in - GetCollisionOrigin();
  else
    VectorInverseTransform(in, CollisionToWorldTransform(), *pResult);
}

void CCollisionProperty::CollisionAABBToWorldAABB(const Vector &entityMins, const Vector &entityMaxs,
                                                  Vector *pWorldMins, Vector *pWorldMaxs) const {
  if (IsWorldAligned(*this, m_pOuter->GetAbsAngles())) {
    *pWorldMins = entityMins + GetCollisionOrigin();
    *pWorldMaxs = entityMaxs + GetCollisionOrigin();
    return;
  }
  // The axis-aligned box around the turned box: its centre moves, its
  // extents grow by the absolute rotation.
  const matrix3x4_t &m = CollisionToWorldTransform();
  const Vector centre = (entityMins + entityMaxs) * 0.5f;
  const Vector extents = entityMaxs - centre;
  Vector worldCentre;
  VectorTransform(centre, m, worldCentre);
  Vector worldExtents;
  for (int i = 0; i < 3; ++i)
    worldExtents[i] = std::fabs(m[i][0]) * extents.x + std::fabs(m[i][1]) * extents.y + std::fabs(m[i][2]) * extents.z;
  *pWorldMins = worldCentre - worldExtents;
  *pWorldMaxs = worldCentre + worldExtents;
}

void CCollisionProperty::NormalizedToWorldSpace(const Vector &in, Vector *pResult) const {
  Vector collisionPoint;
  for (int i = 0; i < 3; ++i)
    collisionPoint[i] = m_vecMins[i] + (m_vecMaxs[i] - m_vecMins[i]) * in[i];
  CollisionToWorldSpace(collisionPoint, pResult);
}

bool CCollisionProperty::IsPointInBounds(const Vector &vecWorldPt) const {
  Vector point;
  WorldToCollisionSpace(vecWorldPt, &point);
  for (int i = 0; i < 3; ++i)
    if (point[i] < m_vecMins[i] || point[i] > m_vecMaxs[i])
      return false;
  return true;
}

void CCollisionProperty::CalcNearestPoint(const Vector &vecWorldPt, Vector *pVecNearestWorldPt) const {
  Vector point, nearest;
  WorldToCollisionSpace(vecWorldPt, &point);
  for (int i = 0; i < 3; ++i)
    nearest[i] = std::clamp(point[i], m_vecMins[i], m_vecMaxs[i]);
  CollisionToWorldSpace(nearest, pVecNearestWorldPt);
}

float CCollisionProperty::CalcDistanceFromPoint(const Vector &vecWorldPt) const {
  Vector point, nearest;
  WorldToCollisionSpace(vecWorldPt, &point);
  for (int i = 0; i < 3; ++i)
    nearest[i] = std::clamp(point[i], m_vecMins[i], m_vecMaxs[i]);
  return (point - nearest).Length();
}

void CCollisionProperty::WorldSpaceTriggerBounds(Vector *pVecWorldMins, Vector *pVecWorldMaxs) const {
  CollisionAABBToWorldAABB(m_vecMins, m_vecMaxs, pVecWorldMins, pVecWorldMaxs);
  if (!IsSolidFlagSet(FSOLID_USE_TRIGGER_BOUNDS))
    return;
  const float bloat = m_triggerBloat;
  pVecWorldMins->x -= bloat;
  pVecWorldMins->y -= bloat;
  pVecWorldMaxs->x += bloat;
  pVecWorldMaxs->y += bloat;
  pVecWorldMaxs->z += bloat * 0.5f;
}

void CCollisionProperty::WorldSpaceSurroundingBounds(Vector *pVecMins, Vector *pVecMaxs) {
  const Vector &origin = m_pOuter->GetAbsOrigin();
  if (!m_pOuter->IsEFlagSet(EFL_DIRTY_SURROUNDING_COLLISION_BOUNDS)) {
    *pVecMins = origin + m_vecSurroundingMins;
    *pVecMaxs = origin + m_vecSurroundingMaxs;
    return;
  }
  m_pOuter->RemoveEFlags(EFL_DIRTY_SURROUNDING_COLLISION_BOUNDS);

  if (m_nSolidType == SOLID_CUSTOM && m_nSurroundType != SURROUND_GAME_CODE) {
    *pVecMins = *pVecMaxs = origin;
  } else {
    switch (m_nSurroundType) {
    case SURROUND_SPECIFIED_BOUNDS:
      *pVecMins = GetCollisionOrigin() + m_vecSpecifiedSurroundingMins;
      *pVecMaxs = GetCollisionOrigin() + m_vecSpecifiedSurroundingMaxs;
      break;
    case SURROUND_GAME_CODE:
      m_pOuter->ComputeWorldSpaceSurroundingBox(pVecMins, pVecMaxs);
      break;
    case SURROUND_ROTATION_EXPANDED_BOUNDS: {
      Vector mins = m_vecMins, maxs = m_vecMaxs;
      if (IsBoundsDefinedInEntitySpace()) {
        for (int i = 0; i < 3; ++i) {
          const float extent = std::max(std::fabs(mins[i]), std::fabs(maxs[i]));
          mins[i] = -extent;
          maxs[i] = extent;
        }
      }
      *pVecMins = GetCollisionOrigin() + mins;
      *pVecMaxs = GetCollisionOrigin() + maxs;
      break;
    }
    default:
      // The physics box, hitboxes and sequence boxes come with the physics
      // and animation code; until then every type takes the trigger box.
      WorldSpaceTriggerBounds(pVecMins, pVecMaxs);
      break;
    }
  }
  m_vecSurroundingMins = *pVecMins - origin;
  m_vecSurroundingMaxs = *pVecMaxs - origin;
}

int CCollisionProperty::GetRequiredTriggerFlags() const {
  if (m_pOuter->GetCollisionGroup() == 1) // debris
    return FSOLID_TRIGGER_TOUCH_DEBRIS;
  return IsSolidFlagSet(FSOLID_TRIGGER) ? 0 : FSOLID_TRIGGER;
}
