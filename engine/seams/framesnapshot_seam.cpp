// Stands in for the frame snapshot manager: no snapshot is ever made or listed; a list holds only the snapshot asked for.
#include "server/framesnapshot.h"

void CFrameSnapshot::AddReference() {}
void CFrameSnapshot::ReleaseReference() {}

CFrameSnapshotManager framesnapshotmanager;

void CFrameSnapshotManager::BuildSnapshotList(CFrameSnapshot *pCurrent, CFrameSnapshot *,
                                              CUtlVector<CFrameSnapshot *> &list) {
  pCurrent->AddReference();
  list.AddToTail(pCurrent);
}

// Without snapshots there are no baselines to keep: every full update is
// written against the class baselines.
CFrameSnapshot *CFrameSnapshotManager::NewEmptySnapshot(int, int) { return nullptr; }
void CFrameSnapshotManager::HoldPackedEntity(PackedEntityHandle_t) {}
void CFrameSnapshotManager::UnholdPackedEntity(PackedEntityHandle_t) {}
