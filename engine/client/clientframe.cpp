// Client frames and their tick-ordered list.
#include "clientframe.h"

#include "server/framesnapshot.h"

#include "basis0/dbg.h"

#include <new>

namespace {

constexpr int FRAMES_PER_BLOB = 128;

} // namespace

CClientFrame::CClientFrame() = default;

CClientFrame::~CClientFrame() {
  SetSnapshot(nullptr);
  delete m_pRelayAlwaysBits;
}

void CClientFrame::SetSnapshot(CFrameSnapshot *pSnapshot) {
  if (pSnapshot)
    pSnapshot->AddReference();
  if (m_pFrameSnapshot)
    m_pFrameSnapshot->ReleaseReference();
  m_pFrameSnapshot = pSnapshot;
}

CClientFrameManager::CClientFrameManager()
    : m_FramePool(sizeof(CClientFrame), FRAMES_PER_BLOB, CMemoryPool::GROW_SLOW, "CClientFrameManager",
                  alignof(CClientFrame)) {}

CClientFrameManager::~CClientFrameManager() { DeleteClientFrames(-1); }

CClientFrame *CClientFrameManager::AllocateFrame() {
  void *pBlock = m_FramePool.Alloc();
  return pBlock ? new (pBlock) CClientFrame : nullptr;
}

void CClientFrameManager::FreeFrame(CClientFrame *pFrame) {
  // Frames made one by one (the relay's) are deleted, not pooled.
  if (!pFrame->IsPoolAllocated()) {
    delete pFrame;
    return;
  }
  pFrame->~CClientFrame();
  m_FramePool.Free(pFrame);
}

int CClientFrameManager::AddClientFrame(CClientFrame *pFrame) {
  Assert(pFrame && !pFrame->m_pNextFrame);
  if (!m_pFirstFrame) {
    m_pFirstFrame = pFrame;
    return 1;
  }
  int count = 1;
  CClientFrame *pLast = m_pFirstFrame;
  while (pLast->m_pNextFrame) {
    pLast = pLast->m_pNextFrame;
    ++count;
  }
  Assert(pLast->m_nTickCount < pFrame->m_nTickCount);
  pLast->m_pNextFrame = pFrame;
  return count + 1;
}

CClientFrame *CClientFrameManager::GetClientFrame(int nTick, bool bExact) {
  if (nTick < 0 || !m_pFirstFrame)
    return nullptr;
  CClientFrame *pPrev = m_pFirstFrame;
  for (CClientFrame *pFrame = m_pFirstFrame; pFrame; pFrame = pFrame->m_pNextFrame) {
    if (pFrame->m_nTickCount >= nTick) {
      if (pFrame->m_nTickCount == nTick)
        return pFrame;
      return bExact ? nullptr : pPrev;
    }
    pPrev = pFrame;
  }
  return bExact ? nullptr : pPrev;
}

void CClientFrameManager::DeleteClientFrames(int nTick) {
  CClientFrame **ppLink = &m_pFirstFrame;
  while (CClientFrame *pFrame = *ppLink) {
    if (nTick < 0 || pFrame->m_nTickCount < nTick) {
      *ppLink = pFrame->m_pNextFrame;
      FreeFrame(pFrame);
    } else {
      ppLink = &pFrame->m_pNextFrame;
    }
  }
}

void CClientFrameManager::DeleteClientFramesFrom(int nTick) {
  CClientFrame **ppLink = &m_pFirstFrame;
  while (*ppLink && (*ppLink)->m_nTickCount < nTick)
    ppLink = &(*ppLink)->m_pNextFrame;
  CClientFrame *pFrame = *ppLink;
  *ppLink = nullptr;
  while (pFrame) {
    CClientFrame *pNext = pFrame->m_pNextFrame;
    FreeFrame(pFrame);
    pFrame = pNext;
  }
}

void CClientFrameManager::DropOldestFrame() {
  CClientFrame *pFrame = m_pFirstFrame;
  if (!pFrame)
    return;
  m_pFirstFrame = pFrame->m_pNextFrame;
  FreeFrame(pFrame);
}

bool CClientFrameManager::FreeUnlistedFrame(CClientFrame *pFrame) {
  if (!pFrame)
    return false;
  for (CClientFrame *pListed = m_pFirstFrame; pListed; pListed = pListed->m_pNextFrame) {
    if (pListed == pFrame)
      return false;
  }
  FreeFrame(pFrame);
  return true;
}

int CClientFrameManager::CountClientFrames() const {
  int count = 0;
  for (const CClientFrame *pFrame = m_pFirstFrame; pFrame; pFrame = pFrame->m_pNextFrame)
    ++count;
  return count;
}
