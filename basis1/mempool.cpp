#include "basis1/mempool.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

CMemoryPool::PFNMemoryPoolReportFunc_t CMemoryPool::s_pErrorReportFunc = nullptr;

namespace {

// Free blocks may sit at any alignment the caller chose, so their link is
// copied rather than accessed as a pointer.
void *NextFree(const void *pBlock) {
  void *pNext;
  memcpy(&pNext, pBlock, sizeof(pNext));
  return pNext;
}
void SetNextFree(void *pBlock, void *pNext) { memcpy(pBlock, &pNext, sizeof(pNext)); }

} // namespace

void CMemoryPool::SetErrorReportFunc(PFNMemoryPoolReportFunc_t func) { s_pErrorReportFunc = func; }

CMemoryPool::CMemoryPool(int blockSize, int numElements, int growMode, const char *pszAllocOwner,
                         unsigned short nAlignment)
    : m_GrowMode(growMode), m_pHeadOfFreeList(nullptr), m_BlocksAllocated(0), m_PeakAlloc(0),
      m_nAlignment(nAlignment ? nAlignment : 1), m_NumBlobs(0),
      m_pszAllocOwner(pszAllocOwner ? pszAllocOwner : "mempool.cpp") {
  Assert(blockSize > 0 && numElements > 0);
  Assert(growMode >= GROW_NONE && growMode <= GROW_SLOW);
  // A free block holds the link to the next one.
  const int64 size = std::max<int64>(blockSize, int64(sizeof(void *)));
  const int64 rounded = (size + m_nAlignment - 1) / m_nAlignment * m_nAlignment;
  if (rounded > INT_MAX)
    Error("CMemoryPool: block size %d is too large\n", blockSize);
  m_BlockSize = int(rounded);
  m_BlocksPerBlob = std::max(numElements, 1);
  m_BlobHead.m_pPrev = m_BlobHead.m_pNext = &m_BlobHead;
  m_BlobHead.m_NumBytes = 0;
  AddNewBlob();
}

CMemoryPool::~CMemoryPool() {
  if (m_BlocksAllocated > 0 && s_pErrorReportFunc)
    s_pErrorReportFunc("Memory leak: mempool blocks left in memory: %d\n", m_BlocksAllocated);
  Clear();
}

bool CMemoryPool::AddNewBlob() {
  if (m_GrowMode == GROW_NONE && m_NumBlobs > 0)
    return false;
  if (m_NumBlobs == USHRT_MAX)
    return false;
  const int64 blobs = m_GrowMode == GROW_SLOW ? 1 : int64(m_NumBlobs) + 1;
  const int64 numBlocks = blobs * m_BlocksPerBlob;
  const int64 numBytes = numBlocks * m_BlockSize;
  if (numBytes > INT_MAX)
    return false;
  const size_t allocSize = sizeof(CBlob) + size_t(numBytes) + m_nAlignment - 1;
  CBlob *pBlob = static_cast<CBlob *>(g_pMemAlloc->Alloc(allocSize));
  pBlob->m_NumBytes = int(numBytes);

  // The first block is aligned; the rest follow at whole block sizes.
  uintptr_t first = reinterpret_cast<uintptr_t>(pBlob + 1);
  first += (m_nAlignment - first % m_nAlignment) % m_nAlignment;
  byte *pBlock = reinterpret_cast<byte *>(first);
  for (int64 i = 0; i < numBlocks - 1; ++i, pBlock += m_BlockSize)
    SetNextFree(pBlock, pBlock + m_BlockSize);
  SetNextFree(pBlock, m_pHeadOfFreeList);
  m_pHeadOfFreeList = reinterpret_cast<void *>(first);

  pBlob->m_pPrev = m_BlobHead.m_pPrev;
  pBlob->m_pNext = &m_BlobHead;
  pBlob->m_pPrev->m_pNext = pBlob;
  m_BlobHead.m_pPrev = pBlob;
  ++m_NumBlobs;
  return true;
}

void *CMemoryPool::Alloc() {
  if (!m_pHeadOfFreeList && !AddNewBlob())
    return nullptr;
  void *pResult = m_pHeadOfFreeList;
  m_pHeadOfFreeList = NextFree(pResult);
  ++m_BlocksAllocated;
  m_PeakAlloc = std::max(m_PeakAlloc, m_BlocksAllocated);
  return pResult;
}

void *CMemoryPool::Alloc(size_t amount) { return amount > size_t(m_BlockSize) ? nullptr : Alloc(); }

void CMemoryPool::Free(void *pMem) {
  if (!pMem)
    return;
  Assert(IsAllocationWithinPool(pMem));
  Assert(m_BlocksAllocated > 0);
  SetNextFree(pMem, m_pHeadOfFreeList);
  m_pHeadOfFreeList = pMem;
  --m_BlocksAllocated;
}

void CMemoryPool::Clear() {
  for (CBlob *pBlob = m_BlobHead.m_pNext; pBlob != &m_BlobHead;) {
    CBlob *pNext = pBlob->m_pNext;
    g_pMemAlloc->Free(pBlob);
    pBlob = pNext;
  }
  m_BlobHead.m_pPrev = m_BlobHead.m_pNext = &m_BlobHead;
  m_pHeadOfFreeList = nullptr;
  m_BlocksAllocated = 0;
  m_NumBlobs = 0;
}

bool CMemoryPool::IsAllocationWithinPool(const void *pMem) const {
  const byte *p = static_cast<const byte *>(pMem);
  for (const CBlob *pBlob = m_BlobHead.m_pNext; pBlob != &m_BlobHead; pBlob = pBlob->m_pNext) {
    const byte *pStart = reinterpret_cast<const byte *>(pBlob + 1);
    if (p >= pStart && p < pStart + pBlob->m_NumBytes + m_nAlignment - 1)
      return true;
  }
  return false;
}
