// Trace filters and the trace functions of the server library.
#include "util/util_trace.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "seams/traces_seam.h"
#include "util/ndebugoverlay.h"

#include "basis1/convar.h"
#include "ivmodelinfo.h"

void UTIL_ClearTrace(trace_t &trace) { trace.Clear(); }

namespace {

ConVar r_visualizetraces("r_visualizetraces", "0", FCVAR_CHEAT);

// Mask bits the standard rules read.
constexpr int kMaskTranslucent = 0x2;   // translucent models block
constexpr int kMaskMoveable = 0x4000;   // pushers (doors, platforms) block
constexpr int kMaskMonster = 0x2000000; // entities other than solid brushes block
constexpr int kModelTypeBrush = 1;

bool IsServerEntity(const IHandleEntity *pHandleEntity) {
  return pHandleEntity && !StaticPropMgr_IsStaticProp(pHandleEntity);
}

CBaseEntity *EntityOf(const IHandleEntity *pHandleEntity) {
  if (!IsServerEntity(pHandleEntity))
    return nullptr;
  return ToBaseEntity(const_cast<IHandleEntity *>(pHandleEntity));
}

// A ray or box through the engine's trace service, drawn in the given
// colour while "r_visualizetraces" is on. Without the service the trace
// comes back clear.
void RunTrace(const Ray_t &ray, unsigned int mask, ITraceFilter *pFilter, trace_t *ptr, int r, int g, int b) {
  if (!enginetrace) {
    UTIL_ClearTrace(*ptr);
    ptr->startPos = ray.m_Start + ray.m_StartOffset;
    ptr->endPos = ptr->startPos + ray.m_Delta;
    return;
  }
  enginetrace->TraceRay(ray, mask, pFilter, ptr);
  if (r_visualizetraces.GetBool())
    DebugDrawLineRaised(ptr->startPos, ptr->endPos, r, g, b, true, -1.0f);
}

} // namespace

bool StandardFilterRules(IHandleEntity *pHandleEntity, int fContentsMask) {
  if (!IsServerEntity(pHandleEntity))
    return true;
  CBaseEntity *pEntity = ToBaseEntity(pHandleEntity);
  if (!pEntity)
    return true;

  const model_t *pModel = pEntity->GetModel();
  const SolidType_t solid = pEntity->CollisionProp()->GetSolid();
  const bool bSolidBrush = modelinfo && pModel && modelinfo->GetModelType(pModel) == kModelTypeBrush &&
                           (solid == SOLID_BSP || solid == SOLID_VPHYSICS);
  if (!bSolidBrush && !(fContentsMask & kMaskMonster))
    return false;

  // Glass and other see-through surfaces are skipped by sight traces.
  if (!(fContentsMask & kMaskTranslucent) && modelinfo && pModel && modelinfo->IsTranslucent(pModel) &&
      !modelinfo->IsTranslucentTwoPass(pModel))
    return false;

  if (!(fContentsMask & kMaskMoveable) && pEntity->GetMoveType() == MOVETYPE_PUSH)
    return false;
  return true;
}

bool PassServerEntityFilter(const IHandleEntity *pTouch, const IHandleEntity *pPass) {
  if (!pPass)
    return true;
  if (pTouch == pPass)
    return false;
  const CBaseEntity *pEntTouch = EntityOf(pTouch);
  const CBaseEntity *pEntPass = EntityOf(pPass);
  if (!pEntTouch || !pEntPass)
    return true;
  if (pEntTouch->GetOwnerEntity() == pEntPass || pEntPass->GetOwnerEntity() == pEntTouch)
    return false;
  return true;
}

// --- CTraceFilterSimple and its kin.

CTraceFilterSimple::CTraceFilterSimple(const IHandleEntity *passentity, int collisionGroup,
                                       ShouldHitFunc_t pExtraShouldHitFunc)
    : m_pPassEnt(passentity), m_collisionGroup(collisionGroup),
      m_pExtraShouldHitCheckFunction(pExtraShouldHitFunc) {}

bool CTraceFilterSimple::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (!StandardFilterRules(pHandleEntity, contentsMask))
    return false;
  if (m_pPassEnt && !PassServerEntityFilter(pHandleEntity, m_pPassEnt))
    return false;
  if (!IsServerEntity(pHandleEntity))
    return false;
  CBaseEntity *pEntity = ToBaseEntity(pHandleEntity);
  if (!pEntity)
    return false;
  if (!pEntity->ShouldCollide(m_collisionGroup, contentsMask))
    return false;
  if (!GameRules_ShouldCollide(m_collisionGroup, pEntity->GetCollisionGroup()))
    return false;
  if (m_pExtraShouldHitCheckFunction && !m_pExtraShouldHitCheckFunction(pHandleEntity, contentsMask))
    return false;
  return true;
}

CTraceFilterSkipTwoEntities::CTraceFilterSkipTwoEntities(const IHandleEntity *passentity,
                                                         const IHandleEntity *passentity2, int collisionGroup)
    : CTraceFilterSimple(passentity, collisionGroup), m_pPassEnt2(passentity2) {}

bool CTraceFilterSkipTwoEntities::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (!PassServerEntityFilter(pHandleEntity, m_pPassEnt2))
    return false;
  return CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask);
}

CTraceFilterLOS::CTraceFilterLOS(IHandleEntity *pHandleEntity, int collisionGroup,
                                 IHandleEntity *pHandleEntity2)
    : CTraceFilterSkipTwoEntities(pHandleEntity, pHandleEntity2, collisionGroup) {}

bool CTraceFilterLOS::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  const CBaseEntity *pEntity = EntityOf(pHandleEntity);
  if (pEntity && !pEntity->BlocksLOS())
    return false;
  return CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask);
}

CTraceFilterEntity::CTraceFilterEntity(CBaseEntity *pEntity, int nCollisionGroup)
    : CTraceFilterSimple(pEntity, nCollisionGroup), m_pRootParent(pEntity->GetRootMoveParent()),
      m_pEntity(pEntity), m_checkHash(PhysicsIntegration_EntityHasCollisionPairs(pEntity)) {}

bool CTraceFilterEntity::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  CBaseEntity *pEntity = EntityOf(pHandleEntity);
  if (!pEntity)
    return false;

  // Parts of one move hierarchy (and what its members own) move together.
  if (pEntity->GetRootMoveParent() == m_pRootParent)
    return false;
  if (CBaseEntity *pOwner = pEntity->GetOwnerEntity(); pOwner && pOwner->GetRootMoveParent() == m_pRootParent)
    return false;

  if (m_checkHash && PhysicsIntegration_EntitiesArePaired(m_pEntity, pEntity))
    return false;
  if (m_pEntity->IsNPC() && NPC_IgnoresCollisionWith(m_pEntity, pEntity))
    return false;
  return CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask);
}

bool CTraceFilterEntityIgnoreOther::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (pHandleEntity == m_pIgnoreOther)
    return false;
  return CTraceFilterEntity::ShouldHitEntity(pHandleEntity, contentsMask);
}

bool CTraceFilterSimpleList::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (m_PassEntities.Find(pHandleEntity) != m_PassEntities.InvalidIndex())
    return false;
  return CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask);
}

bool CTraceFilterOnlyNPCsAndPlayer::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (!CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask))
    return false;
  const CBaseEntity *pEntity = EntityOf(pHandleEntity);
  return pEntity && (pEntity->IsNPC() || pEntity->IsPlayer());
}

bool CTraceFilterNoNPCsOrPlayer::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (!CTraceFilterSimple::ShouldHitEntity(pHandleEntity, contentsMask))
    return false;
  CBaseEntity *pEntity = EntityOf(pHandleEntity);
  if (!pEntity)
    return false;
  // Class 2 is the player's own class.
  return pEntity->Classify() != 2 && !pEntity->IsNPC() && !pEntity->IsPlayer();
}

bool CTracePassFilter::ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) {
  if (!StandardFilterRules(pHandleEntity, contentsMask))
    return false;
  return PassServerEntityFilter(pHandleEntity, m_pPassEnt);
}

// --- Traces.

void UTIL_TraceLine(const Vector &vecAbsStart, const Vector &vecAbsEnd, unsigned int mask,
                    ITraceFilter *pFilter, trace_t *ptr) {
  Ray_t ray;
  ray.Init(vecAbsStart, vecAbsEnd);
  RunTrace(ray, mask, pFilter, ptr, 255, 0, 0);
}

void UTIL_TraceLine(const Vector &vecAbsStart, const Vector &vecAbsEnd, unsigned int mask,
                    const IHandleEntity *ignore, int collisionGroup, trace_t *ptr) {
  CTraceFilterSimple filter(ignore, collisionGroup);
  UTIL_TraceLine(vecAbsStart, vecAbsEnd, mask, &filter, ptr);
}

void UTIL_TraceHull(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                    const Vector &hullMax, unsigned int mask, ITraceFilter *pFilter, trace_t *ptr) {
  Ray_t ray;
  ray.Init(vecAbsStart, vecAbsEnd, hullMin, hullMax);
  RunTrace(ray, mask, pFilter, ptr, 255, 255, 0);
}

void UTIL_TraceHull(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                    const Vector &hullMax, unsigned int mask, const IHandleEntity *ignore, int collisionGroup,
                    trace_t *ptr) {
  CTraceFilterSimple filter(ignore, collisionGroup);
  UTIL_TraceHull(vecAbsStart, vecAbsEnd, hullMin, hullMax, mask, &filter, ptr);
}

void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, ITraceFilter *pFilter, trace_t *ptr) {
  if (!enginetrace) {
    UTIL_ClearTrace(*ptr);
    ptr->startPos = vecAbsStart;
    ptr->endPos = vecAbsEnd;
    return;
  }
  enginetrace->SweepCollideable(pEntity->CollisionProp(), vecAbsStart, vecAbsEnd,
                                pEntity->CollisionProp()->GetCollisionAngles(), mask, pFilter, ptr);
}

void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, trace_t *ptr) {
  CTraceFilterEntity filter(pEntity, pEntity->GetCollisionGroup());
  UTIL_TraceEntity(pEntity, vecAbsStart, vecAbsEnd, mask, &filter, ptr);
}

void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, const IHandleEntity *pIgnore, int nCollisionGroup, trace_t *ptr) {
  CTraceFilterEntityIgnoreOther filter(pEntity, pIgnore, nCollisionGroup);
  UTIL_TraceEntity(pEntity, vecAbsStart, vecAbsEnd, mask, &filter, ptr);
}

void UTIL_TraceLineAsEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                            unsigned int mask, int collisionGroup, trace_t *ptr) {
  CTraceFilterEntity filter(pEntity, collisionGroup);
  UTIL_TraceLine(vecAbsStart, vecAbsEnd, mask, &filter, ptr);
}

void UTIL_ClipTraceToEntity(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                            const Vector &hullMax, CBaseEntity *pEntity, int collisionGroup, trace_t *ptr) {
  if (!pEntity || !enginetrace || !pEntity->ShouldCollide(collisionGroup, MASK_ALL)) {
    UTIL_ClearTrace(*ptr);
    return;
  }
  Ray_t ray;
  ray.Init(vecAbsStart, vecAbsEnd, hullMin, hullMax);
  enginetrace->ClipRayToEntity(ray, MASK_ALL, pEntity, ptr);
}
