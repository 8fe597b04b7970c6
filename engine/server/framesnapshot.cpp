// The frame snapshot manager: snapshots of each tick, the shared packed
// entity store and the per-edict packing history.
#include "framesnapshot.h"

#include "eventinfo.h"
#include "server.h"
#include "sv_edict.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "host/sys.h"
#include "iservernetworkable.h"
#include "networktables/packed_entity.h"

ConVar sv_creationtickcheck("sv_creationtickcheck", "1", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                            "Do extended check for encoding of timestamps against tickcount");

CFrameSnapshotManager framesnapshotmanager;

namespace {

// Tick-dependent entities are repacked whenever the tick crosses a multiple
// of this base, staggered over a window by edict index so that they do not
// all repack in one tick.
constexpr int CREATION_TICK_BASE = 100;
constexpr int CREATION_TICK_WINDOW = 32;

// More snapshots than any client can be behind: the list must be broken.
constexpr int MAX_SNAPSHOT_LIST_WALK = 100000;

using SnapshotLock = CAutoLockT<CThreadFastMutex>;

} // namespace

// --- CFrameSnapshot ----------------------------------------------------------

CFrameSnapshot::~CFrameSnapshot() { FreeContents(); }

void CFrameSnapshot::FreeContents() {
  delete[] m_pSlots;
  m_pSlots = nullptr;
  m_nSlots = 0;
  delete[] m_pOccupied;
  m_pOccupied = nullptr;
  m_nOccupied = 0;
  delete[] m_pRelayEntityData;
  m_pRelayEntityData = nullptr;
  for (int i = 0; i < m_nTickEvents; ++i)
    delete[] m_pTickEvents[i].pData;
  delete[] m_pTickEvents;
  m_pTickEvents = nullptr;
  m_nTickEvents = 0;
  m_DeleteSlots.Purge();
}

void CFrameSnapshot::AddReference() { ++m_nRefs; }

void CFrameSnapshot::ReleaseReference() {
  // Under the list lock, so that a list walk never references a snapshot
  // being deleted.
  SnapshotLock lock(framesnapshotmanager.m_SnapshotListMutex);
  const int refs = --m_nRefs;
  Assert(refs >= 0);
  if (refs == 0 && m_bMadeByManager)
    framesnapshotmanager.DeleteFrameSnapshot(this);
}

// --- Snapshots ---------------------------------------------------------------

CFrameSnapshotManager::CFrameSnapshotManager() {
  for (int i = 0; i < MAX_SNAPSHOT_SLOTS; ++i) {
    m_hPacked[i] = INVALID_PACKED_ENTITY_HANDLE;
    m_iLastSerial[i] = -1;
  }
}

CFrameSnapshotManager::~CFrameSnapshotManager() {
  // Holders may outlive the manager at process end (static objects go in
  // no set order): their snapshots leave the list, without packed
  // entities, and go with their last release.
  LevelChanged();
  SnapshotLock lock(m_SnapshotListMutex);
  for (unsigned short h = m_Snapshots.Head(); h != m_Snapshots.InvalidIndex(); h = m_Snapshots.Next(h))
    m_Snapshots[h]->m_hListHandle = 0xFFFF;
  m_Snapshots.Purge();
  delete[] m_pExpandedCache;
  m_pExpandedCache = nullptr;
}

void CFrameSnapshotManager::LevelChanged() {
  // Lock order everywhere: the snapshot list, then the packed data.
  SnapshotLock listLock(m_SnapshotListMutex);
  SnapshotLock lock(m_PackedDataMutex);
  for (PackedEntityHandle_t h = m_PackedEntityHandles.Head(); h != m_PackedEntityHandles.InvalidIndex();
       h = m_PackedEntityHandles.Next(h))
    delete m_PackedEntityHandles[h];
  m_PackedEntityHandles.Purge();
  if (m_pExpandedCache) {
    for (int i = 0; i < MAX_EXPANDED_CACHE; ++i) {
      m_pExpandedCache[i].m_pEntity = nullptr;
      m_pExpandedCache[i].m_nLastUse = 0;
      m_pExpandedCache[i].m_nBits = -1;
    }
  }
  m_nExpandedCacheCounter = 0;
  for (PackedEntityHandle_t &h : m_hPacked)
    h = INVALID_PACKED_ENTITY_HANDLE;
  // Snapshots that outlive the level must not point at the packed entities
  // just destroyed.
  for (unsigned short s = m_Snapshots.Head(); s != m_Snapshots.InvalidIndex(); s = m_Snapshots.Next(s)) {
    CFrameSnapshot *pSnapshot = m_Snapshots[s];
    for (int i = 0; i < pSnapshot->m_nSlots; ++i)
      pSnapshot->m_pSlots[i].m_hPacked = INVALID_PACKED_ENTITY_HANDLE;
  }
}

CFrameSnapshot *CFrameSnapshotManager::NewEmptySnapshot(int tick, int nSlots) {
  Assert(nSlots >= 0 && nSlots <= MAX_SNAPSHOT_SLOTS);
  CFrameSnapshot *pSnapshot = new CFrameSnapshot;
  pSnapshot->m_bMadeByManager = true;
  pSnapshot->AddReference();
  pSnapshot->m_iTick = tick;
  pSnapshot->m_nSlots = nSlots;
  pSnapshot->m_pSlots = new SnapshotSlot[size_t(nSlots > 0 ? nSlots : 1)];
  SnapshotLock lock(m_SnapshotListMutex);
  const unsigned short h = m_Snapshots.AddToTail(pSnapshot);
  if (h == m_Snapshots.InvalidIndex()) {
    // The list is full (reported by the list): the snapshot lives unlisted
    // until its last release.
    return pSnapshot;
  }
  pSnapshot->m_hListHandle = h;
  return pSnapshot;
}

CFrameSnapshot *CFrameSnapshotManager::CaptureTickSnapshot(int tick) {
  CFrameSnapshot *pSnapshot = NewEmptySnapshot(tick, sv.num_edicts);
  CUtlVector<unsigned short> occupied;
  for (int i = 0; i < sv.num_edicts; ++i) {
    edict_t *e = &sv.edicts[i];
    if (!e->m_pUnk || e->IsFree() || !e->m_pNetworkable)
      continue;
    // A player's entity is sent once its client is in the game.
    if (i >= 1 && i <= sv.GetClientCount()) {
      IClient *pClient = sv.GetClient(i - 1);
      if (!pClient || !pClient->IsActive())
        continue;
    }
    SnapshotSlot &slot = pSnapshot->m_pSlots[i];
    slot.m_iSerial = e->m_NetworkSerialNumber;
    slot.m_pSlotClass = e->m_pNetworkable->GetServerClass();
    occupied.AddToTail((unsigned short)i);
  }
  pSnapshot->m_nOccupied = occupied.Count();
  pSnapshot->m_pOccupied = new unsigned short[size_t(occupied.Count() > 0 ? occupied.Count() : 1)];
  for (int i = 0; i < occupied.Count(); ++i)
    pSnapshot->m_pOccupied[i] = occupied[i];
  if (m_bRelayActive)
    pSnapshot->m_pRelayEntityData =
        new CRelayEntityData[size_t(occupied.Count() > 0 ? occupied.Count() : 1)]();

  SnapshotLock lock(m_PackedDataMutex);
  pSnapshot->m_DeleteSlots.Swap(m_DeleteSlots);
  m_DeleteSlots.RemoveAll();
  return pSnapshot;
}

void CFrameSnapshotManager::BuildSnapshotList(CFrameSnapshot *pCurrent, CFrameSnapshot *pLast,
                                              CUtlVector<CFrameSnapshot *> &list) {
  SnapshotLock lock(m_SnapshotListMutex);
  const unsigned short invalid = m_Snapshots.InvalidIndex();
  if (!pLast || pCurrent->m_hListHandle == invalid || pLast->m_hListHandle == invalid) {
    pCurrent->AddReference();
    list.AddToTail(pCurrent);
    return;
  }
  int nWalked = 0;
  for (unsigned short h = m_Snapshots.Next(pLast->m_hListHandle); h != invalid; h = m_Snapshots.Next(h)) {
    if (++nWalked > MAX_SNAPSHOT_LIST_WALK)
      Sys_Error("CFrameSnapshotManager::BuildSnapshotList:  infinite loop building list!!!");
    CFrameSnapshot *pSnapshot = m_Snapshots[h];
    pSnapshot->AddReference();
    list.AddToTail(pSnapshot);
    if (pSnapshot == pCurrent)
      break;
  }
}

void CFrameSnapshotManager::DeleteFrameSnapshot(CFrameSnapshot *pSnapshot) {
  SnapshotLock lock(m_SnapshotListMutex);
  for (int i = 0; i < pSnapshot->m_nSlots; ++i) {
    if (pSnapshot->m_pSlots[i].m_hPacked != INVALID_PACKED_ENTITY_HANDLE)
      UnholdPackedEntity(pSnapshot->m_pSlots[i].m_hPacked);
  }
  if (pSnapshot->m_hListHandle != m_Snapshots.InvalidIndex())
    m_Snapshots.Remove(pSnapshot->m_hListHandle);
  delete pSnapshot;
}

// --- Packed entities -----------------------------------------------------------

PackedEntity *CFrameSnapshotManager::NewPackedEntity(CFrameSnapshot *pSnapshot, int index) {
  Assert(index >= 0 && index < pSnapshot->m_nSlots);
  PackedEntity *pEntity = new PackedEntity;
  PackedEntityHandle_t h;
  {
    SnapshotLock lock(m_PackedDataMutex);
    h = m_PackedEntityHandles.AddToTail(pEntity);
  }
  if (h == m_PackedEntityHandles.InvalidIndex()) {
    delete pEntity;
    return nullptr;
  }
  // The snapshot's slot and the history.
  pEntity->m_nHolders = 2;
  pEntity->m_nEntityIndex = index;
  SnapshotSlot &slot = pSnapshot->m_pSlots[index];
  slot.m_hPacked = h;
  // Only this index's job touches its history.
  if (m_hPacked[index] != INVALID_PACKED_ENTITY_HANDLE)
    UnholdPackedEntity(m_hPacked[index]);
  m_hPacked[index] = h;
  m_iLastSerial[index] = slot.m_iSerial;
  pEntity->SetSnapshotCreationTick(pSnapshot->m_iTick);
  return pEntity;
}

bool CFrameSnapshotManager::CreationTickExpired(CFrameSnapshot *pSnapshot, int index,
                                                const PackedEntity *pEntity) const {
  if (!sv_creationtickcheck.GetBool() || !pEntity->ShouldCheckCreationTick())
    return false;
  const int offset = index % CREATION_TICK_WINDOW;
  return (pEntity->GetSnapshotCreationTick() - offset) / CREATION_TICK_BASE !=
         (pSnapshot->m_iTick - offset) / CREATION_TICK_BASE;
}

bool CFrameSnapshotManager::ReusePreviousPacket(CFrameSnapshot *pSnapshot, int index, int serial) {
  Assert(index >= 0 && index < MAX_SNAPSHOT_SLOTS && index < pSnapshot->m_nSlots);
  const PackedEntityHandle_t h = m_hPacked[index];
  if (h == INVALID_PACKED_ENTITY_HANDLE || m_iLastSerial[index] != serial)
    return false;
  PackedEntity *pEntity = GetPackedEntity(h);
  if (!pEntity || CreationTickExpired(pSnapshot, index, pEntity))
    return false;
  pSnapshot->m_pSlots[index].m_hPacked = h;
  ++pEntity->m_nHolders;
  return true;
}

PackedEntity *CFrameSnapshotManager::FindPreviousPacket(int index, int serial) {
  if (index < 0 || index >= MAX_SNAPSHOT_SLOTS || m_hPacked[index] == INVALID_PACKED_ENTITY_HANDLE ||
      m_iLastSerial[index] != serial)
    return nullptr;
  return GetPackedEntity(m_hPacked[index]);
}

PackedEntity *CFrameSnapshotManager::PackedEntityOf(CFrameSnapshot *pSnapshot, int index) {
  if (!pSnapshot)
    return index >= 0 && index < MAX_SNAPSHOT_SLOTS ? GetPackedEntity(m_hPacked[index]) : nullptr;
  if (index < 0 || index >= pSnapshot->m_nSlots)
    return nullptr;
  return GetPackedEntity(pSnapshot->m_pSlots[index].m_hPacked);
}

PackedEntity *CFrameSnapshotManager::GetPackedEntity(PackedEntityHandle_t handle) {
  if (handle == INVALID_PACKED_ENTITY_HANDLE)
    return nullptr;
  // The handle array may grow under another thread's insert.
  SnapshotLock lock(m_PackedDataMutex);
  return m_PackedEntityHandles.IsValidIndex(handle) ? m_PackedEntityHandles[handle] : nullptr;
}

void CFrameSnapshotManager::HoldPackedEntity(PackedEntityHandle_t handle) {
  PackedEntity *pEntity = GetPackedEntity(handle);
  if (pEntity)
    ++pEntity->m_nHolders;
}

void CFrameSnapshotManager::UnholdPackedEntity(PackedEntityHandle_t handle) {
  PackedEntity *pEntity = GetPackedEntity(handle);
  if (!pEntity)
    return;
  if (--pEntity->m_nHolders > 0)
    return;
  SnapshotLock lock(m_PackedDataMutex);
  m_PackedEntityHandles.Remove(handle);
  if (m_pExpandedCache) {
    for (int i = 0; i < MAX_EXPANDED_CACHE; ++i) {
      if (m_pExpandedCache[i].m_pEntity == pEntity) {
        m_pExpandedCache[i].m_pEntity = nullptr;
        m_pExpandedCache[i].m_nBits = -1;
      }
    }
  }
  delete pEntity;
}

void CFrameSnapshotManager::QueueExplicitDelete(int index) {
  SnapshotLock lock(m_PackedDataMutex);
  if (!m_DeleteSlots.HasElement(index))
    m_DeleteSlots.AddToTail(index);
}

ExpandedCacheEntry *CFrameSnapshotManager::ExpandedCacheSlot(const PackedEntity *pEntity) {
  SnapshotLock lock(m_PackedDataMutex);
  if (!m_pExpandedCache) {
    m_pExpandedCache = new ExpandedCacheEntry[MAX_EXPANDED_CACHE];
    m_nExpandedCacheCounter = 0;
  }
  const unsigned int stamp = ++m_nExpandedCacheCounter;
  ExpandedCacheEntry *pOldest = &m_pExpandedCache[0];
  for (int i = 0; i < MAX_EXPANDED_CACHE; ++i) {
    ExpandedCacheEntry &entry = m_pExpandedCache[i];
    if (entry.m_pEntity == pEntity) {
      entry.m_nLastUse = stamp;
      return &entry;
    }
    if (entry.m_nLastUse < pOldest->m_nLastUse)
      pOldest = &entry;
  }
  pOldest->m_pEntity = pEntity;
  pOldest->m_nLastUse = stamp;
  pOldest->m_nBits = -1;
  return pOldest;
}
