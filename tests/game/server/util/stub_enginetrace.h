// Every operation of IEngineTrace as a neutral stub (nothing is hit, the
// contents are empty), for tests to derive a fake from.
#pragma once

#include "ienginetrace.h"

class StubEngineTrace : public IEngineTrace {
public:
  virtual ~StubEngineTrace() = default;
  int GetPointContents(const Vector &, int, IHandleEntity **) override { return 0; }
  int GetPointContents_WorldOnly(const Vector &, int) override { return 0; }
  int GetPointContents_Collideable(ICollideable *, const Vector &) override { return 0; }
  void ClipRayToEntity(const Ray_t &, unsigned int, IHandleEntity *, trace_t *pTrace) override {
    pTrace->Clear();
  }
  void ClipRayToCollideable(const Ray_t &, unsigned int, ICollideable *, trace_t *pTrace) override {
    pTrace->Clear();
  }
  void TraceRay(const Ray_t &, unsigned int, ITraceFilter *, trace_t *pTrace) override { pTrace->Clear(); }
  void SetupLeafAndEntityListRay(const Ray_t &, ITraceListData *) override {}
  void SetupLeafAndEntityListBox(const Vector &, const Vector &, ITraceListData *) override {}
  void TraceRayAgainstLeafAndEntityList(const Ray_t &, ITraceListData *, unsigned int, ITraceFilter *,
                                        trace_t *pTrace) override {
    pTrace->Clear();
  }
  void SweepCollideable(ICollideable *, const Vector &, const Vector &, const QAngle &, unsigned int,
                        ITraceFilter *, trace_t *pTrace) override {
    pTrace->Clear();
  }
  void EnumerateEntities(const Ray_t &, bool, IEntityEnumerator *) override {}
  void EnumerateEntities(const Vector &, const Vector &, IEntityEnumerator *) override {}
  ICollideable *GetCollideable(IHandleEntity *) override { return nullptr; }
  int GetStatByIndex(int, bool) override { return 0; }
  void GetBrushesInAABB(const Vector &, const Vector &, CBrushQuery &, int, int) override {}
  CPhysCollide *GetCollidableFromDisplacementsInAABB(const Vector &, const Vector &) override {
    return nullptr;
  }
  int GetNumDisplacements() override { return 0; }
  void GetDisplacementMesh(int, virtualmeshlist_t *) override {}
  int GetBrushInfo(int, int *, BrushSideInfo_t *, int) override { return 0; }
  bool PointOutsideWorld(const Vector &) override { return false; }
  int GetLeafContainingPoint(const Vector &) override { return 0; }
  ITraceListData *AllocTraceListData() override { return nullptr; }
  void FreeTraceListData(ITraceListData *) override {}
  int GetSetDebugTraceCounter(int, int) override { return 0; }
  int GetMeshesFromDisplacementsInAABB(const Vector &, const Vector &, virtualmeshlist_t *, int) override {
    return 0;
  }
  void GetBrushesInCollideable(ICollideable *, CBrushQuery &) override {}
  ICollideable *HandleEntityToCollideable(IHandleEntity *) override { return nullptr; }
  ICollideable *GetWorldCollideable() override { return nullptr; }
  const char *GetDebugName(IHandleEntity *) override { return ""; }
  void SetTraceEntity(ICollideable *, trace_t *) override {}
};
