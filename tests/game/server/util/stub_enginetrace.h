// Every operation of IEngineTrace as a neutral stub (nothing is hit, zero or
// null comes back), for tests to derive a fake from.
#pragma once

#include "ienginetrace.h"

class StubEngineTrace : public IEngineTrace {
public:
  int GetPointContents(const Vector &point, int contentsMask, IHandleEntity **ppEntity) override {
    return {};
  }
  int GetPointContents_WorldOnly(const Vector &point, int contentsMask) override { return {}; }
  int GetPointContents_Collideable(ICollideable *pCollide, const Vector &point) override { return {}; }
  void ClipRayToEntity(const Ray_t &ray, unsigned int mask, IHandleEntity *pEntity,
                       trace_t *pTrace) override {}
  void ClipRayToCollideable(const Ray_t &ray, unsigned int mask, ICollideable *pCollide,
                            trace_t *pTrace) override {}
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pTraceFilter, trace_t *pTrace) override {}
  void SetupLeafAndEntityListRay(const Ray_t &ray, ITraceListData *pTraceData) override {}
  void SetupLeafAndEntityListBox(const Vector &mins, const Vector &maxs,
                                 ITraceListData *pTraceData) override {}
  void TraceRayAgainstLeafAndEntityList(const Ray_t &ray, ITraceListData *pTraceData, unsigned int mask,
                                        ITraceFilter *pTraceFilter, trace_t *pTrace) override {}
  void SweepCollideable(ICollideable *pCollide, const Vector &start, const Vector &end, const QAngle &angles,
                        unsigned int mask, ITraceFilter *pTraceFilter, trace_t *pTrace) override {}
  void EnumerateEntities(const Ray_t &ray, bool bTriggers, IEntityEnumerator *pEnumerator) override {}
  void EnumerateEntities(const Vector &mins, const Vector &maxs, IEntityEnumerator *pEnumerator) override {}
  ICollideable *GetCollideable(IHandleEntity *pEntity) override { return {}; }
  int GetStatByIndex(int index, bool bClear) override { return {}; }
  void GetBrushesInAABB(const Vector &mins, const Vector &maxs, CBrushQuery &brushQuery, int contentsMask,
                        int submodel) override {}
  CPhysCollide *GetCollidableFromDisplacementsInAABB(const Vector &mins, const Vector &maxs) override {
    return {};
  }
  int GetNumDisplacements() override { return {}; }
  void GetDisplacementMesh(int index, virtualmeshlist_t *pMeshTriList) override {}
  int GetBrushInfo(int brush, int *pContents, BrushSideInfo_t *pSides, int capacity) override { return {}; }
  bool PointOutsideWorld(const Vector &point) override { return {}; }
  int GetLeafContainingPoint(const Vector &point) override { return {}; }
  ITraceListData *AllocTraceListData() override { return {}; }
  void FreeTraceListData(ITraceListData *pListData) override {}
  int GetSetDebugTraceCounter(int value, int operation) override { return {}; }
  int GetMeshesFromDisplacementsInAABB(const Vector &mins, const Vector &maxs,
                                       virtualmeshlist_t *pOutputMeshes, int capacity) override {
    return {};
  }
  void GetBrushesInCollideable(ICollideable *pCollideable, CBrushQuery &brushQuery) override {}
  ICollideable *HandleEntityToCollideable(IHandleEntity *pHandleEntity) override { return {}; }
  ICollideable *GetWorldCollideable() override { return {}; }
  const char *GetDebugName(IHandleEntity *pHandleEntity) override { return {}; }
  void SetTraceEntity(ICollideable *pCollideable, trace_t *pTrace) override {}
};
