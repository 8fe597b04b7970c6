// CMemoryPool: equal-sized blocks handed out from larger allocations
// (blobs), with a free list threaded through the free blocks themselves.
// Allocation and freeing are constant time; memory goes back to basis0's
// allocator only on Clear or destruction. Single-threaded: a pool shared
// between threads is guarded by its owner's lock.
#pragma once

#include "basis0/platform.h"

#include <cstddef>

class CMemoryPool {
public:
  enum MemoryPoolGrowType_t {
    GROW_NONE = 0, // one blob only: Alloc fails once it is used up
    GROW_FAST = 1, // each new blob holds one more blob's worth than the last
    GROW_SLOW = 2, // every blob holds the same number of blocks
  };
  // Receives leak reports; printf-style.
  using PFNMemoryPoolReportFunc_t = void (*)(const char *pszFormat, ...);

  // The block size is raised to hold a pointer and rounded up to the
  // alignment (0 counts as 1). The first blob is allocated at once.
  CMemoryPool(int blockSize, int numElements, int growMode = GROW_FAST, const char *pszAllocOwner = nullptr,
              unsigned short nAlignment = 0);
  // Reports blocks still in use (when a report function is set), then
  // frees every blob.
  ~CMemoryPool();
  CMemoryPool(const CMemoryPool &) = delete;
  CMemoryPool &operator=(const CMemoryPool &) = delete;

  // A free block, adding a blob when none is left; null when the grow mode
  // allows no more.
  void *Alloc();
  // As Alloc, or null when amount exceeds the block size.
  void *Alloc(size_t amount);
  // Gives a block of this pool back; null is ignored.
  void Free(void *pMem);
  // Frees every blob; blocks handed out before are gone.
  void Clear();

  int Count() const { return m_BlocksAllocated; }
  int PeakCount() const { return m_PeakAlloc; }
  int BlockSize() const { return m_BlockSize; }
  int NumBlobs() const { return m_NumBlobs; }
  const char *GetAllocOwner() const { return m_pszAllocOwner; }

  static void SetErrorReportFunc(PFNMemoryPoolReportFunc_t func);

private:
  struct CBlob {
    CBlob *m_pPrev, *m_pNext;
    int m_NumBytes; // of blocks, not counting the alignment slack
    // The blocks follow the header.
  };

  bool AddNewBlob();
  bool IsAllocationWithinPool(const void *pMem) const;

  int m_BlockSize;
  int m_BlocksPerBlob;
  int m_GrowMode;
  void *m_pHeadOfFreeList;
  int m_BlocksAllocated;
  int m_PeakAlloc;
  unsigned short m_nAlignment;
  unsigned short m_NumBlobs;
  const char *m_pszAllocOwner;
  // Sentinel of the circular list of blobs.
  CBlob m_BlobHead;

  static PFNMemoryPoolReportFunc_t s_pErrorReportFunc;
};
