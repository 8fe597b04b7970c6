// ISpatialPartition: which entities (and static props) lie near a point,
// box, sphere or ray. Each participant owns a 16-bit handle, belongs to a
// set of lists (a bit mask the caller chooses) and has a world box; queries
// name the lists they want and get the matches one by one through an
// enumerator. Served as "SpatialPartition001". Handles may be made,
// destroyed, hidden and shown from any thread; one handle must not be
// changed from two threads at once.
#pragma once

#include "mathlib/vector.h"

#include <cstdint>

#define INTERFACEVERSION_SPATIALPARTITION "SpatialPartition001"

class IHandleEntity;
struct Ray_t;

using SpatialPartitionHandle_t = unsigned short;
using SpatialPartitionListMask_t = int;
using SpatialTempHandle_t = int;

constexpr SpatialPartitionHandle_t PARTITION_INVALID_HANDLE = 0xFFFF;

// The lists the engine itself uses; the game libraries assign the others.
enum {
  PARTITION_ENGINE_SOLID_EDICTS = 1 << 0,
  PARTITION_ENGINE_TRIGGER_EDICTS = 1 << 1,
  PARTITION_CLIENT_SOLID_EDICTS = 1 << 2,
  PARTITION_ENGINE_STATIC_PROPS = 1 << 6,
  PARTITION_CLIENT_TRIGGER_ENTITIES = 1 << 8,
};
// Lists searched on the client side; any other bit is the server side's.
constexpr SpatialPartitionListMask_t PARTITION_CLIENT_LISTS = 0x1ac;

enum EnumerationRetval_t {
  ENUMERATION_CONTINUE = 0,
  ENUMERATION_STOP = 1,
};

class IPartitionEnumerator {
public:
  // ENUMERATION_STOP ends the whole query; any other answer goes on.
  virtual EnumerationRetval_t EnumerateElement(IHandleEntity *pHandleEntity) = 0;

protected:
  ~IPartitionEnumerator() = default;
};

// Called around every query, for callers that refresh moved entities
// lazily before anyone looks.
class IPartitionQueryCallback {
public:
  virtual void BeforeQuery(SpatialPartitionListMask_t listMask) = 0;
  virtual void AfterQuery(SpatialPartitionListMask_t listMask) = 0;

protected:
  ~IPartitionQueryCallback() = default;
};

class ISpatialPartition {
public:
  virtual ~ISpatialPartition() = default;
  // A handle in the lists and already placed at the box.
  virtual SpatialPartitionHandle_t CreateHandle(IHandleEntity *pHandleEntity,
                                                SpatialPartitionListMask_t listMask, const Vector &mins,
                                                const Vector &maxs) = 0;
  // A handle in no list and nowhere; PARTITION_INVALID_HANDLE when full.
  virtual SpatialPartitionHandle_t CreateHandle(IHandleEntity *pHandleEntity) = 0;
  virtual void DestroyHandle(SpatialPartitionHandle_t handle) = 0;
  // Adding lists never places the element: only a move does.
  virtual void Insert(SpatialPartitionListMask_t listMask, SpatialPartitionHandle_t handle) = 0;
  virtual void Remove(SpatialPartitionHandle_t handle) = 0;
  virtual void Remove(SpatialPartitionListMask_t listMask, SpatialPartitionHandle_t handle) = 0;
  virtual void RemoveAndInsert(SpatialPartitionListMask_t removeMask, SpatialPartitionListMask_t insertMask,
                               SpatialPartitionHandle_t handle) = 0;
  // Nothing happens (the box is not kept) while the element is in no list.
  virtual void ElementMoved(SpatialPartitionHandle_t handle, const Vector &mins, const Vector &maxs) = 0;
  // Hidden elements are skipped by every query; the token goes back to
  // UnhideElement.
  virtual SpatialTempHandle_t HideElement(SpatialPartitionHandle_t handle) = 0;
  virtual void UnhideElement(SpatialPartitionHandle_t handle, SpatialTempHandle_t token) = 0;
  // At most three; more are dropped.
  virtual void InstallQueryCallback(IPartitionQueryCallback *pCallback) = 0;
  virtual void RemoveQueryCallback(IPartitionQueryCallback *pCallback) = 0;
  // Each query searches the client-side lists when its mask has one of
  // them, else the server side's; the coarse flag is accepted and ignored.
  virtual void EnumerateElementsInBox(SpatialPartitionListMask_t listMask, const Vector &mins,
                                      const Vector &maxs, bool coarseTest,
                                      IPartitionEnumerator *pIterator) = 0;
  virtual void EnumerateElementsInSphere(SpatialPartitionListMask_t listMask, const Vector &origin,
                                         float radius, bool coarseTest, IPartitionEnumerator *pIterator) = 0;
  virtual void EnumerateElementsAlongRay(SpatialPartitionListMask_t listMask, const Ray_t &ray,
                                         bool coarseTest, IPartitionEnumerator *pIterator) = 0;
  virtual void EnumerateElementsAtPoint(SpatialPartitionListMask_t listMask, const Vector &pt,
                                        bool coarseTest, IPartitionEnumerator *pIterator) = 0;
  // A mask callers read to leave lists out of their queries; the partition
  // itself does not apply it.
  virtual void SuppressLists(SpatialPartitionListMask_t nListMask, bool bSuppress) = 0;
  virtual SpatialPartitionListMask_t GetSuppressedLists() = 0;
  virtual void RenderAllObjectsInTree(float flTime) = 0;
  virtual void RenderObjectsInPlayerLeafs(const Vector &vecPlayerMin, const Vector &vecPlayerMax,
                                          float flTime) = 0;
  virtual void DebugHook1Begin(void *pArg) = 0;
  virtual void DebugHook1End() = 0;
  virtual void DebugHook2Begin(void *pArg) = 0;
  virtual void DebugHook2End() = 0;
  virtual void DebugHook3Begin(void *pArg) = 0;
  virtual void DebugHook3End() = 0;
  virtual void DebugHook4Begin(void *pArg) = 0;
  virtual void DebugHook4End() = 0;
  virtual void RenderObjectsInBox(const Vector &vecMin, const Vector &vecMax, float flTime) = 0;
  virtual void RenderObjectsInSphere(const Vector &vecCenter, float flRadius, float flTime) = 0;
  virtual void RenderObjectsAlongRay(const Ray_t &ray, float flTime) = 0;
  virtual void ReportStats(const char *pFileName) = 0;
};
