// Frame snapshots: the networked state of every entity at one tick,
// reference-counted and shared by client frames, baselines and the relay.
// Only what holders of a snapshot call is declared so far;
// seams/framesnapshot_seam.cpp answers until the snapshot manager lands.
#pragma once

#include "basis1/utlvector.h"

class CEventInfo;

class CFrameSnapshot {
public:
  void AddReference();
  // Drops one holder's reference; the last one frees the snapshot.
  void ReleaseReference();

  int m_iTick = 0;
  CEventInfo *m_pTickEvents = nullptr; // the temporary entities of this tick
  int m_nTickEvents = 0;
};

class CFrameSnapshotManager {
public:
  // Appends, each with a reference, every snapshot after pLast up to and
  // including pCurrent; only pCurrent without pLast.
  void BuildSnapshotList(CFrameSnapshot *pCurrent, CFrameSnapshot *pLast, CUtlVector<CFrameSnapshot *> &list);
};

extern CFrameSnapshotManager framesnapshotmanager;
