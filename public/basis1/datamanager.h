// A memory-budgeted cache of resources that can be rebuilt on demand.
//
// Creating a resource through a manager yields a 32-bit handle. While the
// resource is unlocked the manager may destroy it at any time to make room
// for another, least recently used first; its handle then yields nothing and
// the owner rebuilds the resource. Locked resources are never evicted, so
// the budget is a target that many locks can push the manager past.
//
// Handle layout: the slot's serial number in the high 16 bits, slot index + 1
// in the low 16 bits. A slot's serial rises each time its resource goes, so
// old handles of a reused slot stay invalid; 0 is never a valid handle.
//
// Every operation takes the manager's lock (the virtual Lock and Unlock; the
// base does no locking, CDataManager a recursive mutex) and releases it
// before a resource is destroyed, so DestroyStoredResource never runs under
// it. The manager is shared between threads; a resource's own contents are
// its owner's business.
#pragma once

#include "basis0/platform.h"
#include "basis0/threadtools.h"
#include "basis1/utlmultilist.h"

using memhandle_t = uint32;
constexpr memhandle_t INVALID_MEMHANDLE = 0;

class CDataManagerBase {
public:
  // Handle slots are 16-bit indices; 0xFFFF is the invalid one.
  using SlotIndex_t = unsigned short;
  static constexpr SlotIndex_t InvalidSlot() { return SlotIndex_t(0xFFFF); }

  explicit CDataManagerBase(unsigned int maxSize);

  // The manager's lock; the base does none. Must be recursive: destroying a
  // resource breaks its lock while the lock is held.
  virtual void Lock() {}
  virtual bool TryLock() { return true; }
  virtual void Unlock() {}
  // Frees the slots only; a derived manager destroys the resources.
  virtual ~CDataManagerBase();

  CDataManagerBase(const CDataManagerBase &) = delete;
  CDataManagerBase &operator=(const CDataManagerBase &) = delete;

  // Evicts least recently used unlocked resources until size bytes fit in
  // the budget, or nothing unlocked is left. Returns the bytes freed.
  unsigned int EnsureCapacity(unsigned int size);
  // Destroys every resource, locked or not (oldest unlocked first, then the
  // locked ones); every handle becomes invalid. Returns the bytes used
  // before the flush.
  unsigned int FlushAll();

  // Locks a resource against eviction and returns it; null for an invalid
  // or stale handle (or, defensively, when the lock count is at its limit).
  void *LockResource(memhandle_t handle);
  // Returns the new lock count; a resource whose count reaches 0 becomes
  // the most recently used. 0 for an invalid or unlocked handle.
  int UnlockResource(memhandle_t handle);
  // Unlocks a resource completely; returns the old lock count, else 0.
  int BreakLock(memhandle_t handle);
  // Destroys a resource, locked or not; an invalid handle does nothing.
  void DestroyResource(memhandle_t handle);
  // The resource without locking it or touching its age; null when gone.
  // Meaningful only while the caller keeps it from eviction by other means.
  void *GetResource_NoLock(memhandle_t handle);

  // The two halves of creation, for callers that build the resource
  // themselves. Call both under Lock(), after EnsureCapacity(size).
  // CreateHandle returns a slot linked as most recently used (or locked
  // once), InvalidSlot() when the slot pool is exhausted.
  SlotIndex_t CreateHandle(bool bCreateLocked);
  // Stores the resource in the slot and returns its handle. Returns
  // INVALID_MEMHANDLE, storing nothing (the caller keeps the resource), for
  // an invalid slot or a null resource.
  memhandle_t StoreResourceInternal(SlotIndex_t index, void *pStore, unsigned int size);

  unsigned int MemTotal() const { return m_memoryLimit; }
  unsigned int MemUsed();
  unsigned int MemAvailable();

  void SetFreeOnDestruct(bool bFree) { m_bFreeOnDestruct = bFree; }
  bool FreeOnDestruct() const { return m_bFreeOnDestruct; }

protected:
  virtual void DestroyStoredResource(void *pStore) = 0;
  // The bytes a resource counts against the budget.
  virtual unsigned int GetStoredResourceSize(void *pStore) = 0;

private:
  struct resource_lru_element_t {
    unsigned short lockCount = 0;
    unsigned short serial = 1;
    void *pStore = nullptr;
  };

  // Holds the manager's lock for a scope.
  class CAutoLock {
  public:
    explicit CAutoLock(CDataManagerBase &manager) : m_manager(manager) { m_manager.Lock(); }
    ~CAutoLock() { m_manager.Unlock(); }
    CAutoLock(const CAutoLock &) = delete;
    CAutoLock &operator=(const CAutoLock &) = delete;

  private:
    CDataManagerBase &m_manager;
  };

  // The slot of a valid handle, else InvalidSlot(). Lock held.
  SlotIndex_t FromHandle(memhandle_t handle) const;
  static memhandle_t ToHandle(unsigned short serial, SlotIndex_t index) {
    return memhandle_t(serial) << 16 | memhandle_t(index + 1);
  }
  // Takes the resource out of a slot already unlinked from its list and
  // puts the slot on the free list; the handle's serial moves on. Lock held.
  void *UnlinkResource(SlotIndex_t index);
  // Unlinks the head of a list, forces its lock count to 0 and detaches its
  // resource (null for an empty list or a slot not yet stored). Lock held.
  void *DetachHead(int list);

  unsigned int m_memoryLimit;
  unsigned int m_memoryUsed = 0;
  CUtlMultiList<resource_lru_element_t, SlotIndex_t> m_memoryLists;
  int m_lruList;
  int m_lockList;
  int m_freeList;
  bool m_bFreeOnDestruct = true;
};

// A manager of one resource type, locked by MUTEX_TYPE (Lock, TryLock and
// Unlock; recursive, so a thread may re-enter the manager). STORAGE_TYPE
// supplies:
//   void DestroyResource();         destroys the resource (and itself)
//   unsigned int Size() const;      its size against the budget
//   LOCK_TYPE GetData();            what LockResource hands out
// and, for CreateResource:
//   static unsigned int EstimatedSize(const CREATE_PARAMS &);
//   static STORAGE_TYPE *CreateResource(const CREATE_PARAMS &);
// A subclass may override DestroyStoredResource and GetStoredResourceSize
// instead; it must then flush in its own destructor, since this one no
// longer reaches its overrides.
template <class STORAGE_TYPE, class CREATE_PARAMS, class LOCK_TYPE = STORAGE_TYPE *,
          class MUTEX_TYPE = CThreadFastMutex>
class CDataManager : public CDataManagerBase {
public:
  explicit CDataManager(unsigned int maxSize = ~0u) : CDataManagerBase(maxSize) {}
  ~CDataManager() override {
    if (FreeOnDestruct())
      FlushAll();
  }

  void Lock() override { m_mutex.Lock(); }
  bool TryLock() override { return m_mutex.TryLock(); }
  void Unlock() override { m_mutex.Unlock(); }

  // Makes room, builds the resource and returns its handle; 0 when it could
  // not be built or no slot was left (it is then destroyed again).
  memhandle_t CreateResource(const CREATE_PARAMS &params, bool bCreateLocked = false) {
    EnsureCapacity(STORAGE_TYPE::EstimatedSize(params));
    STORAGE_TYPE *pStore = STORAGE_TYPE::CreateResource(params);
    if (!pStore)
      return INVALID_MEMHANDLE;
    Lock();
    const memhandle_t handle = StoreResourceInternal(CreateHandle(bCreateLocked), pStore, pStore->Size());
    Unlock();
    if (handle == INVALID_MEMHANDLE)
      pStore->DestroyResource();
    return handle;
  }

  LOCK_TYPE LockResource(memhandle_t handle) { return DataOf(CDataManagerBase::LockResource(handle)); }
  LOCK_TYPE GetResource_NoLock(memhandle_t handle) {
    return DataOf(CDataManagerBase::GetResource_NoLock(handle));
  }

protected:
  void DestroyStoredResource(void *pStore) override {
    static_cast<STORAGE_TYPE *>(pStore)->DestroyResource();
  }
  unsigned int GetStoredResourceSize(void *pStore) override {
    return static_cast<STORAGE_TYPE *>(pStore)->Size();
  }

private:
  static LOCK_TYPE DataOf(void *pStore) {
    return pStore ? static_cast<STORAGE_TYPE *>(pStore)->GetData() : LOCK_TYPE();
  }

  MUTEX_TYPE m_mutex;
};
