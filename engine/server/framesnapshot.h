// Frame snapshots: the networked state of every entity at one tick,
// reference-counted and shared by client frames, baselines and the relay.
// Only what holders of a snapshot call is declared so far;
// seams/framesnapshot_seam.cpp answers until the snapshot manager lands.
#pragma once

#include "basis1/utlvector.h"

class CEventInfo;
class ServerClass;
class PackedEntity;

// A packed entity as snapshots and the history refer to it; null for none.
using PackedEntityHandle_t = struct PackedEntityHandleNode *;

// One edict slot of a snapshot.
struct SnapshotSlot {
  ServerClass *m_pSlotClass = nullptr; // none: the slot is empty
  int m_iSerial = -1;
  PackedEntityHandle_t m_hPacked = nullptr;
};

class CFrameSnapshot {
public:
  void AddReference();
  // Drops one holder's reference; the last one frees the snapshot.
  void ReleaseReference();

  int m_iTick = 0;
  SnapshotSlot *m_pSlots = nullptr; // one per edict slot
  int m_nSlots = 0;
  CEventInfo *m_pTickEvents = nullptr; // the temporary entities of this tick
  int m_nTickEvents = 0;
};

class CFrameSnapshotManager {
public:
  // An empty snapshot of nSlots slots at that tick, holding one reference.
  CFrameSnapshot *NewEmptySnapshot(int nTick, int nSlots);
  // One more, or one fewer, holder of a packed entity.
  void HoldPackedEntity(PackedEntityHandle_t handle);
  void UnholdPackedEntity(PackedEntityHandle_t handle);
  // Appends, each with a reference, every snapshot after pLast up to and
  // including pCurrent; only pCurrent without pLast.
  void BuildSnapshotList(CFrameSnapshot *pCurrent, CFrameSnapshot *pLast, CUtlVector<CFrameSnapshot *> &list);
};

extern CFrameSnapshotManager framesnapshotmanager;
