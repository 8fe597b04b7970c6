// CUtlLinkedList: a doubly linked list whose links are indices into one node
// array. Removed nodes go to a free list and are reused before the array
// grows, so indices stay small and stable for an element's life; callers keep
// them as handles. CUtlFixedLinkedList does the same over CUtlFixedMemory,
// whose nodes never move, and uses node addresses as indices.
//
// Running out of indices is not fatal: inserts return the invalid index
// (all ones) and print a warning, at most 10 times per element type.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlfixedmemory.h"
#include "basis1/utlmemory.h"

#include <atomic>
#include <cstdint>

template <class T, class I> struct UtlLinkedListElem_t {
  T m_Element;
  I m_Previous;
  I m_Next;
};

// The exhaustion warnings of the index-linked lists.
enum UtlListWarning_t {
  UTL_LIST_MEMORY,
  UTL_LIST_RANGE,
  UTL_MULTILIST_RANGE,
  UTL_MULTILIST_MEMORY,
};
// Prints a warning unless it has been printed 10 times already for this
// element type.
template <class T, UtlListWarning_t kind> void UtlListWarn(const char *text) {
  static std::atomic<int> s_count{0};
  if (s_count.fetch_add(1, std::memory_order_relaxed) < 10)
    Warning("%s", text);
}

// Links node elem beside where in the list with the given ends: before where
// when before is set (an invalid where means at the tail), else after it (an
// invalid where means at the head). The two directions mirror each other.
template <class M, class I> void UtlLinkNode(M &memory, I &head, I &tail, I where, I elem, bool before) {
  using Node_t = typename M::ElemType_t;
  I Node_t::*const toward = before ? &Node_t::m_Previous : &Node_t::m_Next;
  I Node_t::*const away = before ? &Node_t::m_Next : &Node_t::m_Previous;
  I &nearEnd = before ? tail : head;
  I &farEnd = before ? head : tail;
  const I invalid = I(-1);
  memory[elem].*away = where;
  I outer;
  if (where == invalid) {
    outer = nearEnd;
    nearEnd = elem;
  } else {
    outer = memory[where].*toward;
    memory[where].*toward = elem;
  }
  memory[elem].*toward = outer;
  if (outer == invalid)
    farEnd = elem;
  else
    memory[outer].*away = elem;
}

// Joins the neighbours of a listed node and marks it in no list.
template <class M, class I> void UtlUnlinkNode(M &memory, I &head, I &tail, I elem) {
  auto &node = memory[elem];
  const I invalid = I(-1);
  if (node.m_Previous != invalid)
    memory[node.m_Previous].m_Next = node.m_Next;
  else
    head = node.m_Next;
  if (node.m_Next != invalid)
    memory[node.m_Next].m_Previous = node.m_Previous;
  else
    tail = node.m_Previous;
  node.m_Previous = node.m_Next = elem;
}

template <class T, class I = int, class M = CUtlMemory<UtlLinkedListElem_t<T, I>, I>> class CUtlLinkedList {
public:
  using ElemType_t = T;
  using IndexType_t = I;
  using ListElem_t = UtlLinkedListElem_t<T, I>;
  using MemoryIterator_t = typename M::Iterator_t;

  constexpr CUtlLinkedList(int growSize = 0, int initSize = 0)
      : m_Memory(growSize, initSize), m_Head(InvalidIndex()), m_Tail(InvalidIndex()),
        m_FirstFree(InvalidIndex()), m_ElementCount(0), m_NumAlloced(0), m_LastAlloc(M::InvalidIterator()),
        m_pElements(nullptr) {}
  ~CUtlLinkedList() { Purge(); }
  CUtlLinkedList(const CUtlLinkedList &) = delete;
  CUtlLinkedList &operator=(const CUtlLinkedList &) = delete;

  static constexpr I InvalidIndex() { return I(-1); }

  // Insertions return the new index, or the invalid index when exhausted.
  I AddToHead() { return InsertAfter(InvalidIndex()); }
  I AddToHead(const T &src) { return InsertAfter(InvalidIndex(), src); }
  I AddToTail() { return InsertBefore(InvalidIndex()); }
  I AddToTail(const T &src) { return InsertBefore(InvalidIndex(), src); }
  I InsertBefore(I before) { return Linked(Alloc(), before, true); }
  I InsertAfter(I after) { return Linked(Alloc(), after, false); }
  I InsertBefore(I before, const T &src) { return Linked(AllocCopy(src), before, true); }
  I InsertAfter(I after, const T &src) { return Linked(AllocCopy(src), after, false); }

  // A default-constructed element in no list. With multilist set the node's
  // links are left invalid for a caller that threads its own lists.
  I Alloc(bool multilist = false) {
    I elem = AllocInternal(multilist);
    if (elem != InvalidIndex())
      Construct(&InternalElement(elem).m_Element);
    return elem;
  }

  // Links elem (taken out of its list first) before before; an invalid
  // before means at the tail. LinkAfter mirrors it: an invalid after means
  // at the head.
  void LinkBefore(I before, I elem) { Link(before, elem, true); }
  void LinkAfter(I after, I elem) { Link(after, elem, false); }
  void LinkToHead(I elem) { LinkAfter(InvalidIndex(), elem); }
  void LinkToTail(I elem) { LinkBefore(InvalidIndex(), elem); }

  // Takes elem out of the list; nothing for a slot never taken or a node in
  // no list.
  void Unlink(I elem) {
    if (!IsSlotTaken(elem))
      return;
    if (InternalElement(elem).m_Previous == elem)
      return;
    UtlUnlinkNode(m_Memory, m_Head, m_Tail, elem);
    --m_ElementCount;
  }

  // Unlinks elem, destroys it and puts its node on the free list.
  void Free(I elem) {
    Assert(IsValidIndex(elem));
    if (!IsValidIndex(elem))
      return;
    Unlink(elem);
    ListElem_t &node = InternalElement(elem);
    Destruct(&node.m_Element);
    node.m_Previous = elem;
    node.m_Next = m_FirstFree;
    m_FirstFree = elem;
  }
  void Remove(I elem) { Free(elem); }

  I Find(const T &src) const {
    for (I i = m_Head; i != InvalidIndex(); i = Next(i)) {
      if (Element(i) == src)
        return i;
    }
    return InvalidIndex();
  }
  bool FindAndRemove(const T &src) {
    I i = Find(src);
    if (i == InvalidIndex())
      return false;
    Remove(i);
    return true;
  }

  // Destroys the listed elements and chains their nodes into the free list
  // in list order, so they are reused head first. Memory stays allocated.
  void RemoveAll() {
    if (!m_Memory.IsValidIterator(m_LastAlloc))
      return;
    for (I i = m_Head; i != InvalidIndex();) {
      ListElem_t &node = InternalElement(i);
      const I next = node.m_Next;
      Destruct(&node.m_Element);
      node.m_Previous = i;
      node.m_Next = next == InvalidIndex() ? m_FirstFree : next;
      i = next;
    }
    if (m_Head != InvalidIndex())
      m_FirstFree = m_Head;
    m_Head = m_Tail = InvalidIndex();
    m_ElementCount = 0;
  }

  // Destroys every element still allocated, listed or not, and frees the
  // memory.
  void Purge() {
    ForEachSlotTaken([this](I i) {
      if (IsValidIndex(i))
        Destruct(&InternalElement(i).m_Element);
    });
    m_Memory.Purge();
    m_Head = m_Tail = m_FirstFree = InvalidIndex();
    m_ElementCount = 0;
    m_NumAlloced = 0;
    m_LastAlloc = M::InvalidIterator();
    ResetDbgInfo();
  }
  // For lists of owning pointers.
  void PurgeAndDeleteElements() {
    for (I i = m_Head; i != InvalidIndex(); i = Next(i))
      delete Element(i);
    Purge();
  }

  void EnsureCapacity(int num) {
    m_Memory.EnsureCapacity(num);
    ResetDbgInfo();
  }

  I Head() const { return m_Head; }
  I Tail() const { return m_Tail; }
  I Next(I i) const { return InternalElement(i).m_Next; }
  I Previous(I i) const { return InternalElement(i).m_Previous; }

  // An allocated node: in the list, or allocated and unlinked (both links
  // on itself); a free node links elsewhere.
  bool IsValidIndex(I i) const {
    if (!IsSlotTaken(i))
      return false;
    const ListElem_t &node = InternalElement(i);
    return node.m_Previous != i || node.m_Next == i;
  }
  bool IsInList(I i) const { return IsSlotTaken(i) && InternalElement(i).m_Previous != i; }

  int Count() const { return m_ElementCount; }
  // Slots ever taken (the high-water count).
  int NumAllocated() const { return m_NumAlloced; }

  T &Element(I i) { return InternalElement(i).m_Element; }
  const T &Element(I i) const { return InternalElement(i).m_Element; }
  T &operator[](I i) { return Element(i); }
  const T &operator[](I i) const { return Element(i); }

protected:
  ListElem_t &InternalElement(I i) { return m_Memory[i]; }
  const ListElem_t &InternalElement(I i) const { return m_Memory[i]; }

  bool IsSlotTaken(I i) const { return m_Memory.IsIdxValid(i) && !m_Memory.IsIdxAfter(i, m_LastAlloc); }

  // Calls f with every slot ever taken, in slot order.
  template <class F> void ForEachSlotTaken(F f) {
    if (!m_Memory.IsValidIterator(m_LastAlloc))
      return;
    for (MemoryIterator_t it = m_Memory.First();; it = m_Memory.Next(it)) {
      f(m_Memory.GetIndex(it));
      if (it == m_LastAlloc)
        return;
    }
  }

  // Takes a node from the free list or the next fresh slot; the node is in
  // no list and its element unconstructed.
  I AllocInternal(bool multilist = false) {
    I elem;
    if (m_FirstFree != InvalidIndex()) {
      elem = m_FirstFree;
      m_FirstFree = InternalElement(elem).m_Next;
    } else {
      MemoryIterator_t it = NextFreshSlot();
      if (!m_Memory.IsValidIterator(it)) {
        m_Memory.Grow();
        ResetDbgInfo();
        it = NextFreshSlot();
        if (!m_Memory.IsValidIterator(it)) {
          UtlListWarn<T, UTL_LIST_MEMORY>("CUtlLinkedList overflow! (exhausted memory allocator)\n");
          return InvalidIndex();
        }
      }
      elem = m_Memory.GetIndex(it);
      if (elem == InvalidIndex()) {
        UtlListWarn<T, UTL_LIST_RANGE>("CUtlLinkedList overflow! (exhausted index range)\n");
        return InvalidIndex();
      }
      m_LastAlloc = it;
      ++m_NumAlloced;
    }
    ListElem_t &node = InternalElement(elem);
    node.m_Previous = node.m_Next = multilist ? InvalidIndex() : elem;
    return elem;
  }

  void ResetDbgInfo() {
    if constexpr (requires { m_Memory.Base(); })
      m_pElements = m_Memory.Base();
  }

  M m_Memory;
  I m_Head;
  I m_Tail;
  I m_FirstFree;
  int m_ElementCount;
  int m_NumAlloced;
  MemoryIterator_t m_LastAlloc;
  // Only for debuggers: the nodes as an array.
  ListElem_t *m_pElements;

private:
  MemoryIterator_t NextFreshSlot() const {
    return m_Memory.IsValidIterator(m_LastAlloc) ? m_Memory.Next(m_LastAlloc) : m_Memory.First();
  }

  // A node with a copy of src; src may live in this list's memory, which
  // moves when it grows.
  I AllocCopy(const T &src) {
    if constexpr (requires { m_Memory.Contains(&src); }) {
      if (m_Memory.Contains(&src)) {
        T copy(src);
        return AllocCopy(copy);
      }
    }
    I elem = AllocInternal();
    if (elem != InvalidIndex())
      CopyConstruct(&InternalElement(elem).m_Element, src);
    return elem;
  }
  void Link(I where, I elem, bool before) {
    Assert(IsValidIndex(elem));
    Assert(where == InvalidIndex() || IsInList(where));
    Unlink(elem);
    UtlLinkNode(m_Memory, m_Head, m_Tail, where, elem, before);
    ++m_ElementCount;
  }
  I Linked(I elem, I where, bool before) {
    if (elem != InvalidIndex())
      Link(where, elem, before);
    return elem;
  }
};

// The same list over memory whose nodes never move; an index is the node's
// address.
template <class T>
class CUtlFixedLinkedList
    : public CUtlLinkedList<T, intptr_t, CUtlFixedMemory<UtlLinkedListElem_t<T, intptr_t>>> {
  using Base_t = CUtlLinkedList<T, intptr_t, CUtlFixedMemory<UtlLinkedListElem_t<T, intptr_t>>>;

public:
  using IndexType_t = intptr_t;
  constexpr CUtlFixedLinkedList(int growSize = 0, int initSize = 0) : Base_t(growSize, initSize) {}

  // Node order carries no slot order here: every slot taken is visited and
  // each allocated node destroyed and put on the free list.
  void RemoveAll() {
    this->ForEachSlotTaken([this](intptr_t i) {
      if (!this->IsValidIndex(i))
        return;
      auto &node = this->InternalElement(i);
      Destruct(&node.m_Element);
      node.m_Previous = i;
      node.m_Next = this->m_FirstFree;
      this->m_FirstFree = i;
    });
    this->m_Head = this->m_Tail = Base_t::InvalidIndex();
    this->m_ElementCount = 0;
  }
};
