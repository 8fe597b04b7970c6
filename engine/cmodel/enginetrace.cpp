// The engine trace service the game libraries call: one implementation,
// served to the server library and to the client library under their own
// names. The map's brushes answer now; static props, entities, trace lists
// and displacements join as the spatial partition, the collideable clips
// and displacement collision are built (until then they add nothing).
#include "cmodel_local.h"

#include "basis0/threadtools.h"
#include "basis1/interface.h"
#include "ienginetrace.h"

namespace {

enum { STAT_TRACERAY = 0, STAT_POINTCONTENTS, STAT_ENUMERATE, STAT_COUNT };

// The debug trace budget of the partition's ray enumeration, per thread.
CThreadLocal<int> s_DebugTraceCounter;

class CEngineTrace : public IEngineTrace {
public:
  int GetPointContents(const Vector &point, int contentsMask, IHandleEntity **ppEntity) override {
    ++m_Stats[STAT_POINTCONTENTS];
    if (ppEntity)
      *ppEntity = nullptr;
    return CM_PointContents(point, 0, contentsMask);
  }
  int GetPointContents_WorldOnly(const Vector &point, int contentsMask) override {
    return CM_PointContents(point, 0, contentsMask);
  }
  int GetPointContents_Collideable(ICollideable *, const Vector &) override { return CONTENTS_EMPTY; }
  void ClipRayToEntity(const Ray_t &ray, unsigned int mask, IHandleEntity *pEntity,
                       trace_t *pTrace) override {
    ClipRayToCollideable(ray, mask, GetCollideable(pEntity), pTrace);
  }
  void ClipRayToCollideable(const Ray_t &, unsigned int, ICollideable *, trace_t *pTrace) override {
    pTrace->Clear();
  }
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pTraceFilter, trace_t *pTrace) override {
    ++m_Stats[STAT_TRACERAY];
    CTraceFilterHitAll hitAll;
    if (!pTraceFilter)
      pTraceFilter = &hitAll;
    pTrace->Clear();
    if (pTraceFilter->GetTraceType() != TRACE_ENTITIES_ONLY) {
      CM_BoxTrace(ray, 0, int(mask), true, *pTrace);
      SetTraceEntity(GetWorldCollideable(), pTrace);
    } else {
      pTrace->startPos = ray.m_Start + ray.m_StartOffset;
      pTrace->endPos = pTrace->startPos + ray.m_Delta;
    }
  }
  void SetupLeafAndEntityListRay(const Ray_t &, ITraceListData *) override {}
  void SetupLeafAndEntityListBox(const Vector &, const Vector &, ITraceListData *) override {}
  void TraceRayAgainstLeafAndEntityList(const Ray_t &ray, ITraceListData *, unsigned int mask,
                                        ITraceFilter *pTraceFilter, trace_t *pTrace) override {
    TraceRay(ray, mask, pTraceFilter, pTrace);
  }
  void SweepCollideable(ICollideable *, const Vector &start, const Vector &end, const QAngle &, unsigned int,
                        ITraceFilter *, trace_t *pTrace) override {
    pTrace->Clear();
    pTrace->startPos = start;
    pTrace->endPos = end;
  }
  void EnumerateEntities(const Ray_t &, bool, IEntityEnumerator *) override { ++m_Stats[STAT_ENUMERATE]; }
  void EnumerateEntities(const Vector &, const Vector &, IEntityEnumerator *) override {
    ++m_Stats[STAT_ENUMERATE];
  }
  ICollideable *GetCollideable(IHandleEntity *) override { return nullptr; }
  int GetStatByIndex(int index, bool bClear) override {
    if (index < 0 || index >= STAT_COUNT)
      return 0;
    const int value = m_Stats[index];
    if (bClear)
      m_Stats[index] = 0;
    return value;
  }
  void GetBrushesInAABB(const Vector &mins, const Vector &maxs, CBrushQuery &brushQuery, int contentsMask,
                        int submodel) override {
    CM_GetBrushesInAABB(mins, maxs, brushQuery, contentsMask, submodel);
  }
  CPhysCollide *GetCollidableFromDisplacementsInAABB(const Vector &, const Vector &) override {
    return nullptr;
  }
  int GetNumDisplacements() override { return GetCollisionBSPData().numDisplacements; }
  void GetDisplacementMesh(int, virtualmeshlist_t *) override {}
  int GetBrushInfo(int brush, int *pContents, BrushSideInfo_t *pSides, int capacity) override {
    return CM_GetBrushInfo(brush, pContents, pSides, capacity);
  }
  bool PointOutsideWorld(const Vector &point) override {
    return CM_LeafCluster(CM_PointLeafnum(point)) == -1;
  }
  int GetLeafContainingPoint(const Vector &point) override { return CM_PointLeafnum(point); }
  ITraceListData *AllocTraceListData() override { return nullptr; }
  void FreeTraceListData(ITraceListData *pListData) override { delete pListData; }
  int GetSetDebugTraceCounter(int value, int operation) override {
    // The budget is off in the public universe; no platform context is
    // connected yet, so the universe is never the public one.
    const int previous = s_DebugTraceCounter.Get();
    if (operation == 0)
      s_DebugTraceCounter.Set(value);
    else if (operation == 1)
      s_DebugTraceCounter.Set(previous + value);
    return previous;
  }
  int GetMeshesFromDisplacementsInAABB(const Vector &, const Vector &, virtualmeshlist_t *, int) override {
    return 0;
  }
  void GetBrushesInCollideable(ICollideable *, CBrushQuery &brushQuery) override { brushQuery.Release(); }
  ICollideable *HandleEntityToCollideable(IHandleEntity *pHandleEntity) override {
    return pHandleEntity ? GetCollideable(pHandleEntity) : nullptr;
  }
  ICollideable *GetWorldCollideable() override { return nullptr; }
  const char *GetDebugName(IHandleEntity *pHandleEntity) override {
    return pHandleEntity ? "entity" : "<null>";
  }
  void SetTraceEntity(ICollideable *pCollideable, trace_t *pTrace) override {
    if (!pTrace->DidHit())
      return;
    // Entities are stored once the world and entity collideables exist.
    if (!pCollideable)
      pTrace->entity = nullptr;
  }

  // The spatial-partition lists of solids and triggers.
  virtual int SolidListMask() const = 0;
  virtual int TriggerListMask() const = 0;

private:
  int m_Stats[STAT_COUNT] = {};
};

class CEngineTraceServer final : public CEngineTrace {
public:
  int SolidListMask() const override { return 0x1; }
  int TriggerListMask() const override { return 0x2; }
};

class CEngineTraceClient final : public CEngineTrace {
public:
  int SolidListMask() const override { return 0x4; }
  int TriggerListMask() const override { return 0x100; }
};

CEngineTraceServer s_EngineTraceServer;
CEngineTraceClient s_EngineTraceClient;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineTraceServer, IEngineTrace, INTERFACEVERSION_ENGINETRACE_SERVER,
                                  s_EngineTraceServer);
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineTraceClient, IEngineTrace, INTERFACEVERSION_ENGINETRACE_CLIENT,
                                  s_EngineTraceClient);
