// CUtlMemory: one contiguous block of elements that grows by a fixed rule.
// It is raw storage: it never constructs or destroys elements, the
// containers built on it do. All memory comes from basis0's g_pMemAlloc.
//
// The grow size selects the rule: 0 doubles, a positive value grows in
// multiples of that many elements, and a negative value marks memory the
// container does not own (external memory), which is never grown,
// reallocated or freed.
//
// The index type is int or unsigned short. A 16-bit memory holds at most
// 65535 elements so that 65535 stays free as the invalid index; when a grow
// cannot be satisfied the memory is left unchanged and the caller, seeing no
// room, reports exhaustion.
#pragma once

#include "basis0/dbg.h"
#include "basis0/memalloc.h"

#include <climits>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// Largest element count a memory indexed by I may hold: every value of I
// but the all-ones invalid index, capped at INT_MAX since counts are int.
template <class I> constexpr int UtlMaxCount() {
  static_assert(std::is_integral_v<I>, "index types are integers");
  if constexpr (std::is_unsigned_v<I> && sizeof(I) < sizeof(int))
    return int(std::numeric_limits<I>::max());
  else
    return INT_MAX;
}

// Initial element count of a doubling store: 32 bytes' worth, at least one.
template <class T> constexpr int UtlDefaultGrowCount() { return int((31 + sizeof(T)) / sizeof(T)); }

// Construction and destruction in place, for the containers' raw storage.
template <class T> inline T *Construct(T *pMemory) { return ::new (static_cast<void *>(pMemory)) T(); }
template <class T> inline T *CopyConstruct(T *pMemory, const T &src) {
  return ::new (static_cast<void *>(pMemory)) T(src);
}
template <class T> inline void Destruct(T *pMemory) { pMemory->~T(); }

template <class T, class I = int> class CUtlMemory {
public:
  using ElemType_t = T;
  using IndexType_t = I;

  enum { EXTERNAL_BUFFER_MARKER = -1 };
  static constexpr int kMaxCount = UtlMaxCount<I>();

  // Allocates at once when nInitAllocationCount is positive.
  constexpr CUtlMemory(int nGrowSize = 0, int nInitAllocationCount = 0)
      : m_pMemory(nullptr), m_nAllocationCount(0), m_nGrowSize(nGrowSize) {
    Assert(nGrowSize >= 0);
    if (nInitAllocationCount > 0)
      Reallocate(nInitAllocationCount);
  }
  // Over memory owned by someone else.
  constexpr CUtlMemory(T *pMemory, int numElements)
      : m_pMemory(pMemory), m_nAllocationCount(numElements), m_nGrowSize(EXTERNAL_BUFFER_MARKER) {
    Assert(numElements >= 0 && numElements <= kMaxCount);
  }
  ~CUtlMemory() { Purge(); }

  CUtlMemory(const CUtlMemory &) = delete;
  CUtlMemory &operator=(const CUtlMemory &) = delete;
  CUtlMemory(CUtlMemory &&other) noexcept : CUtlMemory() { Swap(other); }
  CUtlMemory &operator=(CUtlMemory &&other) noexcept {
    if (this != &other) {
      // Purge leaves caller memory in place: drop it before the swap, or
      // the moved-from side would take it over as owned and free it.
      Purge();
      m_pMemory = nullptr;
      m_nAllocationCount = 0;
      m_nGrowSize = 0;
      Swap(other);
    }
    return *this;
  }

  // Frees owned memory, then starts over with the given rule.
  void Init(int nGrowSize = 0, int nInitSize = 0) {
    Purge();
    Assert(nGrowSize >= 0);
    m_nGrowSize = nGrowSize;
    if (nInitSize > 0)
      Reallocate(nInitSize);
  }
  // Frees owned memory and takes over the given block without owning it.
  void SetExternalBuffer(T *pMemory, int numElements) {
    Purge();
    Assert(numElements >= 0 && numElements <= kMaxCount);
    m_pMemory = pMemory;
    m_nAllocationCount = numElements;
    m_nGrowSize = EXTERNAL_BUFFER_MARKER;
  }
  void SetGrowSize(int nGrowSize) {
    Assert(!IsExternallyAllocated() && nGrowSize >= 0);
    m_nGrowSize = nGrowSize;
  }
  void Swap(CUtlMemory &other) noexcept {
    std::swap(m_pMemory, other.m_pMemory);
    std::swap(m_nAllocationCount, other.m_nAllocationCount);
    std::swap(m_nGrowSize, other.m_nGrowSize);
  }

  static constexpr I InvalidIndex() { return I(-1); }
  bool IsIdxValid(I i) const { return int64(i) >= 0 && int64(i) < m_nAllocationCount; }

  T &operator[](I i) {
    Assert(IsIdxValid(i));
    return m_pMemory[i];
  }
  const T &operator[](I i) const {
    Assert(IsIdxValid(i));
    return m_pMemory[i];
  }
  T &Element(I i) { return (*this)[i]; }
  const T &Element(I i) const { return (*this)[i]; }

  constexpr T *Base() { return m_pMemory; }
  constexpr const T *Base() const { return m_pMemory; }
  int NumAllocated() const { return m_nAllocationCount; }
  int Count() const { return m_nAllocationCount; }
  bool IsExternallyAllocated() const { return m_nGrowSize < 0; }
  // True when p points into the block: such a reference dangles once the
  // block grows, so inserters copy the value first.
  bool Contains(const void *p) const {
    return m_pMemory && p >= static_cast<const void *>(m_pMemory) &&
           p < static_cast<const void *>(m_pMemory + m_nAllocationCount);
  }

  // Makes room for num more elements by the grow rule. External memory and
  // a need beyond the index range leave the memory unchanged.
  void Grow(int num = 1) {
    Assert(num > 0);
    if (IsExternallyAllocated() || num <= 0)
      return;
    const int64 needed = (int64)m_nAllocationCount + num;
    if (needed > kMaxCount)
      return;
    int64 count;
    if (m_nGrowSize > 0) {
      count = (needed + m_nGrowSize - 1) / m_nGrowSize * m_nGrowSize;
    } else {
      count = m_nAllocationCount ? m_nAllocationCount : UtlDefaultGrowCount<T>();
      while (count < needed)
        count *= 2;
    }
    // The rule may overshoot the index range; the largest count still
    // covers the need, which was checked above.
    if (count > kMaxCount)
      count = kMaxCount;
    Reallocate(int(count));
  }

  // Reallocates to exactly num elements when that is more than allocated.
  void EnsureCapacity(int num) {
    if (num <= m_nAllocationCount || IsExternallyAllocated())
      return;
    if (num > kMaxCount)
      return;
    Reallocate(num);
  }

  // Frees owned memory; external memory is left as it is.
  void Purge() {
    if (IsExternallyAllocated())
      return;
    if (m_pMemory) {
      g_pMemAlloc->Free(m_pMemory);
      m_pMemory = nullptr;
    }
    m_nAllocationCount = 0;
  }

  // Slot iteration for the index-linked containers: slots are visited in
  // increasing order, and the invalid iterator ends the walk.
  struct Iterator_t {
    int index;
    constexpr bool operator==(const Iterator_t &) const = default;
  };
  static constexpr Iterator_t InvalidIterator() { return {-1}; }
  Iterator_t First() const { return {m_nAllocationCount > 0 ? 0 : -1}; }
  Iterator_t Next(const Iterator_t &it) const {
    return {it.index >= 0 && it.index + 1 < m_nAllocationCount ? it.index + 1 : -1};
  }
  bool IsValidIterator(const Iterator_t &it) const { return it.index >= 0 && it.index < m_nAllocationCount; }
  I GetIndex(const Iterator_t &it) const { return I(it.index); }
  // True when i lies beyond the slot the iterator stands at.
  bool IsIdxAfter(I i, const Iterator_t &it) const { return (int64)i > it.index; }
  T &operator[](const Iterator_t &it) { return (*this)[I(it.index)]; }
  const T &operator[](const Iterator_t &it) const { return (*this)[I(it.index)]; }

private:
  void Reallocate(int count) {
    size_t bytes;
    if (!MemAlloc_MulSize(size_t(count), sizeof(T), &bytes))
      return;
    m_pMemory =
        static_cast<T *>(m_pMemory ? g_pMemAlloc->Realloc(m_pMemory, bytes) : g_pMemAlloc->Alloc(bytes));
    m_nAllocationCount = count;
  }

  T *m_pMemory;
  int m_nAllocationCount;
  int m_nGrowSize;
};
