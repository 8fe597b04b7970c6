// CMemoryStack: a bump allocator over one reserved range of virtual memory.
// Allocations come from the top and are given back all at once, or down to
// a mark taken earlier; pages are committed as the top grows and may be
// decommitted when it falls. Single-threaded: the owner serialises use.
#pragma once

#include "basis0/platform.h"

#include <cstddef>

// A point in the stack to free back to: the offset of the top from the base.
using MemoryStackMark_t = size_t;

class CMemoryStack {
public:
  CMemoryStack();
  ~CMemoryStack();
  CMemoryStack(const CMemoryStack &) = delete;
  CMemoryStack &operator=(const CMemoryStack &) = delete;

  // Reserves maxSize bytes (rounded up to the commit increment, which is
  // rounded up to whole pages; 0 means one page) and commits initialCommit
  // of them at once, which stay committed until Term. The alignment is
  // rounded up to a multiple of 4. False when the system refuses memory.
  bool Init(const char *pszAllocOwner, size_t maxSize, size_t commitIncrement = 0, size_t initialCommit = 0,
            size_t alignment = 16);
  // Frees everything and gives the reservation back.
  void Term();

  // At least one alignment's worth of bytes, aligned; null when the
  // reservation is exhausted or pages cannot be committed.
  void *Alloc(size_t bytes);

  MemoryStackMark_t GetCurrentAllocPoint() const { return size_t(m_pNextAlloc - m_pBase); }
  // Frees everything allocated after the mark; a mark beyond the top is
  // ignored. With bDecommit, pages above the mark (and above the initial
  // commit) are given back.
  void FreeToAllocPoint(MemoryStackMark_t mark, bool bDecommit = true);
  void FreeAll(bool bDecommit = true);

  // Committed bytes.
  size_t GetSize() const { return size_t(m_pCommitLimit - m_pBase); }
  size_t GetMaxSize() const { return m_maxSize; }
  size_t GetUsed() const { return size_t(m_pNextAlloc - m_pBase); }
  void *GetBase() const { return m_pBase; }
  bool IsInitialized() const { return m_pBase != nullptr; }

  const char *GetAllocOwner() const { return m_pszAllocOwner; }
  void SetAllocOwner(const char *pszAllocOwner);

  // Commits or decommits so that the committed range ends at pNextCommit
  // rounded up to the commit increment, never below the top (asked to, it
  // warns and keeps the top's pages). False beyond the reservation or when
  // pages cannot be committed.
  bool CommitTo(byte *pNextCommit);

private:
  void RegisterAllocation();
  void RegisterDeallocation();

  byte *m_pNextAlloc = nullptr;
  byte *m_pCommitLimit = nullptr;
  byte *m_pAllocLimit = nullptr;
  byte *m_pBase = nullptr;
  // Whether the committed bytes are currently counted as allocated.
  bool m_bRegisteredAllocation = false;
  char *m_pszAllocOwner;
  size_t m_maxSize = 0;
  size_t m_alignment = 16;
  size_t m_commitIncrement = 0;
  size_t m_minCommit = 0;
};
