// The spatial partition. Elements keep their list mask, hide flag and world
// box in a handle table; the client-side lists and the others form two
// separate sides, and a query searches one side. Candidates are found by
// walking the side's elements in handle order and testing each stored box
// exactly, which answers the same as a voxel search would, only slower on
// crowded maps.
#include "cmodel/spatialpartition.h"

#include "basis0/dbg.h"
#include "basis0/threadtools.h"
#include "basis1/interface.h"
#include "mathlib/collisionutils.h"
#include "ray.h"

#include <cfloat>
#include <vector>

namespace {

constexpr int kMaxHandles = 0xFFFF; // 0xFFFF itself is the invalid handle
constexpr int kMaxQueryCallbacks = 3;
constexpr int kSides = 2; // 0 client-side lists, 1 the others
constexpr uint8_t kFlagHidden = 1 << 0;
constexpr uint8_t kFlagInSide[kSides] = {1 << 1, 1 << 2};
constexpr int kMaxOverflowWarnings = 10;

struct PartitionElement_t {
  Vector mins;
  Vector maxs;
  IHandleEntity *entity = nullptr;
  uint16_t listMask = 0;
  uint8_t flags = 0;
  bool inUse = false;
};

bool MaskUsesSide(uint16_t listMask, int side) {
  return side == 0 ? (listMask & PARTITION_CLIENT_LISTS) != 0 : (listMask & ~PARTITION_CLIENT_LISTS) != 0;
}

int QuerySide(SpatialPartitionListMask_t listMask) { return (listMask & PARTITION_CLIENT_LISTS) ? 0 : 1; }

class CSpatialPartition final : public ISpatialPartitionInternal {
public:
  // The table never moves, so a query may read it while another thread
  // makes a handle.
  CSpatialPartition() { m_Elements.reserve(kMaxHandles); }

  SpatialPartitionHandle_t CreateHandle(IHandleEntity *pHandleEntity, SpatialPartitionListMask_t listMask,
                                        const Vector &mins, const Vector &maxs) override {
    const SpatialPartitionHandle_t handle = CreateHandle(pHandleEntity);
    Insert(listMask, handle);
    InsertIntoTree(handle, mins, maxs);
    return handle;
  }

  SpatialPartitionHandle_t CreateHandle(IHandleEntity *pHandleEntity) override {
    AUTO_LOCK(m_Mutex);
    int index;
    if (!m_FreeList.empty()) {
      index = m_FreeList.back();
      m_FreeList.pop_back();
    } else if (static_cast<int>(m_Elements.size()) < kMaxHandles) {
      index = static_cast<int>(m_Elements.size());
      m_Elements.emplace_back();
    } else {
      if (m_nOverflowWarnings < kMaxOverflowWarnings) {
        ++m_nOverflowWarnings;
        Warning("CUtlLinkedList overflow! (exhausted index range)\n");
      }
      return PARTITION_INVALID_HANDLE;
    }
    PartitionElement_t &element = m_Elements[index];
    element = PartitionElement_t{};
    element.mins.Init(FLT_MAX, FLT_MAX, FLT_MAX);
    element.maxs.Init(FLT_MIN, FLT_MIN, FLT_MIN);
    element.entity = pHandleEntity;
    element.inUse = true;
    ++m_nLiveHandles;
    return static_cast<SpatialPartitionHandle_t>(index);
  }

  void DestroyHandle(SpatialPartitionHandle_t handle) override {
    if (!Valid(handle))
      return;
    RemoveFromTree(handle);
    AUTO_LOCK(m_Mutex);
    m_Elements[handle].inUse = false;
    m_FreeList.push_back(handle);
    --m_nLiveHandles;
  }

  void Insert(SpatialPartitionListMask_t listMask, SpatialPartitionHandle_t handle) override {
    if (Valid(handle))
      m_Elements[handle].listMask |= static_cast<uint16_t>(listMask);
  }
  void Remove(SpatialPartitionHandle_t handle) override {
    if (Valid(handle))
      m_Elements[handle].listMask = 0;
  }
  void Remove(SpatialPartitionListMask_t listMask, SpatialPartitionHandle_t handle) override {
    if (Valid(handle))
      m_Elements[handle].listMask &= static_cast<uint16_t>(~listMask);
  }
  void RemoveAndInsert(SpatialPartitionListMask_t removeMask, SpatialPartitionListMask_t insertMask,
                       SpatialPartitionHandle_t handle) override {
    if (!Valid(handle))
      return;
    PartitionElement_t &element = m_Elements[handle];
    element.listMask = static_cast<uint16_t>((element.listMask & ~removeMask) | insertMask);
  }

  void ElementMoved(SpatialPartitionHandle_t handle, const Vector &mins, const Vector &maxs) override {
    if (!Valid(handle))
      return;
    PartitionElement_t &element = m_Elements[handle];
    bool bPlaced = false;
    for (int side = 0; side < kSides; ++side) {
      if (MaskUsesSide(element.listMask, side)) {
        element.flags |= kFlagInSide[side];
        bPlaced = true;
      }
    }
    if (bPlaced) {
      element.mins = mins;
      element.maxs = maxs;
    }
  }

  SpatialTempHandle_t HideElement(SpatialPartitionHandle_t handle) override {
    AUTO_LOCK(m_Mutex);
    if (Valid(handle))
      m_Elements[handle].flags |= kFlagHidden;
    return 1;
  }
  void UnhideElement(SpatialPartitionHandle_t handle, SpatialTempHandle_t) override {
    AUTO_LOCK(m_Mutex);
    if (Valid(handle))
      m_Elements[handle].flags &= static_cast<uint8_t>(~kFlagHidden);
  }

  void InstallQueryCallback(IPartitionQueryCallback *pCallback) override {
    if (!pCallback || m_nQueryCallbacks >= kMaxQueryCallbacks)
      return;
    m_QueryCallbacks[m_nQueryCallbacks++] = pCallback;
  }
  void RemoveQueryCallback(IPartitionQueryCallback *pCallback) override {
    if (!pCallback)
      return;
    for (int i = m_nQueryCallbacks - 1; i >= 0; --i) {
      if (m_QueryCallbacks[i] == pCallback) {
        m_QueryCallbacks[i] = m_QueryCallbacks[--m_nQueryCallbacks];
        m_QueryCallbacks[m_nQueryCallbacks] = nullptr;
        return;
      }
    }
  }

  void EnumerateElementsInBox(SpatialPartitionListMask_t listMask, const Vector &mins, const Vector &maxs,
                              bool, IPartitionEnumerator *pIterator) override {
    Query(listMask, pIterator,
          [&](const PartitionElement_t &e) { return IsBoxIntersectingBox(e.mins, e.maxs, mins, maxs); });
  }
  void EnumerateElementsInSphere(SpatialPartitionListMask_t listMask, const Vector &origin, float radius,
                                 bool, IPartitionEnumerator *pIterator) override {
    Query(listMask, pIterator, [&](const PartitionElement_t &e) {
      return IsBoxIntersectingSphere(e.mins, e.maxs, origin, radius);
    });
  }
  void EnumerateElementsAlongRay(SpatialPartitionListMask_t listMask, const Ray_t &ray, bool,
                                 IPartitionEnumerator *pIterator) override {
    Query(listMask, pIterator,
          [&](const PartitionElement_t &e) { return BoxRayOverlap(e.mins, e.maxs, ray, 0.0f); });
  }
  void EnumerateElementsAtPoint(SpatialPartitionListMask_t listMask, const Vector &pt, bool,
                                IPartitionEnumerator *pIterator) override {
    Query(listMask, pIterator, [&](const PartitionElement_t &e) { return IsPointInBox(pt, e.mins, e.maxs); });
  }

  void SuppressLists(SpatialPartitionListMask_t nListMask, bool bSuppress) override {
    if (bSuppress)
      m_SuppressedLists |= nListMask;
    else
      m_SuppressedLists &= ~nListMask;
  }
  SpatialPartitionListMask_t GetSuppressedLists() override { return m_SuppressedLists; }

  // Nothing draws while the debug overlay's drawing is not built.
  void RenderAllObjectsInTree(float) override {}
  void RenderObjectsInPlayerLeafs(const Vector &, const Vector &, float) override {}
  void DebugHook1Begin(void *) override {}
  void DebugHook1End() override {}
  void DebugHook2Begin(void *) override {}
  void DebugHook2End() override {}
  void DebugHook3Begin(void *) override {}
  void DebugHook3End() override {}
  void DebugHook4Begin(void *) override {}
  void DebugHook4End() override {}
  void RenderObjectsInBox(const Vector &, const Vector &, float) override {}
  void RenderObjectsInSphere(const Vector &, float, float) override {}
  void RenderObjectsAlongRay(const Ray_t &, float) override {}

  void ReportStats(const char *) override {
    const int nBytes = m_nLiveHandles * static_cast<int>(sizeof(PartitionElement_t));
    const int nTotal = static_cast<int>(m_Elements.size() * sizeof(PartitionElement_t));
    Msg("Handle Count %d (%d bytes, %d total)\n", m_nLiveHandles, nBytes, nTotal);
  }

  void Init(const Vector &, const Vector &) override {
    AUTO_LOCK(m_Mutex);
    m_Elements.clear();
    m_FreeList.clear();
    m_nLiveHandles = 0;
  }

  void DrawDebugOverlays() override {}

  void InsertIntoTree(SpatialPartitionHandle_t handle, const Vector &mins, const Vector &maxs) override {
    if (!Valid(handle))
      return;
    PartitionElement_t &element = m_Elements[handle];
    for (int side = 0; side < kSides; ++side) {
      if (MaskUsesSide(element.listMask, side) && !(element.flags & kFlagInSide[side])) {
        element.flags |= kFlagInSide[side];
        element.mins = mins;
        element.maxs = maxs;
      }
    }
  }

  void RemoveFromTree(SpatialPartitionHandle_t handle) override {
    if (Valid(handle))
      m_Elements[handle].flags &= static_cast<uint8_t>(~(kFlagInSide[0] | kFlagInSide[1]));
  }

private:
  bool Valid(SpatialPartitionHandle_t handle) const {
    return handle != PARTITION_INVALID_HANDLE && handle < m_Elements.size() && m_Elements[handle].inUse;
  }

  template <typename Overlaps>
  void Query(SpatialPartitionListMask_t listMask, IPartitionEnumerator *pIterator, Overlaps overlaps) {
    for (int i = 0; i < m_nQueryCallbacks; ++i)
      m_QueryCallbacks[i]->BeforeQuery(listMask);
    const int side = QuerySide(listMask);
    // Indexes, not references: an enumerator may create or destroy handles.
    for (size_t i = 0; pIterator && i < m_Elements.size(); ++i) {
      const PartitionElement_t &element = m_Elements[i];
      if (!element.inUse || (element.flags & kFlagHidden) || !(element.flags & kFlagInSide[side]) ||
          !(element.listMask & listMask) || !overlaps(element))
        continue;
      if (pIterator->EnumerateElement(element.entity) == ENUMERATION_STOP)
        break;
    }
    for (int i = 0; i < m_nQueryCallbacks; ++i)
      m_QueryCallbacks[i]->AfterQuery(listMask);
  }

  CThreadMutex m_Mutex; // the handle table and the hide flags
  std::vector<PartitionElement_t> m_Elements;
  std::vector<int> m_FreeList;
  int m_nLiveHandles = 0;
  int m_nOverflowWarnings = 0;
  IPartitionQueryCallback *m_QueryCallbacks[kMaxQueryCallbacks] = {};
  int m_nQueryCallbacks = 0;
  SpatialPartitionListMask_t m_SuppressedLists = 0;
};

CSpatialPartition s_SpatialPartition;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CSpatialPartition, ISpatialPartition, INTERFACEVERSION_SPATIALPARTITION,
                                  s_SpatialPartition);

ISpatialPartitionInternal *SpatialPartition() { return &s_SpatialPartition; }

ISpatialPartition *CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax) {
  auto *pPartition = new CSpatialPartition;
  pPartition->Init(worldMin, worldMax);
  return pPartition;
}

void DestroySpatialPartition(ISpatialPartition *pPartition) { delete pPartition; }
