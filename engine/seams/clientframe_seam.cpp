// Stands in for the client frame list: frames kept in tick order, as the relay's frame cache needs.
#include "client/clientframe.h"

#include "basis0/dbg.h"

CClientFrameManager::~CClientFrameManager() { DeleteClientFrames(); }

void CClientFrameManager::AddClientFrame(CClientFrame *pFrame) {
  Assert(pFrame && (!m_pLastFrame || m_pLastFrame->tick_count < pFrame->tick_count));
  pFrame->m_pNext = nullptr;
  if (m_pLastFrame)
    m_pLastFrame->m_pNext = pFrame;
  else
    m_pFrames = pFrame;
  m_pLastFrame = pFrame;
}

CClientFrame *CClientFrameManager::GetClientFrame(int nTick, bool bExact) {
  if (nTick < 0)
    return nullptr;
  CClientFrame *pBest = nullptr;
  for (CClientFrame *pFrame = m_pFrames; pFrame && pFrame->tick_count <= nTick; pFrame = pFrame->m_pNext)
    pBest = pFrame;
  if (bExact && pBest && pBest->tick_count != nTick)
    return nullptr;
  return pBest;
}

void CClientFrameManager::DeleteClientFrames() {
  while (m_pFrames) {
    CClientFrame *pNext = m_pFrames->m_pNext;
    delete m_pFrames;
    m_pFrames = pNext;
  }
  m_pLastFrame = nullptr;
}
