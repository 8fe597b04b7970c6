// The data manager's bookkeeping: handle slots in three lists (LRU, locked,
// free) over one node array, the memory count and eviction.
#include "basis1/datamanager.h"

#include "basis0/dbg.h"

#include <atomic>

CDataManagerBase::CDataManagerBase(unsigned int maxSize) : m_memoryLimit(maxSize) {
  m_lruList = m_memoryLists.CreateList();
  m_lockList = m_memoryLists.CreateList();
  m_freeList = m_memoryLists.CreateList();
}

CDataManagerBase::~CDataManagerBase() = default;

unsigned int CDataManagerBase::MemUsed() {
  CAutoLock lock(*this);
  return m_memoryUsed;
}

unsigned int CDataManagerBase::MemAvailable() {
  CAutoLock lock(*this);
  return m_memoryLimit > m_memoryUsed ? m_memoryLimit - m_memoryUsed : 0;
}

CDataManagerBase::SlotIndex_t CDataManagerBase::FromHandle(memhandle_t handle) const {
  const unsigned int low = handle & 0xFFFF;
  if (low == 0)
    return InvalidSlot();
  const SlotIndex_t index = SlotIndex_t(low - 1);
  if (!m_memoryLists.IsValidIndex(index))
    return InvalidSlot();
  const resource_lru_element_t &slot = m_memoryLists[index];
  if (slot.serial != (handle >> 16) || !slot.pStore)
    return InvalidSlot();
  return index;
}

CDataManagerBase::SlotIndex_t CDataManagerBase::CreateHandle(bool bCreateLocked) {
  CAutoLock lock(*this);
  SlotIndex_t index = m_memoryLists.Head(m_freeList);
  if (index != InvalidSlot()) {
    m_memoryLists.Unlink(m_freeList, index);
  } else {
    index = m_memoryLists.Alloc(); // warns by itself when exhausted
    if (index == InvalidSlot())
      return InvalidSlot();
  }
  resource_lru_element_t &slot = m_memoryLists[index];
  Assert(!slot.pStore);
  slot.lockCount = bCreateLocked ? 1 : 0;
  m_memoryLists.LinkToTail(bCreateLocked ? m_lockList : m_lruList, index);
  return index;
}

memhandle_t CDataManagerBase::StoreResourceInternal(SlotIndex_t index, void *pStore, unsigned int size) {
  CAutoLock lock(*this);
  if (index == InvalidSlot() || !m_memoryLists.IsValidIndex(index))
    return INVALID_MEMHANDLE;
  resource_lru_element_t &slot = m_memoryLists[index];
  if (!pStore) {
    // Nothing to keep: the slot goes straight back for reuse rather than
    // sit in a list as a resource that eviction would try to measure.
    Assert(false);
    m_memoryLists.Unlink(slot.lockCount ? m_lockList : m_lruList, index);
    slot.lockCount = 0;
    m_memoryLists.LinkToTail(m_freeList, index);
    return INVALID_MEMHANDLE;
  }
  Assert(!slot.pStore);
  slot.pStore = pStore;
  m_memoryUsed += size;
  return ToHandle(slot.serial, index);
}

void *CDataManagerBase::UnlinkResource(SlotIndex_t index) {
  if (index == InvalidSlot())
    return nullptr;
  resource_lru_element_t &slot = m_memoryLists[index];
  void *pStore = slot.pStore;
  // A slot between CreateHandle and StoreResourceInternal has nothing to
  // measure yet.
  unsigned int size = pStore ? GetStoredResourceSize(pStore) : 0;
  if (size > m_memoryUsed) {
    static std::atomic<bool> s_bWarned{false};
    if (!s_bWarned.exchange(true))
      Warning("Data manager 'used' memory incorrect\n");
    size = m_memoryUsed;
  }
  m_memoryUsed -= size;
  ++slot.serial; // every older handle of the slot goes stale
  slot.pStore = nullptr;
  m_memoryLists.LinkToTail(m_freeList, index);
  return pStore;
}

void *CDataManagerBase::DetachHead(int list) {
  const SlotIndex_t index = m_memoryLists.Head(list);
  if (index == InvalidSlot())
    return nullptr;
  m_memoryLists.Unlink(list, index);
  m_memoryLists[index].lockCount = 0;
  return UnlinkResource(index);
}

void *CDataManagerBase::LockResource(memhandle_t handle) {
  CAutoLock lock(*this);
  const SlotIndex_t index = FromHandle(handle);
  if (index == InvalidSlot())
    return nullptr;
  resource_lru_element_t &slot = m_memoryLists[index];
  if (slot.lockCount == 0xFFFF) {
    // One more would wrap to "unlocked" while the slot sits in the lock
    // list; refusing reads as an evicted resource, which callers handle.
    Assert(false);
    return nullptr;
  }
  if (slot.lockCount == 0) {
    m_memoryLists.Unlink(m_lruList, index);
    m_memoryLists.LinkToTail(m_lockList, index);
  }
  ++slot.lockCount;
  return slot.pStore;
}

int CDataManagerBase::UnlockResource(memhandle_t handle) {
  CAutoLock lock(*this);
  const SlotIndex_t index = FromHandle(handle);
  if (index == InvalidSlot())
    return 0;
  resource_lru_element_t &slot = m_memoryLists[index];
  if (slot.lockCount == 0)
    return 0;
  if (--slot.lockCount == 0) {
    m_memoryLists.Unlink(m_lockList, index);
    m_memoryLists.LinkToTail(m_lruList, index);
  }
  return slot.lockCount;
}

int CDataManagerBase::BreakLock(memhandle_t handle) {
  CAutoLock lock(*this);
  const SlotIndex_t index = FromHandle(handle);
  if (index == InvalidSlot())
    return 0;
  resource_lru_element_t &slot = m_memoryLists[index];
  const int oldCount = slot.lockCount;
  if (oldCount == 0)
    return 0;
  slot.lockCount = 0;
  m_memoryLists.Unlink(m_lockList, index);
  m_memoryLists.LinkToTail(m_lruList, index);
  return oldCount;
}

void CDataManagerBase::DestroyResource(memhandle_t handle) {
  void *pStore;
  {
    CAutoLock lock(*this);
    const SlotIndex_t index = FromHandle(handle);
    if (index == InvalidSlot())
      return;
    BreakLock(handle); // re-enters the lock
    m_memoryLists.Unlink(m_lruList, index);
    pStore = UnlinkResource(index);
  }
  DestroyStoredResource(pStore);
}

void *CDataManagerBase::GetResource_NoLock(memhandle_t handle) {
  CAutoLock lock(*this);
  const SlotIndex_t index = FromHandle(handle);
  return index == InvalidSlot() ? nullptr : m_memoryLists[index].pStore;
}

unsigned int CDataManagerBase::EnsureCapacity(unsigned int size) {
  // Counts what this call freed, rather than the drop in memory used, so
  // that resources stored meanwhile by other threads cannot skew it.
  unsigned int freed = 0;
  for (;;) {
    void *pStore;
    {
      CAutoLock lock(*this);
      if (m_memoryLimit >= m_memoryUsed && m_memoryLimit - m_memoryUsed >= size)
        break;
      if (m_memoryLists.Head(m_lruList) == InvalidSlot())
        break; // only locked resources left: the budget gives way
      const unsigned int usedBefore = m_memoryUsed;
      pStore = DetachHead(m_lruList);
      freed += usedBefore - m_memoryUsed;
    }
    if (pStore)
      DestroyStoredResource(pStore);
  }
  return freed;
}

unsigned int CDataManagerBase::FlushAll() {
  // Collected on the heap: up to 65535 pointers is no stack load.
  CUtlVector<void *> destroy;
  unsigned int usedBefore;
  {
    CAutoLock lock(*this);
    usedBefore = m_memoryUsed;
    destroy.EnsureCapacity(m_memoryLists.Count(m_lruList) + m_memoryLists.Count(m_lockList));
    for (int list : {m_lruList, m_lockList}) {
      while (m_memoryLists.Head(list) != InvalidSlot()) {
        if (void *pStore = DetachHead(list))
          destroy.AddToTail(pStore);
      }
    }
  }
  for (void *pStore : destroy)
    DestroyStoredResource(pStore);
  return usedBefore;
}
