// The watcher store: one multi-list of {watcher handle, callback}, each
// watched entity's list found through its watcher data object.
#include "dataobjects/dataobjects_local.h"

#include "entity/baseentity.h"

#include <vector>

namespace {

constexpr unsigned short kInvalidIndex = 0xFFFF;
constexpr int kMaxCallbacks = 1024;

struct WatcherNode {
  EHANDLE hWatcher;
  IWatcherCallback *pCallback = nullptr;
  unsigned short next = kInvalidIndex;
};

// Node 0 of each list is its head; free nodes chain through next.
std::vector<WatcherNode> s_Nodes;
unsigned short s_FreeList = kInvalidIndex;

unsigned short AllocNode() {
  if (s_FreeList != kInvalidIndex) {
    const unsigned short index = s_FreeList;
    s_FreeList = s_Nodes[index].next;
    s_Nodes[index] = WatcherNode{};
    return index;
  }
  if (s_Nodes.size() >= kInvalidIndex)
    return kInvalidIndex;
  s_Nodes.emplace_back();
  return static_cast<unsigned short>(s_Nodes.size() - 1);
}

void FreeNode(unsigned short index) {
  s_Nodes[index] = WatcherNode{};
  s_Nodes[index].next = s_FreeList;
  s_FreeList = index;
}

void AddWatcher(CBaseEntity *pWatcher, CBaseEntity *pWatched, int type, IWatcherCallback *pCallback) {
  if (!pWatcher || !pWatched || !pCallback)
    return;
  auto *pList = static_cast<CWatcherList *>(pWatched->GetDataObject(type));
  if (!pList) {
    pList = static_cast<CWatcherList *>(pWatched->CreateDataObject(type));
    if (!pList)
      return;
    pList->m_list = AllocNode();
    if (pList->m_list == kInvalidIndex)
      return;
  }
  for (unsigned short i = s_Nodes[pList->m_list].next; i != kInvalidIndex; i = s_Nodes[i].next)
    if (s_Nodes[i].hWatcher.Get() == pWatcher)
      return;
  const unsigned short node = AllocNode();
  if (node == kInvalidIndex)
    return;
  s_Nodes[node].hWatcher = pWatcher;
  s_Nodes[node].pCallback = pCallback;
  s_Nodes[node].next = s_Nodes[pList->m_list].next;
  s_Nodes[pList->m_list].next = node;
}

// The callbacks of the watchers still there; gone ones leave the list.
std::vector<IWatcherCallback *> CollectCallbacks(CWatcherList *pList) {
  std::vector<IWatcherCallback *> callbacks;
  unsigned short prev = pList->m_list;
  for (unsigned short i = s_Nodes[prev].next; i != kInvalidIndex;) {
    const unsigned short next = s_Nodes[i].next;
    if (s_Nodes[i].hWatcher.Get()) {
      if (int(callbacks.size()) < kMaxCallbacks)
        callbacks.push_back(s_Nodes[i].pCallback);
      prev = i;
    } else {
      s_Nodes[prev].next = next;
      FreeNode(i);
    }
    i = next;
  }
  return callbacks;
}

} // namespace

void WatcherList_Release(CWatcherList *pList) {
  if (pList->m_list == kInvalidIndex || pList->m_list >= s_Nodes.size())
    return;
  for (unsigned short i = pList->m_list; i != kInvalidIndex;) {
    const unsigned short next = s_Nodes[i].next;
    FreeNode(i);
    i = next;
  }
  pList->m_list = kInvalidIndex;
}

void WatchPositionChanges(CBaseEntity *pWatcher, CBaseEntity *pMovingEntity) {
  AddWatcher(pWatcher, pMovingEntity, POSITIONWATCHER, dynamic_cast<IPositionWatcher *>(pWatcher));
}

void WatchMPhysicsStateChanges(CBaseEntity *pWatcher, CBaseEntity *pPhysicsEntity) {
  AddWatcher(pWatcher, pPhysicsEntity, MPHYSICSWATCHER, dynamic_cast<IMPhysicsWatcher *>(pWatcher));
}

void ReportPositionChanged(CBaseEntity *pMovedEntity) {
  auto *pList = static_cast<CWatcherList *>(pMovedEntity->GetDataObject(POSITIONWATCHER));
  if (!pList)
    return;
  for (IWatcherCallback *pCallback : CollectCallbacks(pList))
    static_cast<IPositionWatcher *>(pCallback)->NotifyPositionChanged(pMovedEntity);
}

void ReportMPhysicsStateChanged(IPhysicsObject *pPhysics, CBaseEntity *pEntity, bool bAwake) {
  auto *pList = static_cast<CWatcherList *>(pEntity->GetDataObject(MPHYSICSWATCHER));
  if (!pList)
    return;
  for (IWatcherCallback *pCallback : CollectCallbacks(pList))
    static_cast<IMPhysicsWatcher *>(pCallback)->NotifyMPhysicsStateChanged(pPhysics, pEntity, bAwake);
}
