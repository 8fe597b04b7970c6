// Models, bounds, floors and ground, class precaching, orientation and the
// transforms between an entity's parent space and the world.
#include "util/util.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gamesystems/igamesystem.h"
#include "lifecycle/entitycreation.h"
#include "seams/baseentity_seam.h"
#include "strings/gamestringpool.h"
#include "util/util_trace.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/utlsymbol.h"
#include "eiface.h"
#include "ivmodelinfo.h"
#include "mathlib/mathlib.h"
#include "mathlib/quaternion.h"

#include <cmath>

namespace {

constexpr int kContentsSolid = 0x1;
constexpr int kMaskSolid = 0x200400B;
constexpr float kDropDistance = 256.0f;

// The class names UTIL_PrecacheOther has built this level.
class CPrecacheOtherList final : public CAutoGameSystem {
public:
  CPrecacheOtherList() : CAutoGameSystem("CPrecacheOtherList") {}
  void LevelInitPreEntity() override { m_list.RemoveAll(); }
  void LevelShutdownPostEntity() override { m_list.RemoveAll(); }
  // True when the class was not in the set yet (and now is).
  bool AddOnce(const char *pClassname) {
    if (m_list.Find(pClassname).IsValid())
      return false;
    m_list.AddString(pClassname);
    return true;
  }

private:
  CUtlSymbolTable m_list{0, 16, false};
};
CPrecacheOtherList g_PrecacheOtherList;

const char *NameOrEmpty(string_t name) { return name != NULL_STRING ? STRING(name) : ""; }

// A vertical trace down through the filter; false when it hit nothing.
bool TraceDown(const Vector &from, float flStepSize, float bottom, unsigned int mask, ITraceFilter *pFilter,
               float &endHeight) {
  trace_t tr;
  UTIL_TraceLine(Vector(from.x, from.y, bottom + flStepSize), Vector(from.x, from.y, bottom - flStepSize),
                 mask, pFilter, &tr);
  endHeight = tr.endPos.z;
  return tr.fraction != 1.0f;
}

} // namespace

void UTIL_SetModel(CBaseEntity *pEntity, const char *pModelName) {
  const int index = modelinfo ? modelinfo->GetModelIndex(pModelName) : -1;
  if (index < 0)
    Error("%i/%s - %s:  UTIL_SetModel:  not precached: %s\n", pEntity->entindex(),
          NameOrEmpty(pEntity->GetEntityName()), pEntity->GetClassname(), pModelName);

  pEntity->SetModelIndex(index);
  pEntity->m_ModelName = AllocPooledString(pModelName);
  pEntity->DispatchUpdateTransmitState();

  Vector mins(0, 0, 0), maxs(0, 0, 0);
  if (const model_t *pModel = modelinfo->GetModel(index))
    modelinfo->GetModelBounds(pModel, mins, maxs);
  UTIL_SetSize(pEntity, mins, maxs);
  Animating_ResetForceBone(pEntity);
}

void UTIL_SetSize(CBaseEntity *pEntity, const Vector &vecMin, const Vector &vecMax) {
  for (int axis = 0; axis < 3; ++axis)
    if (vecMin[axis] > vecMax[axis])
      Error("%s: backwards mins/maxs", pEntity ? pEntity->GetDebugName() : "<NULL>");
  if (pEntity)
    pEntity->CollisionProp()->SetCollisionBounds(vecMin, vecMax);
}

int UTIL_DropToFloor(CBaseEntity *pEntity, unsigned int mask, CBaseEntity *pIgnore) {
  pEntity->SetGroundEntity(nullptr);

  trace_t trace;
  // Already inside something: nowhere to fall from.
  UTIL_TraceEntity(pEntity, pEntity->GetAbsOrigin(), pEntity->GetAbsOrigin(), mask, pIgnore,
                   pEntity->GetCollisionGroup(), &trace);
  if (trace.fraction == 0.0f)
    return -1;

  UTIL_TraceEntity(pEntity, pEntity->GetAbsOrigin(), pEntity->GetAbsOrigin() - Vector(0, 0, kDropDistance),
                   mask, pIgnore, pEntity->GetCollisionGroup(), &trace);
  if (trace.allSolid)
    return -1;
  if (trace.fraction == 1.0f)
    return 0;

  pEntity->SetAbsOrigin(trace.endPos);
  pEntity->SetGroundEntity(ToBaseEntity(trace.entity));
  return 1;
}

bool UTIL_IsStandingOnGround(CBaseEntity *pEntity, ITraceFilter *pFilter, float flStepSize) {
  const Vector mins = pEntity->GetAbsOrigin() + pEntity->CollisionProp()->OBBMins();
  const Vector maxs = pEntity->GetAbsOrigin() + pEntity->CollisionProp()->OBBMaxs();
  const unsigned int mask = pEntity->PhysicsSolidMaskForEntity();
  CTracePassFilter skipSelf(pEntity);
  if (!pFilter)
    pFilter = &skipSelf;

  const Vector corners[4] = {
      {mins.x, mins.y, mins.z}, {maxs.x, mins.y, mins.z}, {mins.x, maxs.y, mins.z}, {maxs.x, maxs.y, mins.z}};
  // Solid one unit below every corner: standing, no traces needed.
  bool bAllSolid = enginetrace != nullptr;
  for (const Vector &corner : corners)
    if (bAllSolid && enginetrace->GetPointContents(corner - Vector(0, 0, 1)) != kContentsSolid)
      bAllSolid = false;
  if (bAllSolid)
    return true;

  const Vector middle((mins.x + maxs.x) * 0.5f, (mins.y + maxs.y) * 0.5f, mins.z);
  float middleHeight = 0.0f;
  if (!TraceDown(middle, flStepSize, mins.z, mask, pFilter, middleHeight))
    return false;
  for (const Vector &corner : corners) {
    float cornerHeight = 0.0f;
    if (!TraceDown(corner, flStepSize, mins.z, mask, pFilter, cornerHeight))
      return false;
    if (middleHeight - cornerHeight > flStepSize)
      return false;
  }
  return true;
}

void UTIL_PrecacheOther(const char *szClassname, const char *modelName) {
  if (!g_PrecacheOtherList.AddOnce(szClassname))
    return;
  CBaseEntity *pEntity = CreateEntityByName(szClassname);
  if (!pEntity) {
    Warning("NULL Ent in UTIL_PrecacheOther\n");
    return;
  }
  if (modelName && modelName[0]) {
    pEntity->m_ModelName = AllocPooledString(modelName);
    pEntity->DispatchUpdateTransmitState();
  }
  pEntity->Precache();
  UTIL_RemoveImmediate(pEntity);
}

int CBaseEntity::PrecacheModel(const char *name) {
  if (!engine || !name || !name[0])
    return -1;
  return engine->PrecacheModel(name, true);
}

int UTIL_PrecacheDecalName(const char *pDecalName, bool bPreload) {
  if (!engine)
    return -1;
  if (!CBaseEntity::IsPrecacheAllowed() && !engine->IsDecalPrecached(pDecalName))
    Warning("Late precache of %s\n", pDecalName);
  return engine->PrecacheDecal(pDecalName, bPreload);
}

bool UTIL_TurnToFaceEntity(CBaseEntity *pEntity, CBaseEntity *pTarget) {
  if (!pEntity || !pTarget)
    return false;
  Vector direction = pTarget->GetAbsOrigin() - pEntity->GetAbsOrigin();
  VectorNormalize(direction);
  QAngle angles;
  VectorToAngles(direction, angles);
  pEntity->SetLocalAngles(angles);
  pEntity->SetAbsAngles(angles);
  return true;
}

void UTIL_PointAtNamedEntity(CBaseEntity *pEntity, string_t strTarget) {
  CBaseEntity *pTarget = gEntList.FindEntityByName(nullptr, NameOrEmpty(strTarget));
  if (!UTIL_TurnToFaceEntity(pEntity, pTarget))
    DevMsg(1, "%s (%s) was unable to point at an entity named: %s\n", pEntity ? pEntity->GetClassname() : "",
           pEntity ? pEntity->GetDebugName() : "", NameOrEmpty(strTarget));
}

void UTIL_SnapDirectionToAxis(Vector &direction, float epsilon) {
  const float proj = 1.0f - epsilon;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(direction[axis]) > proj) {
      const float sign = direction[axis] < 0 ? -1.0f : 1.0f;
      direction = Vector(0, 0, 0);
      direction[axis] = sign;
      return;
    }
  }
}

void UTIL_GetParentToWorldTransform(matrix3x4_t &out, CBaseEntity *pParent, int iAttachment) {
  if (!pParent) {
    MatrixSetIdentity(out);
    return;
  }
  if (iAttachment != 0 && Animating_GetAttachmentMatrix(pParent, iAttachment, out))
    return;
  if (pParent->IsEFlagSet(EFL_DIRTY_ABSTRANSFORM))
    pParent->CalcAbsolutePosition();
  MatrixCopy(pParent->EntityToWorldTransform(), out);
}

void UTIL_GetEntityLocalTransform(matrix3x4_t &out, CBaseEntity *pEntity) {
  if (!pEntity || !pEntity->edict()) {
    MatrixSetIdentity(out);
    return;
  }
  AnglesAndOriginToMatrix(pEntity->GetLocalAngles(), pEntity->GetLocalOrigin(), out);
}

namespace {

// The space UTIL_Transform*ParentSpace works in: the move parent's, or the
// entity's own without one.
// bToParent gives the inverse, from world into that space.
matrix3x4_t ParentSpace(CBaseEntity *pEntity, bool bToParent) {
  matrix3x4_t toWorld;
  if (CBaseEntity *pParent = pEntity->GetMoveParent())
    UTIL_GetParentToWorldTransform(toWorld, pParent, pEntity->m_iParentAttachment);
  else
    MatrixCopy(pEntity->EntityToWorldTransform(), toWorld);
  if (!bToParent)
    return toWorld;
  matrix3x4_t toParent;
  MatrixInvertRigid(toWorld, toParent);
  return toParent;
}

void ApplyTransform(const matrix3x4_t &space, Vector &vecPosition, Quaternion &qAngles) {
  matrix3x4_t local, result;
  QuaternionToMatrix(qAngles, vecPosition, local);
  ConcatenateTransforms(space, local, result);
  MatrixToQuaternion(result, qAngles, vecPosition);
}

void ApplyTransform(const matrix3x4_t &space, Vector &vecPosition, QAngle &vecAngles) {
  matrix3x4_t local, result;
  AnglesAndOriginToMatrix(vecAngles, vecPosition, local);
  ConcatenateTransforms(space, local, result);
  MatrixToAngles(result, vecAngles);
  MatrixGetColumn(result, 3, vecPosition);
}

} // namespace

void UTIL_TransformFromParentSpace(CBaseEntity *pEntity, Vector &vecPosition, QAngle &vecAngles) {
  if (pEntity)
    ApplyTransform(ParentSpace(pEntity, false), vecPosition, vecAngles);
}

void UTIL_TransformToParentSpace(CBaseEntity *pEntity, Vector &vecPosition, QAngle &vecAngles) {
  if (pEntity)
    ApplyTransform(ParentSpace(pEntity, true), vecPosition, vecAngles);
}

void UTIL_ParentToWorldAngles(CBaseEntity *pEntity, Vector &vecPosition, Quaternion &qAngles) {
  if (pEntity)
    ApplyTransform(ParentSpace(pEntity, false), vecPosition, qAngles);
}

void UTIL_WorldToParentAngles(CBaseEntity *pEntity, Vector &vecPosition, Quaternion &qAngles) {
  if (pEntity)
    ApplyTransform(ParentSpace(pEntity, true), vecPosition, qAngles);
}

bool UTIL_IsMasterTriggered(string_t sMaster, CBaseEntity *pActivator) {
  if (sMaster == NULL_STRING)
    return true;
  CBaseEntity *pMaster = gEntList.FindEntityByName(nullptr, STRING(sMaster));
  if (pMaster && (pMaster->ObjectCaps() & FCAP_MASTER))
    return pMaster->MasterAllowsActivation(pActivator);
  Warning("Master was null or not a master!\n");
  return true;
}

void UTIL_DefaultSoundNameIfUnset(string_t &name, const char *pDefault) {
  if (name == NULL_STRING || !STRING(name)[0] || !strcmp(STRING(name), "0"))
    name = AllocPooledString(pDefault);
}

bool UTIL_IsCentreInSolid(CBaseEntity *pEntity) {
  CBaseEntity *pParent = pEntity->GetMoveParent();
  if (pParent && pParent->IsPlayer())
    return false;
  CBaseEntity *pTest = pParent ? pEntity->GetRootMoveParent() : pEntity;
  if (!enginetrace)
    return false;
  return (enginetrace->GetPointContents(pTest->WorldSpaceCenter()) & kMaskSolid) != 0;
}

void UTIL_RelationshipDebugColour(int disposition, int &r, int &g, int &b) {
  struct Colour {
    int r, g, b;
  };
  static constexpr Colour kColours[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}};
  const Colour c = disposition >= 1 && disposition <= 4 ? kColours[disposition - 1] : Colour{255, 255, 255};
  r = c.r;
  g = c.g;
  b = c.b;
}

float UTIL_GravityRatio(float flDesiredGravity) {
  ConVarRef sv_gravity("sv_gravity", true);
  const float gravity = sv_gravity.IsValid() ? sv_gravity.GetFloat() : 0.0f;
  return gravity > 0.0f ? flDesiredGravity / gravity : 0.0f;
}
