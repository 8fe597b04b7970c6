// The dirty spatial-partition list and its game system.
#include "collision/dirtypartitionlist.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gamesystems/igamesystem.h"

#include "basis1/utlvector.h"

CDirtySpatialPartitionEntityList g_DirtyListSpatialPartition;

namespace {

// Lists whose queries need a current partition: solid, trigger, non-static.
constexpr int kFlushLists = 0x13;

class CDirtySpatialPartitionSystem final : public CAutoGameSystem {
public:
  CDirtySpatialPartitionSystem() : CAutoGameSystem("CDirtySpatialPartitionEntityList") {}
  bool Init() override {
    if (partition)
      partition->InstallQueryCallback(&g_DirtyListSpatialPartition);
    return true;
  }
  void Shutdown() override {
    if (partition)
      partition->RemoveQueryCallback(&g_DirtyListSpatialPartition);
  }
  void LevelShutdownPostEntity() override { g_DirtyListSpatialPartition.LevelShutdownPostEntity(); }
};
CDirtySpatialPartitionSystem s_DirtySpatialPartitionSystem;

} // namespace

CDirtySpatialPartitionEntityList::~CDirtySpatialPartitionEntityList() {
  for (CTSListBase *pList : {&m_DirtyEntities, &m_FreeNodes}) {
    for (TSLNodeBase_t *pNode = pList->Detach(); pNode;) {
      TSLNodeBase_t *pNext = pNode->Next;
      delete reinterpret_cast<Node *>(pNode);
      pNode = pNext;
    }
  }
}

void CDirtySpatialPartitionEntityList::Push(const CBaseHandle &handle) {
  Node *pNode = reinterpret_cast<Node *>(m_FreeNodes.Pop());
  if (!pNode)
    pNode = new Node;
  pNode->handle = handle;
  m_DirtyEntities.Push(&pNode->link);
}

void CDirtySpatialPartitionEntityList::AddEntity(CBaseEntity *pEntity) { Push(pEntity->GetRefEHandle()); }

void CDirtySpatialPartitionEntityList::LevelShutdownPostEntity() {
  for (TSLNodeBase_t *pNode = m_DirtyEntities.Detach(); pNode;) {
    TSLNodeBase_t *pNext = pNode->Next;
    m_FreeNodes.Push(pNode);
    pNode = pNext;
  }
}

void CDirtySpatialPartitionEntityList::Flush() {
  // Entities setting up their bones wait for the next flush.
  CUtlVector<CBaseHandle> deferred;
  while (TSLNodeBase_t *pChain = m_DirtyEntities.Detach()) {
    for (TSLNodeBase_t *pNode = pChain; pNode;) {
      TSLNodeBase_t *pNext = pNode->Next;
      const CBaseHandle handle = reinterpret_cast<Node *>(pNode)->handle;
      m_FreeNodes.Push(pNode);
      pNode = pNext;
      CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntity(handle));
      if (!pEntity)
        continue;
      if (pEntity->IsEFlagSet(EFL_SETTING_UP_BONES))
        deferred.AddToTail(handle);
      else
        pEntity->CollisionProp()->UpdatePartition();
    }
  }
  for (int i = 0; i < deferred.Count(); ++i)
    Push(deferred[i]);
}

void CDirtySpatialPartitionEntityList::OnPreQuery(int listMask) {
  if (!(listMask & kFlushLists))
    return;
  const int thread = g_nThreadID;
  if (m_partitionWriteId.load() == thread + 1)
    return; // a query from inside the flush
  if (!m_DirtyEntities.IsEmpty() && m_readLockCount[thread] == 0) {
    m_partitionMutex.LockForWrite();
    m_partitionWriteId.store(thread + 1);
    Flush();
    m_partitionWriteId.store(0);
    m_partitionMutex.UnlockWrite();
  }
  if (m_readLockCount[thread] == 0)
    m_partitionMutex.LockForRead();
  ++m_readLockCount[thread];
}

void CDirtySpatialPartitionEntityList::OnPostQuery(int listMask) {
  if (!(listMask & kFlushLists) || m_partitionWriteId.load() != 0)
    return;
  const int thread = g_nThreadID;
  if (--m_readLockCount[thread] == 0)
    m_partitionMutex.UnlockRead();
}
