// The game-system registry: the system list, the per-frame list, the pending
// lists of auto systems and the hook loops.
#include "gamesystems/igamesystem.h"

#include "seams/mdlcache_lock.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Set when the registry is destroyed at exit: static systems destroyed
// after it must not touch it.
constinit bool s_bRegistryGone = false;

// Function-local so that auto systems constructed by other static objects
// find the registry built, whatever the order of static construction.
struct Registry {
  ~Registry() {
    delete[] m_pMapName;
    s_bRegistryGone = true;
  }

  CUtlVector<IGameSystem *> m_Systems;
  CUtlVector<IGameSystemPerFrame *> m_PerFrame;
  CAutoGameSystem *m_pPending = nullptr;
  CAutoGameSystemPerFrame *m_pPendingPerFrame = nullptr;
  bool m_bInitted = false;
  char *m_pMapName = nullptr;
  const char *const *m_ppOrder = nullptr;
  int m_nOrder = 0;
};

Registry &Reg() {
  static Registry s_Registry;
  return s_Registry;
}

IGameSystemPerFrame *AsPerFrame(IGameSystem *pSys) { return dynamic_cast<IGameSystemPerFrame *>(pSys); }

// Where a system stands in the library's stated construction order; -1
// for one it does not name.
int ConstructionRank(IGameSystem *pSys) {
  const char *pName = pSys->Name();
  for (int i = 0; i < Reg().m_nOrder; ++i)
    if (pName && strcmp(pName, Reg().m_ppOrder[i]) == 0)
      return i;
  return -1;
}

// Rebuilds a pending list (newest first) as if its systems had been
// constructed in the stated order.
template <typename T> void OrderPending(T *&pHead) {
  if (!Reg().m_nOrder)
    return;
  std::vector<T *> constructed;
  for (T *pSys = pHead; pSys; pSys = pSys->m_pNext)
    constructed.insert(constructed.begin(), pSys);
  std::stable_sort(constructed.begin(), constructed.end(),
                   [](T *a, T *b) { return ConstructionRank(a) < ConstructionRank(b); });
  pHead = nullptr;
  for (T *pSys : constructed) {
    pSys->m_pNext = pHead;
    pHead = pSys;
  }
}

// Hands one pending list over, newest first.
template <typename T> void AddPending(T *&pHead) {
  for (T *pSys = pHead; pSys; pSys = pSys->m_pNext) {
    if (Reg().m_Systems.Find(pSys) != -1) {
      DevWarning(1, "AutoGameSystem already added to game system list!!!\n");
      continue;
    }
    IGameSystem::Add(pSys);
  }
  pHead = nullptr;
}

// The count is taken once: only SafeRemoveIfDesired may change the lists,
// and its loop runs backwards.
template <typename Fn> void ForEach(Fn fn) {
  CUtlVector<IGameSystem *> &list = Reg().m_Systems;
  const int count = list.Count();
  for (int i = 0; i < count; ++i)
    fn(list[i]);
}

template <typename Fn> void ForEachReverse(Fn fn) {
  CUtlVector<IGameSystem *> &list = Reg().m_Systems;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (i < list.Count())
      fn(list[i]);
  }
}

[[maybe_unused]] void ForEachPerFrame(void (IGameSystemPerFrame::*pHook)()) {
  CUtlVector<IGameSystemPerFrame *> &list = Reg().m_PerFrame;
  const int count = list.Count();
  for (int i = 0; i < count; ++i)
    (list[i]->*pHook)();
}

} // namespace

IGameSystem::~IGameSystem() { Remove(this); }

IGameSystemPerFrame::~IGameSystemPerFrame() {
  // The base destructor runs after the dynamic type has become the base's,
  // so the per-frame list is left here.
  if (!s_bRegistryGone)
    Reg().m_PerFrame.FindAndRemove(this);
}

const char *IGameSystem::MapName() { return Reg().m_pMapName; }

int IGameSystem::SystemCount() { return Reg().m_Systems.Count(); }
IGameSystem *IGameSystem::GetSystem(int index) { return Reg().m_Systems[index]; }

void IGameSystem::Add(IGameSystem *pSys) {
  Reg().m_Systems.AddToTail(pSys);
  if (IGameSystemPerFrame *pPerFrame = AsPerFrame(pSys))
    Reg().m_PerFrame.AddToTail(pPerFrame);
}

void IGameSystem::Remove(IGameSystem *pSys) {
  if (s_bRegistryGone)
    return;
  Reg().m_Systems.FindAndRemove(pSys);
  if (IGameSystemPerFrame *pPerFrame = AsPerFrame(pSys))
    Reg().m_PerFrame.FindAndRemove(pPerFrame);
}

CAutoGameSystem::CAutoGameSystem(const char *pszName) : CBaseGameSystem(pszName) {
  if (Reg().m_bInitted) {
    Add(this);
  } else {
    m_pNext = Reg().m_pPending;
    Reg().m_pPending = this;
  }
}

CAutoGameSystemPerFrame::CAutoGameSystemPerFrame(const char *pszName) : CBaseGameSystemPerFrame(pszName) {
  if (Reg().m_bInitted) {
    Add(this);
  } else {
    m_pNext = Reg().m_pPendingPerFrame;
    Reg().m_pPendingPerFrame = this;
  }
}

void IGameSystem::SetConstructionOrder(const char *const *ppNames, int count) {
  Reg().m_ppOrder = ppNames;
  Reg().m_nOrder = ppNames ? count : 0;
}

bool IGameSystem::InitAllSystems() {
  OrderPending(Reg().m_pPending);
  OrderPending(Reg().m_pPendingPerFrame);
  AddPending(Reg().m_pPending);
  AddPending(Reg().m_pPendingPerFrame);
  Reg().m_bInitted = true;

  const int count = Reg().m_Systems.Count();
  for (int i = 0; i < count; ++i) {
    MDLCACHE_CRITICAL_SECTION();
    if (!Reg().m_Systems[i]->Init())
      return false;
  }
  return true;
}

void IGameSystem::PostInitAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEach([](IGameSystem *pSys) { pSys->PostInit(); });
}

void IGameSystem::ShutdownAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEachReverse([](IGameSystem *pSys) { pSys->Shutdown(); });
}

void IGameSystem::LevelInitPreEntityAllSystems(const char *pMapName) {
  delete[] Reg().m_pMapName;
  Reg().m_pMapName = nullptr;
  if (pMapName) {
    const size_t size = strlen(pMapName) + 1;
    Reg().m_pMapName = new char[size];
    memcpy(Reg().m_pMapName, pMapName, size);
  }
  ForEach([](IGameSystem *pSys) {
    MDLCACHE_CRITICAL_SECTION();
    pSys->LevelInitPreEntity();
  });
}

void IGameSystem::LevelInitPostEntityAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEach([](IGameSystem *pSys) { pSys->LevelInitPostEntity(); });
}

void IGameSystem::LevelShutdownPreEntityAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEachReverse([](IGameSystem *pSys) { pSys->LevelShutdownPreEntity(); });
}

void IGameSystem::LevelShutdownPostEntityAllSystems() {
  {
    MDLCACHE_CRITICAL_SECTION();
    ForEachReverse([](IGameSystem *pSys) { pSys->LevelShutdownPostEntity(); });
  }
  delete[] Reg().m_pMapName;
  Reg().m_pMapName = nullptr;
}

void IGameSystem::OnSaveAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEach([](IGameSystem *pSys) { pSys->OnSave(); });
}

void IGameSystem::OnRestoreAllSystems() {
  MDLCACHE_CRITICAL_SECTION();
  ForEach([](IGameSystem *pSys) { pSys->OnRestore(); });
}

#ifdef GAME_DLL
void IGameSystem::FrameUpdatePreEntityThinkAllSystems() {
  ForEachPerFrame(&IGameSystemPerFrame::FrameUpdatePreEntityThink);
}

void IGameSystem::FrameUpdatePostEntityThinkAllSystems() {
  {
    MDLCACHE_CRITICAL_SECTION();
    ForEachReverse([](IGameSystem *pSys) { pSys->SafeRemoveIfDesired(); });
  }
  ForEachPerFrame(&IGameSystemPerFrame::FrameUpdatePostEntityThink);
}

void IGameSystem::PreClientUpdateAllSystems() { ForEachPerFrame(&IGameSystemPerFrame::PreClientUpdate); }
#endif
