// CUtlMultiList: several index-linked lists sharing one node array; each
// element is in at most one list at a time, so moving an element between
// lists never copies it. Lists are named by handles from CreateList.
//
// Optionally the list records, for each element, the list it is in; only
// then can Free take an element out of its list by itself.
//
// Exhaustion returns the invalid index with a warning, at most 10 times per
// element type, as for CUtlLinkedList.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utllinkedlist.h"
#include "basis1/utlmemory.h"
#include "basis1/utlvector.h"

template <class T, class I = int> class CUtlMultiList {
public:
  using ElemType_t = T;
  using IndexType_t = I;
  using ListHandle_t = int;
  using ListElem_t = UtlLinkedListElem_t<T, I>;

  constexpr CUtlMultiList(int growSize = 0, int initSize = 0, bool trackLists = false)
      : m_Memory(growSize, initSize), m_FirstFree(InvalidIndex()), m_TotalElements(0), m_MaxElementIndex(0),
        m_pElements(m_Memory.Base()), m_bTrackLists(trackLists) {}
  ~CUtlMultiList() { Purge(); }
  CUtlMultiList(const CUtlMultiList &) = delete;
  CUtlMultiList &operator=(const CUtlMultiList &) = delete;

  static constexpr I InvalidIndex() { return I(-1); }
  static constexpr ListHandle_t InvalidList() { return -1; }

  // A new empty list; the record of a destroyed list is reused first.
  ListHandle_t CreateList() {
    for (int l = 0; l < m_List.Count(); ++l) {
      if (!m_List[l].m_bInUse) {
        m_List[l] = List_t();
        return l;
      }
    }
    return m_List.AddToTail(List_t());
  }
  // Frees the list's elements; the handle may be handed out again.
  void DestroyList(ListHandle_t list) {
    Assert(IsValidList(list));
    RemoveAll(list);
    m_List[list].m_bInUse = false;
  }
  bool IsValidList(ListHandle_t list) const { return m_List.IsValidIndex(list) && m_List[list].m_bInUse; }

  I AddToHead(ListHandle_t list) { return Linked(list, Alloc(), InvalidIndex(), false); }
  I AddToHead(ListHandle_t list, const T &src) { return Linked(list, AllocCopy(src), InvalidIndex(), false); }
  I AddToTail(ListHandle_t list) { return Linked(list, Alloc(), InvalidIndex(), true); }
  I AddToTail(ListHandle_t list, const T &src) { return Linked(list, AllocCopy(src), InvalidIndex(), true); }
  I InsertBefore(ListHandle_t list, I before) { return Linked(list, Alloc(), before, true); }
  I InsertBefore(ListHandle_t list, I before, const T &src) {
    return Linked(list, AllocCopy(src), before, true);
  }
  I InsertAfter(ListHandle_t list, I after) { return Linked(list, Alloc(), after, false); }
  I InsertAfter(ListHandle_t list, I after, const T &src) {
    return Linked(list, AllocCopy(src), after, false);
  }

  // A default-constructed element in no list.
  I Alloc() {
    I elem = AllocInternal();
    if (elem != InvalidIndex())
      Construct(&m_Memory[elem].m_Element);
    return elem;
  }

  // Links elem, which must be in no list, before before in list (an invalid
  // before means at the tail); LinkAfter mirrors it.
  void LinkBefore(ListHandle_t list, I before, I elem) { Link(list, before, elem, true); }
  void LinkAfter(ListHandle_t list, I after, I elem) { Link(list, after, elem, false); }
  void LinkToHead(ListHandle_t list, I elem) { LinkAfter(list, InvalidIndex(), elem); }
  void LinkToTail(ListHandle_t list, I elem) { LinkBefore(list, InvalidIndex(), elem); }

  // Takes elem out of list; nothing for a slot never taken or a node in no
  // list.
  void Unlink(ListHandle_t list, I elem) {
    if (!IsSlotTaken(elem) || !IsInList(elem))
      return;
    Assert(IsValidList(list));
    Assert(!m_bTrackLists || m_ElementList[int(elem)] == list);
    List_t &l = m_List[list];
    UtlUnlinkNode(m_Memory, l.m_Head, l.m_Tail, elem);
    --l.m_Count;
    --m_TotalElements;
    if (m_bTrackLists)
      m_ElementList[int(elem)] = InvalidList();
  }

  // Destroys elem and puts its node on the free list. An element still in a
  // list is taken out first when lists are tracked; otherwise the caller
  // must unlink it (a linked node is refused rather than corrupt its list).
  void Free(I elem) {
    if (!IsValidIndex(elem)) {
      Assert(false);
      return;
    }
    if (IsInList(elem)) {
      Assert(m_bTrackLists);
      if (!m_bTrackLists)
        return;
      Unlink(m_ElementList[int(elem)], elem);
    }
    ListElem_t &node = m_Memory[elem];
    Destruct(&node.m_Element);
    node.m_Previous = elem;
    node.m_Next = m_FirstFree;
    m_FirstFree = elem;
  }
  void Remove(ListHandle_t list, I elem) {
    Unlink(list, elem);
    Free(elem);
  }

  // Destroys every element and rebuilds the free list over every slot ever
  // taken, slot 0 first; every list is left empty.
  void RemoveAll() {
    if (m_MaxElementIndex == 0)
      return;
    for (int i = 0; i < m_MaxElementIndex; ++i) {
      ListElem_t &node = m_Memory[I(i)];
      if (IsValidIndex(I(i)))
        Destruct(&node.m_Element);
      node.m_Previous = I(i);
      node.m_Next = i + 1 < m_MaxElementIndex ? I(i + 1) : InvalidIndex();
      if (m_bTrackLists)
        m_ElementList[i] = InvalidList();
    }
    m_FirstFree = I(0);
    for (List_t &l : m_List) {
      l.m_Head = l.m_Tail = InvalidIndex();
      l.m_Count = 0;
    }
    m_TotalElements = 0;
  }
  // Frees the elements of one list.
  void RemoveAll(ListHandle_t list) {
    Assert(IsValidList(list));
    while (m_List[list].m_Head != InvalidIndex())
      Remove(list, m_List[list].m_Head);
  }

  // Destroys every element still allocated and frees the memory and the
  // lists.
  void Purge() {
    for (int i = 0; i < m_MaxElementIndex; ++i) {
      if (IsValidIndex(I(i)))
        Destruct(&m_Memory[I(i)].m_Element);
    }
    m_Memory.Purge();
    m_ElementList.Purge();
    m_List.Purge();
    m_FirstFree = InvalidIndex();
    m_TotalElements = 0;
    m_MaxElementIndex = 0;
    ResetDbgInfo();
  }

  void EnsureCapacity(int num) {
    m_Memory.EnsureCapacity(num);
    ResetDbgInfo();
  }

  I Head(ListHandle_t list) const { return m_List[list].m_Head; }
  I Tail(ListHandle_t list) const { return m_List[list].m_Tail; }
  I Next(I i) const { return m_Memory[i].m_Next; }
  I Previous(I i) const { return m_Memory[i].m_Previous; }

  bool IsValidIndex(I i) const {
    if (!IsSlotTaken(i))
      return false;
    const ListElem_t &node = m_Memory[i];
    return node.m_Previous != i || node.m_Next == i;
  }
  bool IsInList(I i) const { return IsSlotTaken(i) && m_Memory[i].m_Previous != i; }
  // The list elem is in; needs list tracking.
  ListHandle_t GetList(I elem) const {
    Assert(m_bTrackLists && IsValidIndex(elem));
    return m_bTrackLists ? m_ElementList[int(elem)] : InvalidList();
  }

  int Count(ListHandle_t list) const { return m_List[list].m_Count; }
  int TotalCount() const { return m_TotalElements; }
  int NumAllocated() const { return m_MaxElementIndex; }

  T &Element(I i) { return m_Memory[i].m_Element; }
  const T &Element(I i) const { return m_Memory[i].m_Element; }
  T &operator[](I i) { return Element(i); }
  const T &operator[](I i) const { return Element(i); }

private:
  struct List_t {
    I m_Head = I(-1);
    I m_Tail = I(-1);
    int m_Count = 0;
    bool m_bInUse = true;
  };

  bool IsSlotTaken(I i) const { return int64(i) >= 0 && int64(i) < m_MaxElementIndex; }

  // The range is checked before the memory, unlike CUtlLinkedList: the
  // slot count itself must stay a usable index.
  I AllocInternal() {
    I elem;
    if (m_FirstFree != InvalidIndex()) {
      elem = m_FirstFree;
      m_FirstFree = m_Memory[elem].m_Next;
    } else {
      if (int64(I(m_MaxElementIndex)) != m_MaxElementIndex || I(m_MaxElementIndex) == InvalidIndex()) {
        UtlListWarn<T, UTL_MULTILIST_RANGE>("CUtlMultiList overflow! (exhausted index range)\n");
        return InvalidIndex();
      }
      if (m_MaxElementIndex >= m_Memory.NumAllocated()) {
        m_Memory.Grow();
        ResetDbgInfo();
        if (m_MaxElementIndex >= m_Memory.NumAllocated()) {
          UtlListWarn<T, UTL_MULTILIST_MEMORY>("CUtlMultiList overflow! (exhausted memory allocator)\n");
          return InvalidIndex();
        }
      }
      elem = I(m_MaxElementIndex++);
      if (m_bTrackLists)
        m_ElementList.EnsureCount(m_MaxElementIndex);
    }
    m_Memory[elem].m_Previous = m_Memory[elem].m_Next = elem;
    if (m_bTrackLists)
      m_ElementList[int(elem)] = InvalidList();
    return elem;
  }
  // A node with a copy of src, which may live in the memory that grows.
  I AllocCopy(const T &src) {
    if (m_Memory.Contains(&src)) {
      T copy(src);
      return AllocCopy(copy);
    }
    I elem = AllocInternal();
    if (elem != InvalidIndex())
      CopyConstruct(&m_Memory[elem].m_Element, src);
    return elem;
  }
  void Link(ListHandle_t list, I where, I elem, bool before) {
    Assert(IsValidList(list) && IsValidIndex(elem) && !IsInList(elem));
    Assert(where == InvalidIndex() || IsInList(where));
    List_t &l = m_List[list];
    UtlLinkNode(m_Memory, l.m_Head, l.m_Tail, where, elem, before);
    ++l.m_Count;
    ++m_TotalElements;
    if (m_bTrackLists)
      m_ElementList[int(elem)] = list;
  }
  I Linked(ListHandle_t list, I elem, I where, bool before) {
    if (elem != InvalidIndex())
      Link(list, where, elem, before);
    return elem;
  }
  void ResetDbgInfo() { m_pElements = m_Memory.Base(); }

  CUtlMemory<ListElem_t, I> m_Memory;
  CUtlVector<List_t> m_List;
  I m_FirstFree;
  int m_TotalElements;
  int m_MaxElementIndex;
  // Only for debuggers: the nodes as an array.
  ListElem_t *m_pElements;
  bool m_bTrackLists;
  // For each slot, the list its element is in (with tracking only).
  CUtlVector<ListHandle_t> m_ElementList;
};
