// IEngineTrace: the engine's one collision service for both game libraries.
// It sweeps rays and boxes against the map, static props and entities,
// answers contents at a point, enumerates entities along a ray or in a box,
// and hands out brush and leaf data. The server library reaches it as
// "EngineTraceServer004", the client library as "EngineTraceClient004".
// Traces may run on any thread while a map is loaded.
#pragma once

#include "ray.h"
#include "trace.h"

#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#define INTERFACEVERSION_ENGINETRACE_SERVER "EngineTraceServer004"
#define INTERFACEVERSION_ENGINETRACE_CLIENT "EngineTraceClient004"

class IHandleEntity;
class ICollideable;
class CPhysCollide;
struct virtualmeshlist_t;

// ITraceFilter::GetTraceType.
enum TraceType_t {
  TRACE_EVERYTHING = 0, // world, static props, accepted entities
  TRACE_WORLD_ONLY = 1,
  TRACE_ENTITIES_ONLY = 2,           // no world, no static props
  TRACE_EVERYTHING_FILTER_PROPS = 3, // static props are offered to the filter
};

class ITraceFilter {
public:
  virtual bool ShouldHitEntity(IHandleEntity *pEntity, int contentsMask) = 0;
  virtual TraceType_t GetTraceType() const = 0;

protected:
  ~ITraceFilter() = default;
};

// The base of filters that trace everything.
class CTraceFilter : public ITraceFilter {
public:
  TraceType_t GetTraceType() const override { return TRACE_EVERYTHING; }
};

// Used when a caller passes no filter.
class CTraceFilterHitAll : public CTraceFilter {
public:
  bool ShouldHitEntity(IHandleEntity *, int) override { return true; }
};

class CTraceFilterWorldOnly : public ITraceFilter {
public:
  bool ShouldHitEntity(IHandleEntity *, int) override { return false; }
  TraceType_t GetTraceType() const override { return TRACE_WORLD_ONLY; }
};

class CTraceFilterWorldAndPropsOnly : public ITraceFilter {
public:
  bool ShouldHitEntity(IHandleEntity *, int) override { return false; }
  TraceType_t GetTraceType() const override { return TRACE_EVERYTHING; }
};

// Entities (and the props found along a trace) offered to an enumerator;
// false stops the enumeration.
class IEntityEnumerator {
public:
  virtual bool EnumEntity(IHandleEntity *pHandleEntity) = 0;

protected:
  ~IEntityEnumerator() = default;
};

// A prepared list of leaves and entities that traces may run against many
// times; owned by the caller between Alloc and Free.
class ITraceListData {
public:
  virtual ~ITraceListData() = default;
  virtual void Reset() = 0;
  virtual bool IsEmpty() = 0;
  virtual bool CanTraceRay(const Ray_t &ray) = 0;
};

// The brushes of a box or a brush model. The indices borrow storage that
// Release gives back; fill operations release a list's previous contents.
struct CBrushQuery {
  int count = 0;
  const int *brushes = nullptr;
  int maxBrushSides = 0;
  void (*releaseFunc)(CBrushQuery *) = nullptr;
  void *data = nullptr; // the owner of the indices
  void Release() {
    if (releaseFunc)
      releaseFunc(this);
    *this = CBrushQuery();
  }
};

// A brush side as GetBrushInfo gives it.
struct BrushSideInfo_t {
  cplane_t plane;
  int16 bevel;
  int16 thin;
};

class IEngineTrace {
public:
  virtual int GetPointContents(const Vector &point, int contentsMask = MASK_ALL,
                               IHandleEntity **ppEntity = nullptr) = 0;
  virtual int GetPointContents_WorldOnly(const Vector &point, int contentsMask = MASK_ALL) = 0;
  virtual int GetPointContents_Collideable(ICollideable *pCollide, const Vector &point) = 0;
  virtual void ClipRayToEntity(const Ray_t &ray, unsigned int mask, IHandleEntity *pEntity,
                               trace_t *pTrace) = 0;
  virtual void ClipRayToCollideable(const Ray_t &ray, unsigned int mask, ICollideable *pCollide,
                                    trace_t *pTrace) = 0;
  virtual void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pTraceFilter, trace_t *pTrace) = 0;
  virtual void SetupLeafAndEntityListRay(const Ray_t &ray, ITraceListData *pTraceData) = 0;
  virtual void SetupLeafAndEntityListBox(const Vector &mins, const Vector &maxs,
                                         ITraceListData *pTraceData) = 0;
  virtual void TraceRayAgainstLeafAndEntityList(const Ray_t &ray, ITraceListData *pTraceData,
                                                unsigned int mask, ITraceFilter *pTraceFilter,
                                                trace_t *pTrace) = 0;
  virtual void SweepCollideable(ICollideable *pCollide, const Vector &start, const Vector &end,
                                const QAngle &angles, unsigned int mask, ITraceFilter *pTraceFilter,
                                trace_t *pTrace) = 0;
  virtual void EnumerateEntities(const Ray_t &ray, bool bTriggers, IEntityEnumerator *pEnumerator) = 0;
  virtual void EnumerateEntities(const Vector &mins, const Vector &maxs, IEntityEnumerator *pEnumerator) = 0;
  virtual ICollideable *GetCollideable(IHandleEntity *pEntity) = 0;
  virtual int GetStatByIndex(int index, bool bClear) = 0;
  virtual void GetBrushesInAABB(const Vector &mins, const Vector &maxs, CBrushQuery &brushQuery,
                                int contentsMask = MASK_ALL, int submodel = 0) = 0;
  virtual CPhysCollide *GetCollidableFromDisplacementsInAABB(const Vector &mins, const Vector &maxs) = 0;
  virtual int GetNumDisplacements() = 0;
  virtual void GetDisplacementMesh(int index, virtualmeshlist_t *pMeshTriList) = 0;
  virtual int GetBrushInfo(int brush, int *pContents, BrushSideInfo_t *pSides, int capacity) = 0;
  virtual bool PointOutsideWorld(const Vector &point) = 0;
  virtual int GetLeafContainingPoint(const Vector &point) = 0;
  virtual ITraceListData *AllocTraceListData() = 0;
  virtual void FreeTraceListData(ITraceListData *pListData) = 0;
  virtual int GetSetDebugTraceCounter(int value, int operation) = 0;
  virtual int GetMeshesFromDisplacementsInAABB(const Vector &mins, const Vector &maxs,
                                               virtualmeshlist_t *pOutputMeshes, int capacity) = 0;
  virtual void GetBrushesInCollideable(ICollideable *pCollideable, CBrushQuery &brushQuery) = 0;
  virtual ICollideable *HandleEntityToCollideable(IHandleEntity *pHandleEntity) = 0;
  virtual ICollideable *GetWorldCollideable() = 0;
  virtual const char *GetDebugName(IHandleEntity *pHandleEntity) = 0;
  virtual void SetTraceEntity(ICollideable *pCollideable, trace_t *pTrace) = 0;

protected:
  ~IEngineTrace() = default;
};
