// Frame snapshots: which edicts held networked entities at one server tick
// (class and serial number per slot) and, once packed, each entity's encoded
// state. Packed entities are shared: an entity that did not change between
// ticks is not encoded again, its new snapshot slot points at the same
// packed entity. Client frames, baselines and the relay hold snapshots by
// reference count; the one manager, framesnapshotmanager, owns the
// snapshots, the packed-entity store and the per-edict packing history.
//
// Threads: packing jobs run on worker threads, so NewPackedEntity,
// ReusePreviousPacket, FindPreviousPacket, Hold/UnholdPackedEntity,
// QueueExplicitDelete and ExpandedCacheSlot may be called concurrently
// (for different edict indices); snapshot creation, listing and reference
// counting are safe from any thread. LevelChanged is main thread only,
// with no job running.
#pragma once

#include "basehandle.h"
#include "basis0/platform.h"
#include "basis0/threadtools.h"
#include "basis1/utllinkedlist.h"
#include "basis1/utlvector.h"

#include <atomic>

class CEventInfo;
class ServerClass;
class PackedEntity;
class CFrameSnapshotManager;

constexpr int MAX_SNAPSHOT_SLOTS = MAX_EDICTS; // edict slots
constexpr int MAX_EXPANDED_CACHE = 128;        // cached expanded entities
constexpr int MAX_EXPANDED_ENTITY_BYTES = 16384;

// A packed entity as the manager's handle list knows it.
using PackedEntityHandle_t = int;
constexpr PackedEntityHandle_t INVALID_PACKED_ENTITY_HANDLE = -1;

// One edict slot of a snapshot.
struct SnapshotSlot {
  ServerClass *m_pSlotClass = nullptr; // none: an empty slot
  int m_iSerial = -1;
  PackedEntityHandle_t m_hPacked = INVALID_PACKED_ENTITY_HANDLE;
};

// Where a valid entity stood, for the relay: the centre of its visibility
// information and its single cluster, or its head node with the top bit set.
struct CRelayEntityData {
  float origin[3];
  uint32 m_nNodeCluster;
};

class CFrameSnapshot {
public:
  CFrameSnapshot() = default;
  ~CFrameSnapshot();
  CFrameSnapshot(const CFrameSnapshot &) = delete;
  CFrameSnapshot &operator=(const CFrameSnapshot &) = delete;

  void AddReference();
  // Drops one holder's reference; the last one deletes a snapshot the
  // manager made (also one it let go of at its own end).
  void ReleaseReference();
  int GetReferenceCount() const { return m_nRefs.load(); }

  unsigned short m_hListHandle = 0xFFFF; // in the manager's list
  int m_iTick = 0;
  SnapshotSlot *m_pSlots = nullptr; // owned, m_nSlots of them
  int m_nSlots = 0;
  unsigned short *m_pOccupied = nullptr; // owned: slots holding an entity, ascending
  int m_nOccupied = 0;
  CRelayEntityData *m_pRelayEntityData = nullptr; // owned; only while a relay runs
  CEventInfo *m_pTickEvents = nullptr;            // the temporary entities of this tick
  int m_nTickEvents = 0;
  // Edict slots that clients must delete explicitly (reused at once).
  CUtlVector<int> m_DeleteSlots;

private:
  friend class CFrameSnapshotManager;
  // Frees what the snapshot owns; the packed entities stay with the manager.
  void FreeContents();

  std::atomic<int> m_nRefs{0};
  bool m_bMadeByManager = false;
};

// A cache slot for the expanded form of a compressed packed entity.
struct ExpandedCacheEntry {
  const PackedEntity *m_pEntity = nullptr;
  unsigned int m_nLastUse = 0;
  int m_nBits = -1; // -1 until the caller filled m_Data
  unsigned char m_Data[MAX_EXPANDED_ENTITY_BYTES];
};

class CFrameSnapshotManager {
public:
  CFrameSnapshotManager();
  virtual ~CFrameSnapshotManager();
  CFrameSnapshotManager(const CFrameSnapshotManager &) = delete;
  CFrameSnapshotManager &operator=(const CFrameSnapshotManager &) = delete;

  // At a spawn and at shutdown: destroys every packed entity whatever its
  // holders (every snapshot holder must have let go before), empties the
  // expanded cache and the history (history serials are kept).
  virtual void LevelChanged();

  // The snapshot of the current edicts of the game server sv (1 reference).
  CFrameSnapshot *CaptureTickSnapshot(int tick);
  // An empty listed snapshot of nSlots slots (1 reference).
  CFrameSnapshot *NewEmptySnapshot(int tick, int nSlots);
  // Appends, each with a reference, every snapshot after pLast up to and
  // including pCurrent; only pCurrent without pLast (or when pCurrent is not
  // listed).
  void BuildSnapshotList(CFrameSnapshot *pCurrent, CFrameSnapshot *pLast, CUtlVector<CFrameSnapshot *> &list);
  void AddReference(CFrameSnapshot *pSnapshot) { pSnapshot->AddReference(); }
  void DropReference(CFrameSnapshot *pSnapshot) { pSnapshot->ReleaseReference(); }
  int CountSnapshots() const { return m_Snapshots.Count(); }

  // A new packed entity for slot index of pSnapshot (2 holders: the slot
  // and the history), which becomes the index's history.
  PackedEntity *NewPackedEntity(CFrameSnapshot *pSnapshot, int index);
  // Lets the slot share the index's last packed entity when it was made for
  // this serial and no creation-tick recheck is due.
  bool ReusePreviousPacket(CFrameSnapshot *pSnapshot, int index, int serial);
  // The index's last packed entity when it was made for this serial.
  PackedEntity *FindPreviousPacket(int index, int serial);
  // The packed entity of a slot; without a snapshot, the index's history.
  PackedEntity *PackedEntityOf(CFrameSnapshot *pSnapshot, int index);
  PackedEntity *GetPackedEntity(PackedEntityHandle_t handle);
  void HoldPackedEntity(PackedEntityHandle_t handle);
  // One holder fewer; the last destroys the packed entity.
  void UnholdPackedEntity(PackedEntityHandle_t handle);
  int CountPackedEntities() const { return m_PackedEntityHandles.Count(); }

  // Records a slot for the next snapshot's explicit deletes, once.
  void QueueExplicitDelete(int index);

  // The cache slot for the expanded data of a compressed packed entity:
  // valid data when m_nBits is not -1, otherwise the caller fills it.
  ExpandedCacheEntry *ExpandedCacheSlot(const PackedEntity *pEntity);

  // Whether the relay server runs: it wants relay entity data and keeps the
  // change frame lists of previous packets. Set by the relay.
  bool IsRelayActive() const { return m_bRelayActive; }
  void SetRelayActive(bool bActive) { m_bRelayActive = bActive; }

private:
  friend class CFrameSnapshot;
  void DeleteFrameSnapshot(CFrameSnapshot *pSnapshot);
  bool CreationTickExpired(CFrameSnapshot *pSnapshot, int index, const PackedEntity *pEntity) const;

  CThreadFastMutex m_SnapshotListMutex;
  CUtlLinkedList<CFrameSnapshot *, unsigned short> m_Snapshots;

  CThreadFastMutex m_PackedDataMutex;
  CUtlLinkedList<PackedEntity *, PackedEntityHandle_t> m_PackedEntityHandles;
  unsigned int m_nExpandedCacheCounter = 0;
  ExpandedCacheEntry *m_pExpandedCache = nullptr; // MAX_EXPANDED_CACHE, made on first use
  PackedEntityHandle_t m_hPacked[MAX_SNAPSHOT_SLOTS];
  int m_iLastSerial[MAX_SNAPSHOT_SLOTS];
  CUtlVector<int> m_DeleteSlots;
  bool m_bRelayActive = false;
};

extern CFrameSnapshotManager framesnapshotmanager;
