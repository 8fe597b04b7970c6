// CUtlFixedMemory: a chain of blocks whose elements never move, so an
// element's address is valid for the container's life and can serve as its
// handle. Raw storage like CUtlMemory: the containers on it construct and
// destroy the elements.
//
// Slots are walked with an iterator {block, index in block}; the iterator
// {null, -1} ends the walk. The index type is the element's address, with
// all ones as the invalid index.
#pragma once

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "basis1/utlmemory.h"

#include <cstddef>
#include <cstdint>

template <class T> class CUtlFixedMemory {
  struct BlockHeader_t {
    BlockHeader_t *pNext;
    int nBlockSize;
  };
  static_assert(alignof(T) <= alignof(std::max_align_t), "blocks come with the allocator's alignment");
  // The elements follow the header, aligned for T.
  static constexpr size_t kHeaderSize = (sizeof(BlockHeader_t) + alignof(T) - 1) / alignof(T) * alignof(T);

public:
  using ElemType_t = T;
  // The element's address; never narrowed.
  using IndexType_t = intptr_t;

  constexpr CUtlFixedMemory(int nGrowSize = 0, int nInitAllocationCount = 0)
      : m_pBlocks(nullptr), m_nAllocationCount(0), m_nGrowSize(nGrowSize) {
    Assert(nGrowSize >= 0);
    if (nInitAllocationCount > 0)
      Grow(nInitAllocationCount);
  }
  ~CUtlFixedMemory() { Purge(); }
  CUtlFixedMemory(const CUtlFixedMemory &) = delete;
  CUtlFixedMemory &operator=(const CUtlFixedMemory &) = delete;

  struct Iterator_t {
    BlockHeader_t *m_pBlockHeader;
    int m_nIndex;
    constexpr bool operator==(const Iterator_t &) const = default;
  };

  static constexpr Iterator_t InvalidIterator() { return {nullptr, -1}; }
  Iterator_t First() const { return m_pBlocks ? Iterator_t{m_pBlocks, 0} : InvalidIterator(); }
  // The next slot of the block, else slot 0 of the next block, else invalid.
  Iterator_t Next(const Iterator_t &it) const {
    Assert(IsValidIterator(it));
    if (it.m_nIndex + 1 < it.m_pBlockHeader->nBlockSize)
      return {it.m_pBlockHeader, it.m_nIndex + 1};
    if (it.m_pBlockHeader->pNext)
      return {it.m_pBlockHeader->pNext, 0};
    return InvalidIterator();
  }
  bool IsValidIterator(const Iterator_t &it) const { return IsIdxValid(it); }
  bool IsIdxValid(const Iterator_t &it) const {
    return it.m_pBlockHeader && it.m_nIndex >= 0 && it.m_nIndex < it.m_pBlockHeader->nBlockSize;
  }

  T &operator[](const Iterator_t &it) {
    Assert(IsIdxValid(it));
    return ElementsOf(it.m_pBlockHeader)[it.m_nIndex];
  }
  const T &operator[](const Iterator_t &it) const {
    Assert(IsIdxValid(it));
    return ElementsOf(it.m_pBlockHeader)[it.m_nIndex];
  }

  // Address-based access, for the containers that use addresses as handles.
  static constexpr IndexType_t InvalidIndex() { return -1; }
  IndexType_t GetIndex(const Iterator_t &it) const { return reinterpret_cast<IndexType_t>(&(*this)[it]); }
  // Only the sentinel values can be told apart cheaply; handles are trusted.
  bool IsIdxValid(IndexType_t i) const { return i != 0 && i != InvalidIndex(); }
  // Addresses carry no slot order; every handed-out address is taken.
  bool IsIdxAfter(IndexType_t, const Iterator_t &) const { return false; }
  T &operator[](IndexType_t i) {
    Assert(IsIdxValid(i));
    return *reinterpret_cast<T *>(i);
  }
  const T &operator[](IndexType_t i) const {
    Assert(IsIdxValid(i));
    return *reinterpret_cast<const T *>(i);
  }

  int NumAllocated() const { return m_nAllocationCount; }
  int Count() const { return m_nAllocationCount; }

  // Appends a block of at least num elements.
  void Grow(int num = 1) {
    if (num < 1)
      return;
    int64 blockSize =
        m_nGrowSize ? m_nGrowSize : (m_nAllocationCount ? m_nAllocationCount : UtlDefaultGrowCount<T>());
    if (num > blockSize)
      blockSize = (num + blockSize - 1) / blockSize * blockSize;
    size_t bytes;
    if (blockSize > INT_MAX - m_nAllocationCount || !MemAlloc_MulSize(size_t(blockSize), sizeof(T), &bytes) ||
        bytes > SIZE_MAX - kHeaderSize)
      Error("CUtlFixedMemory overflow!\n");
    auto *block = static_cast<BlockHeader_t *>(g_pMemAlloc->Alloc(kHeaderSize + bytes));
    if (!block)
      Error("CUtlFixedMemory overflow!\n");
    block->pNext = nullptr;
    block->nBlockSize = int(blockSize);
    BlockHeader_t **link = &m_pBlocks;
    while (*link)
      link = &(*link)->pNext;
    *link = block;
    m_nAllocationCount += int(blockSize);
  }
  void EnsureCapacity(int num) {
    if (num > m_nAllocationCount)
      Grow(num - m_nAllocationCount);
  }

  void Purge() {
    for (BlockHeader_t *block = m_pBlocks; block;) {
      BlockHeader_t *next = block->pNext;
      g_pMemAlloc->Free(block);
      block = next;
    }
    m_pBlocks = nullptr;
    m_nAllocationCount = 0;
  }

private:
  static T *ElementsOf(BlockHeader_t *block) {
    return reinterpret_cast<T *>(reinterpret_cast<char *>(block) + kHeaderSize);
  }

  BlockHeader_t *m_pBlocks;
  int m_nAllocationCount;
  int m_nGrowSize;
};
