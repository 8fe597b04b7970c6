#include "basis1/memstack.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "os/os_vmem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char *kUnattributed = "CMemoryStack unattributed";

// basis0 gives no way to call its out-of-memory handler without ending the
// process, and the callers here are told about the failure and carry on, so
// the report is a warning.
void ReportOutOfMemory(const char *pszOwner, size_t bytes) {
  Warning("CMemoryStack: out of memory (%s, %zu bytes)\n", pszOwner, bytes);
}

// value rounded up to a multiple of step; false when that overflows.
bool RoundUp(size_t value, size_t step, size_t *pResult) {
  const size_t rem = value % step;
  if (rem == 0) {
    *pResult = value;
    return true;
  }
  return !__builtin_add_overflow(value, step - rem, pResult);
}

char *CopyName(const char *pszName) {
  const size_t size = strlen(pszName) + 1;
  char *pCopy = static_cast<char *>(g_pMemAlloc->Alloc(size));
  memcpy(pCopy, pszName, size);
  return pCopy;
}

} // namespace

CMemoryStack::CMemoryStack() : m_pszAllocOwner(CopyName(kUnattributed)) {}

CMemoryStack::~CMemoryStack() {
  if (m_pBase)
    Term();
  g_pMemAlloc->Free(m_pszAllocOwner);
}

void CMemoryStack::SetAllocOwner(const char *pszAllocOwner) {
  if (!pszAllocOwner)
    pszAllocOwner = kUnattributed;
  char *pCopy = CopyName(pszAllocOwner);
  g_pMemAlloc->Free(m_pszAllocOwner);
  m_pszAllocOwner = pCopy;
}

bool CMemoryStack::Init(const char *pszAllocOwner, size_t maxSize, size_t commitIncrement,
                        size_t initialCommit, size_t alignment) {
  Assert(!m_pBase);
  if (m_pBase)
    Term();
  if (pszAllocOwner)
    SetAllocOwner(pszAllocOwner);

  // An alignment of 0 would make every size round to nothing.
  m_alignment = std::max<size_t>((alignment + 3) & ~size_t(3), 4);
  const size_t pageSize = os::PageSize();
  size_t reserveSize, minCommit;
  if (!RoundUp(commitIncrement ? commitIncrement : pageSize, pageSize, &m_commitIncrement) ||
      !RoundUp(maxSize, m_commitIncrement, &reserveSize) ||
      !RoundUp(initialCommit, m_commitIncrement, &minCommit) || reserveSize == 0 || minCommit > reserveSize) {
    Warning("CMemoryStack: bad sizes for %s (maximum %zu, initial commit %zu)\n", m_pszAllocOwner, maxSize,
            initialCommit);
    return false;
  }
  m_maxSize = reserveSize;

  byte *pBase = static_cast<byte *>(os::ReserveMemory(m_maxSize));
  if (!pBase) {
    ReportOutOfMemory(m_pszAllocOwner, m_maxSize);
    return false;
  }
  m_pBase = m_pNextAlloc = m_pCommitLimit = pBase;
  m_pAllocLimit = m_pBase + m_maxSize;
  m_minCommit = 0;
  if (minCommit) {
    if (!os::CommitMemory(m_pBase, minCommit)) {
      ReportOutOfMemory(m_pszAllocOwner, minCommit);
      // Keep nothing of a failed start.
      os::ReleaseMemory(m_pBase, m_maxSize);
      m_pBase = m_pNextAlloc = m_pCommitLimit = m_pAllocLimit = nullptr;
      return false;
    }
    m_pCommitLimit = m_pBase + minCommit;
    m_minCommit = minCommit;
    RegisterAllocation();
  }
  return true;
}

void CMemoryStack::Term() {
  if (!m_pBase)
    return;
  FreeAll(true);
  RegisterDeallocation();
  os::ReleaseMemory(m_pBase, m_maxSize);
  m_pBase = m_pNextAlloc = m_pCommitLimit = m_pAllocLimit = nullptr;
  m_maxSize = m_minCommit = 0;
}

void *CMemoryStack::Alloc(size_t bytes) {
  Assert(m_pBase);
  if (!m_pBase)
    return nullptr;
  size_t size;
  if (!RoundUp(std::max(bytes, m_alignment), m_alignment, &size) ||
      size > size_t(m_pAllocLimit - m_pNextAlloc))
    return nullptr;
  byte *pNewNext = m_pNextAlloc + size;
  if (pNewNext > m_pCommitLimit && !CommitTo(pNewNext))
    return nullptr;
  void *pResult = m_pNextAlloc;
  m_pNextAlloc = pNewNext;
  return pResult;
}

bool CMemoryStack::CommitTo(byte *pNextCommit) {
  size_t offset;
  if (!RoundUp(size_t(pNextCommit - m_pBase), m_commitIncrement, &offset) || offset > m_maxSize)
    return false;
  byte *pNewLimit = m_pBase + offset;
  if (pNewLimit > m_pCommitLimit) {
    const size_t missing = size_t(pNewLimit - m_pCommitLimit);
    if (!os::CommitMemory(m_pCommitLimit, missing)) {
      ReportOutOfMemory(m_pszAllocOwner, missing);
      return false;
    }
    RegisterDeallocation();
    m_pCommitLimit = pNewLimit;
    RegisterAllocation();
  } else if (pNewLimit < m_pCommitLimit) {
    if (pNewLimit < m_pNextAlloc) {
      Warning("ATTEMPTED TO DECOMMIT OWNED MEMORY STACK SPACE\n");
      // The top's page keeps what lies below the top.
      RoundUp(size_t(m_pNextAlloc - m_pBase), m_commitIncrement, &offset);
      pNewLimit = m_pBase + offset;
    }
    if (pNewLimit < m_pCommitLimit) {
      os::DecommitMemory(pNewLimit, size_t(m_pCommitLimit - pNewLimit));
      RegisterDeallocation();
      m_pCommitLimit = pNewLimit;
      RegisterAllocation();
    }
  }
  return true;
}

void CMemoryStack::FreeToAllocPoint(MemoryStackMark_t mark, bool bDecommit) {
  if (!m_pBase)
    return;
  size_t aligned;
  if (!RoundUp(mark, m_alignment, &aligned) || aligned > GetUsed())
    return;
  m_pNextAlloc = m_pBase + aligned;
  if (bDecommit)
    CommitTo(std::max(m_pNextAlloc, m_pBase + m_minCommit));
}

void CMemoryStack::FreeAll(bool bDecommit) { FreeToAllocPoint(0, bDecommit); }

// The committed bytes are counted as one allocation: released before the
// committed range changes and counted again after, so a second count or a
// release without one means the bookkeeping went wrong.
void CMemoryStack::RegisterAllocation() {
  if (GetSize() == 0)
    return;
  if (m_bRegisteredAllocation)
    Warning("CMemoryStack: ERROR - mismatched RegisterAllocation/RegisterDeallocation!\n");
  m_bRegisteredAllocation = true;
}

void CMemoryStack::RegisterDeallocation() {
  if (GetSize() == 0)
    return;
  if (!m_bRegisteredAllocation)
    Warning("CMemoryStack: ERROR - mismatched RegisterAllocation/RegisterDeallocation!\n");
  m_bRegisteredAllocation = false;
}
