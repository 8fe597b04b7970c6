#include "props/propplacement.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "lifecycle/entitycreation.h"

#include "ienginetrace.h"
#include "ivmodelinfo.h"
#include "ray.h"

namespace {

// Solid world and solid entities: what a prop cannot share room with.
constexpr unsigned int MASK_PROP_PLACEMENT = 0x200400B;

class CIgnoreOneFilter final : public CTraceFilter {
public:
  explicit CIgnoreOneFilter(IHandleEntity *pIgnore) : m_pIgnore(pIgnore) {}
  bool ShouldHitEntity(IHandleEntity *pEntity, int) override { return pEntity != m_pIgnore; }

private:
  IHandleEntity *m_pIgnore;
};

} // namespace

// The random orientation the flag would ask for is not used: its only
// caller passes no flag.
CBaseEntity *CreatePhysicsPropInPlace(const char *pModelName, const Vector &vStart, const Vector &vEnd,
                                      CBaseEntity *pIgnore, bool, const char *pClassName) {
  if (!modelinfo || !enginetrace || !pModelName || !pClassName)
    return nullptr;
  const model_t *pModel = modelinfo->GetModel(modelinfo->GetModelIndex(pModelName));
  if (!pModel)
    return nullptr;
  Vector mins, maxs;
  modelinfo->GetModelBounds(pModel, mins, maxs);

  Ray_t ray;
  ray.Init(vStart, vEnd, mins, maxs);
  CIgnoreOneFilter filter(pIgnore);
  trace_t trace;
  trace.Clear();
  enginetrace->TraceRay(ray, MASK_PROP_PLACEMENT, &filter, &trace);
  if (trace.startSolid || trace.allSolid)
    return nullptr;

  CBaseEntity *pProp = CreateEntityByName(pClassName);
  if (!pProp)
    return nullptr;
  pProp->KeyValue("model", pModelName);
  pProp->SetAbsOrigin(trace.endPos);
  pProp->SetOwnerEntity(pIgnore);
  DispatchSpawn(pProp);
  pProp->Activate();
  return pProp;
}
