// CUtlVector: an ordered array of elements held by value in a CUtlMemory.
// Insertion and removal in the middle move the tail with one overlap-safe
// byte move, so elements must be relocatable by bytes; each element is still
// constructed and destroyed in place.
//
// Indices are int; the invalid index is -1. A vector over external memory
// never grows: filling it past its size is a fatal error.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlmemory.h"

#include <cstdlib>
#include <cstring>
#include <utility>

template <class T, class A = CUtlMemory<T>> class CUtlVector {
public:
  using ElemType_t = T;
  using iterator = T *;
  using const_iterator = const T *;

  constexpr explicit CUtlVector(int growSize = 0, int initSize = 0)
      : m_Memory(growSize, initSize), m_Size(0), m_pElements(m_Memory.Base()) {}
  // Over memory owned by someone else, of which the first numElements are
  // already constructed.
  constexpr CUtlVector(T *pMemory, int allocationCount, int numElements = 0)
      : m_Memory(pMemory, allocationCount), m_Size(numElements), m_pElements(m_Memory.Base()) {
    Assert(numElements >= 0 && numElements <= allocationCount);
  }
  ~CUtlVector() { Purge(); }

  CUtlVector(const CUtlVector &other) : CUtlVector() { CopyArray(other.Base(), other.Count()); }
  CUtlVector &operator=(const CUtlVector &other) {
    if (this != &other)
      CopyArray(other.Base(), other.Count());
    return *this;
  }
  CUtlVector(CUtlVector &&other) noexcept : CUtlVector() { Swap(other); }
  CUtlVector &operator=(CUtlVector &&other) noexcept {
    if (this != &other) {
      Purge();
      Swap(other);
    }
    return *this;
  }

  int Count() const { return m_Size; }
  int Size() const { return m_Size; }
  bool IsEmpty() const { return m_Size == 0; }
  bool IsValidIndex(int i) const { return i >= 0 && i < m_Size; }
  static constexpr int InvalidIndex() { return -1; }
  int NumAllocated() const { return m_Memory.NumAllocated(); }

  T &operator[](int i) {
    Assert(IsValidIndex(i));
    return m_Memory[i];
  }
  const T &operator[](int i) const {
    Assert(IsValidIndex(i));
    return m_Memory[i];
  }
  T &Element(int i) { return (*this)[i]; }
  const T &Element(int i) const { return (*this)[i]; }
  T &Head() { return (*this)[0]; }
  const T &Head() const { return (*this)[0]; }
  T &Tail() { return (*this)[m_Size - 1]; }
  const T &Tail() const { return (*this)[m_Size - 1]; }

  // Null when empty.
  T *Base() { return m_Size ? m_Memory.Base() : nullptr; }
  const T *Base() const { return m_Size ? m_Memory.Base() : nullptr; }
  T *begin() { return Base(); }
  T *end() { return Base() + m_Size; }
  const T *begin() const { return Base(); }
  const T *end() const { return Base() + m_Size; }

  int AddToTail() { return InsertBefore(m_Size); }
  int AddToTail(const T &src) { return InsertBefore(m_Size, src); }
  int AddToHead() { return InsertBefore(0); }
  int AddToHead(const T &src) { return InsertBefore(0, src); }
  int InsertAfter(int elem) { return InsertBefore(elem + 1); }
  int InsertAfter(int elem, const T &src) { return InsertBefore(elem + 1, src); }

  int InsertBefore(int elem) {
    OpenGap(elem, 1);
    Construct(&m_Memory[elem]);
    return elem;
  }
  int InsertBefore(int elem, const T &src) {
    // The source may live in this vector, where growing would move it.
    if (IsOwnElement(&src)) {
      T copy(src);
      return InsertBefore(elem, copy);
    }
    OpenGap(elem, 1);
    CopyConstruct(&m_Memory[elem], src);
    return elem;
  }

  // Inserts num default elements, or copies of pToInsert[0..num), at elem;
  // returns elem.
  int InsertMultipleBefore(int elem, int num, const T *pToInsert = nullptr) {
    if (num <= 0)
      return elem;
    // Copies of this vector's own elements are taken before it moves.
    if (pToInsert && IsOwnElement(pToInsert)) {
      CUtlVector copy;
      copy.AddMultipleToTail(num, pToInsert);
      return InsertMultipleBefore(elem, num, copy.Base());
    }
    OpenGap(elem, num);
    for (int i = 0; i < num; ++i) {
      if (pToInsert)
        CopyConstruct(&m_Memory[elem + i], pToInsert[i]);
      else
        Construct(&m_Memory[elem + i]);
    }
    return elem;
  }
  int AddMultipleToTail(int num, const T *pToCopy = nullptr) {
    return InsertMultipleBefore(m_Size, num, pToCopy);
  }
  int AddVectorToTail(const CUtlVector &src) { return AddMultipleToTail(src.Count(), src.Base()); }

  // Adds default elements at the end until there are num.
  void EnsureCount(int num) {
    if (m_Size < num)
      AddMultipleToTail(num - m_Size);
  }
  // Exactly num default elements.
  void SetCount(int num) {
    RemoveAll();
    AddMultipleToTail(num);
  }
  void SetSize(int num) { SetCount(num); }
  void EnsureCapacity(int num) {
    m_Memory.EnsureCapacity(num);
    ResetDbgInfo();
  }
  // Replaces the contents with copies of pArray[0..size).
  void CopyArray(const T *pArray, int size) {
    if (pArray && IsOwnElement(pArray)) {
      CUtlVector copy;
      copy.AddMultipleToTail(size, pArray);
      return CopyArray(copy.Base(), size);
    }
    RemoveAll();
    AddMultipleToTail(size, pArray);
  }

  // Linear search from index 0 with operator==; -1 when absent.
  int Find(const T &src) const {
    for (int i = 0; i < m_Size; ++i) {
      if (m_Memory[i] == src)
        return i;
    }
    return -1;
  }
  bool HasElement(const T &src) const { return Find(src) >= 0; }
  // Removes the first equal element, keeping the order of the rest.
  bool FindAndRemove(const T &src) {
    int elem = Find(src);
    if (elem < 0)
      return false;
    Remove(elem);
    return true;
  }
  bool FindAndFastRemove(const T &src) {
    int elem = Find(src);
    if (elem < 0)
      return false;
    FastRemove(elem);
    return true;
  }

  // Removes element elem, keeping the order of the rest.
  void Remove(int elem) { RemoveMultiple(elem, 1); }
  void RemoveMultiple(int elem, int num) {
    Assert(num >= 0 && elem >= 0 && elem + num <= m_Size);
    for (int i = elem + num; --i >= elem;)
      Destruct(&m_Memory[i]);
    ShiftLeft(elem + num, num);
    m_Size -= num;
  }
  // Removes element elem by moving the last element into its place.
  void FastRemove(int elem) {
    Assert(IsValidIndex(elem));
    Destruct(&m_Memory[elem]);
    if (elem != m_Size - 1)
      memcpy(static_cast<void *>(&m_Memory[elem]), &m_Memory[m_Size - 1], sizeof(T));
    --m_Size;
  }
  // Destroys every element, last first; the memory stays allocated.
  void RemoveAll() {
    for (int i = m_Size; --i >= 0;)
      Destruct(&m_Memory[i]);
    m_Size = 0;
  }
  void Purge() {
    RemoveAll();
    m_Memory.Purge();
    ResetDbgInfo();
  }
  // For vectors of owning pointers.
  void PurgeAndDeleteElements() {
    for (int i = 0; i < m_Size; ++i)
      delete m_Memory[i];
    Purge();
  }

  // Sorts with the C library's quicksort (not stable).
  void Sort(int (*pfnCompare)(const T *, const T *));

  void Swap(CUtlVector &other) noexcept {
    m_Memory.Swap(other.m_Memory);
    std::swap(m_Size, other.m_Size);
    ResetDbgInfo();
    other.ResetDbgInfo();
  }

private:
  bool IsOwnElement(const T *p) const {
    const T *base = m_Memory.Base();
    return base && p >= base && p < base + m_Size;
  }

  // Makes room for num elements at elem: grows, raises the count and moves
  // the tail right. The slots left open are unconstructed.
  void OpenGap(int elem, int num) {
    Assert(elem >= 0 && elem <= m_Size && num > 0);
    GrowVector(num);
    ShiftRight(elem, num);
  }
  void GrowVector(int num) {
    const int64 needed = int64(m_Size) + num;
    if (needed > m_Memory.NumAllocated()) {
      if (needed <= A::kMaxCount)
        m_Memory.Grow(int(needed - m_Memory.NumAllocated()));
      // External memory and the end of the index range cannot grow; writing
      // on would run past the block.
      if (needed > m_Memory.NumAllocated())
        Error("CUtlVector overflow! (%lld elements)\n", (long long)needed);
    }
    m_Size = int(needed);
    ResetDbgInfo();
  }
  // Moves the elements from elem on num places right; m_Size already counts them.
  void ShiftRight(int elem, int num) {
    const int moved = m_Size - num - elem;
    if (moved > 0)
      memmove(static_cast<void *>(&m_Memory[elem + num]), &m_Memory[elem], size_t(moved) * sizeof(T));
  }
  // Moves the elements from elem on num places left; m_Size not yet lowered.
  void ShiftLeft(int elem, int num) {
    const int moved = m_Size - elem;
    if (moved > 0 && num > 0)
      memmove(static_cast<void *>(&m_Memory[elem - num]), &m_Memory[elem], size_t(moved) * sizeof(T));
  }
  void ResetDbgInfo() { m_pElements = m_Memory.Base(); }

  A m_Memory;
  int m_Size;
  // Only for debuggers: the elements as an array.
  T *m_pElements;
};

namespace utlvector_detail {
// qsort takes no context, so the comparison of the sort in progress on this
// thread is kept here; a comparison that sorts again restores it after.
template <class T> inline thread_local int (*t_pfnCompare)(const T *, const T *) = nullptr;
template <class T> int CompareThunk(const void *a, const void *b) {
  return t_pfnCompare<T>(static_cast<const T *>(a), static_cast<const T *>(b));
}
} // namespace utlvector_detail

template <class T, class A> void CUtlVector<T, A>::Sort(int (*pfnCompare)(const T *, const T *)) {
  if (m_Size < 2)
    return;
  auto saved = utlvector_detail::t_pfnCompare<T>;
  utlvector_detail::t_pfnCompare<T> = pfnCompare;
  qsort(static_cast<void *>(m_Memory.Base()), size_t(m_Size), sizeof(T), utlvector_detail::CompareThunk<T>);
  utlvector_detail::t_pfnCompare<T> = saved;
}
