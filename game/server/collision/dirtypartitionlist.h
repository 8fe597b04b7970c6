// The dirty spatial-partition list: entities that moved or changed shape
// since the partition last saw them. Moves only push the entity here (one
// flag test, one lock-free push); the list is flushed under its write lock
// just before a partition query that could see a stale entry. Queries from
// any thread take a read share (recursively per thread); only a thread
// holding no share flushes, and queries issued from inside the flush take
// no lock.
#pragma once

#include "basehandle.h"
#include "ispatialpartition.h"

#include "basis0/threadtools.h"
#include "basis1/tslist.h"

#include <atomic>

class CBaseEntity;

class alignas(16) CDirtySpatialPartitionEntityList final : public IPartitionQueryCallback {
public:
  CDirtySpatialPartitionEntityList() = default;
  ~CDirtySpatialPartitionEntityList();

  void AddEntity(CBaseEntity *pEntity);
  // Around every partition query of the lists in listMask.
  void OnPreQuery(int listMask);
  void OnPostQuery(int listMask);
  // The engine's partition calls these around each of its queries once the
  // list is installed (library Init to Shutdown).
  void BeforeQuery(SpatialPartitionListMask_t listMask) override { OnPreQuery(listMask); }
  void AfterQuery(SpatialPartitionListMask_t listMask) override { OnPostQuery(listMask); }
  // Level end: the queued entities are forgotten.
  void LevelShutdownPostEntity();
  bool IsEmpty() const { return m_DirtyEntities.IsEmpty(); }

private:
  struct Node {
    TSLNodeBase_t link;
    CBaseHandle handle;
  };
  void Push(const CBaseHandle &handle);
  void Flush();

  CTSListBase m_DirtyEntities;
  CTSListBase m_FreeNodes;
  CThreadSpinRWLock m_partitionMutex;
  std::atomic<int> m_partitionWriteId{0}; // small thread index + 1 of the flushing thread
  int m_readLockCount[32] = {};
};

extern CDirtySpatialPartitionEntityList g_DirtyListSpatialPartition;
