// CUtlBlockMemory: elements in equal blocks addressed by index, so that
// growing never copies elements; element i lives in block i / n at i % n
// for n elements per block. Raw storage: the user constructs elements.
#pragma once

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "basis1/utlmemory.h"

template <class T, class I = int> class CUtlBlockMemory {
public:
  using ElemType_t = T;
  using IndexType_t = I;
  static constexpr int kMaxCount = UtlMaxCount<I>();

  // nGrowSize is the number of elements per block (0 picks 32 bytes' worth).
  constexpr CUtlBlockMemory(int nGrowSize = 0, int nInitAllocationCount = 0)
      : m_pMemory(nullptr), m_nBlocks(0),
        m_nElementsPerBlock(nGrowSize > 0 ? nGrowSize : UtlDefaultGrowCount<T>()) {
    Assert(nGrowSize >= 0);
    if (nInitAllocationCount > 0)
      Grow(nInitAllocationCount);
  }
  ~CUtlBlockMemory() { Purge(); }
  CUtlBlockMemory(const CUtlBlockMemory &) = delete;
  CUtlBlockMemory &operator=(const CUtlBlockMemory &) = delete;

  static constexpr I InvalidIndex() { return I(-1); }
  bool IsIdxValid(I i) const { return int64(i) >= 0 && int64(i) < NumAllocated(); }

  T &operator[](I i) {
    Assert(IsIdxValid(i));
    return m_pMemory[int(i) / m_nElementsPerBlock][int(i) % m_nElementsPerBlock];
  }
  const T &operator[](I i) const {
    Assert(IsIdxValid(i));
    return m_pMemory[int(i) / m_nElementsPerBlock][int(i) % m_nElementsPerBlock];
  }
  T &Element(I i) { return (*this)[i]; }
  const T &Element(I i) const { return (*this)[i]; }

  // Whole blocks, but never more than the index type can address.
  int NumAllocated() const {
    const int64 count = int64(m_nBlocks) * m_nElementsPerBlock;
    return count < kMaxCount ? int(count) : kMaxCount;
  }
  int Count() const { return NumAllocated(); }
  int NumBlocks() const { return m_nBlocks; }
  int ElementsPerBlock() const { return m_nElementsPerBlock; }

  // Adds the blocks needed for num more elements; a need beyond the index
  // range leaves the memory unchanged.
  void Grow(int num = 1) {
    Assert(num > 0);
    const int64 needed = int64(NumAllocated()) + num;
    if (num <= 0 || needed > kMaxCount)
      return;
    ChangeSize(int((needed + m_nElementsPerBlock - 1) / m_nElementsPerBlock));
  }
  void EnsureCapacity(int num) {
    if (num > NumAllocated())
      Grow(num - NumAllocated());
  }

  // Frees the blocks beyond nBlocks or allocates the missing ones.
  void ChangeSize(int nBlocks) {
    Assert(nBlocks >= 0);
    for (int i = nBlocks; i < m_nBlocks; ++i)
      g_pMemAlloc->Free(m_pMemory[i]);
    size_t arrayBytes, blockBytes;
    if (nBlocks > 0 && (!MemAlloc_MulSize(size_t(nBlocks), sizeof(T *), &arrayBytes) ||
                        !MemAlloc_MulSize(size_t(m_nElementsPerBlock), sizeof(T), &blockBytes)))
      Error("CUtlBlockMemory overflow!\n");
    if (nBlocks == 0) {
      g_pMemAlloc->Free(m_pMemory);
      m_pMemory = nullptr;
      m_nBlocks = 0;
      return;
    }
    T **blocks = static_cast<T **>(m_pMemory ? g_pMemAlloc->Realloc(m_pMemory, arrayBytes)
                                             : g_pMemAlloc->Alloc(arrayBytes));
    if (!blocks)
      Error("CUtlBlockMemory overflow!\n");
    m_pMemory = blocks;
    for (int i = m_nBlocks; i < nBlocks; ++i)
      m_pMemory[i] = static_cast<T *>(g_pMemAlloc->Alloc(blockBytes));
    m_nBlocks = nBlocks;
  }

  void Purge() { ChangeSize(0); }

private:
  T **m_pMemory;
  int m_nBlocks;
  int m_nElementsPerBlock;
};
