// Lock-free containers' building blocks: CTSListBase, a stack of nodes that
// any number of threads push and pop at once, and CTSList, the same with
// nodes that it allocates itself.
//
// The head is one 16-byte word {top node, depth, sequence} changed only by a
// 16-byte compare-and-swap (cmpxchg16b). Every push raises the sequence, so
// a pop that read a top node which was popped and pushed again meanwhile
// fails its swap instead of linking a stale next pointer. A popping thread
// may still read the next pointer of a node another thread has just taken:
// nodes must stay readable memory while the list is in use (CTSList and
// CTSQueue recycle theirs and free them only in Purge).
#pragma once

#include "basis0/dbg.h"
#include "basis0/interlocked.h"
#include "basis0/memalloc.h"
#include "basis0/threadtools.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// A pointer and a 64-bit tag changed together by one compare-and-swap.
struct alignas(16) TSLinkWord_t {
  void *pPtr;
  uint64 nTag;

  bool operator==(const TSLinkWord_t &) const = default;
};
static_assert(sizeof(TSLinkWord_t) == sizeof(int128) && alignof(TSLinkWord_t) == alignof(int128));

// The two halves are read one after the other; a word torn by a concurrent
// change never matches the compare-and-swap that follows, so callers only
// act on a read once the swap has succeeded.
inline TSLinkWord_t TSLinkRead(const TSLinkWord_t &word) {
  TSLinkWord_t result;
  result.nTag = __atomic_load_n(&word.nTag, __ATOMIC_ACQUIRE);
  result.pPtr = __atomic_load_n(&word.pPtr, __ATOMIC_ACQUIRE);
  return result;
}
inline bool TSLinkAssignIf(TSLinkWord_t &word, const TSLinkWord_t &value, const TSLinkWord_t &comperand) {
  int128 newValue, oldValue;
  __builtin_memcpy(&newValue, &value, sizeof(newValue));
  __builtin_memcpy(&oldValue, &comperand, sizeof(oldValue));
  return ThreadInterlockedAssignIf128(reinterpret_cast<int128 volatile *>(&word), newValue, oldValue);
}

// The first member of every node of a lock-free list or queue.
struct TSLNodeBase_t {
  TSLNodeBase_t *Next;
};

// A node's link is read by threads that do not own the node.
inline TSLNodeBase_t *TSLNodeNext(const TSLNodeBase_t *pNode) {
  return __atomic_load_n(&pNode->Next, __ATOMIC_ACQUIRE);
}
inline void TSLNodeSetNext(TSLNodeBase_t *pNode, TSLNodeBase_t *pNext) {
  __atomic_store_n(&pNode->Next, pNext, __ATOMIC_RELEASE);
}

class alignas(16) CTSListBase {
public:
  // A misaligned list (one placed by hand in unaligned memory) is fatal.
  CTSListBase();
  CTSListBase(const CTSListBase &) = delete;
  CTSListBase &operator=(const CTSListBase &) = delete;

  // Puts the node on top; returns it.
  TSLNodeBase_t *Push(TSLNodeBase_t *pNode);
  // The top node, or null when the list is empty.
  TSLNodeBase_t *Pop();
  // Takes the whole chain (null when empty) and leaves the list empty.
  TSLNodeBase_t *Detach();

  // Nodes on the list; exact only while no other thread changes it.
  int Count() const { return int(Depth(TSLinkRead(m_Head))); }
  bool IsEmpty() const { return TSLinkRead(m_Head).pPtr == nullptr; }

private:
  // The tag holds the depth in its low half and the sequence in its high
  // half; both wrap, the depth only past 2^32 nodes.
  static uint32 Depth(const TSLinkWord_t &head) { return uint32(head.nTag); }
  static uint32 Sequence(const TSLinkWord_t &head) { return uint32(head.nTag >> 32); }
  static TSLinkWord_t MakeHead(TSLNodeBase_t *pTop, uint32 depth, uint32 sequence) {
    return {pTop, uint64(sequence) << 32 | depth};
  }

  TSLinkWord_t m_Head;
};

// Spare nodes of one size for a lock-free container: nodes are reused
// instead of freed while the container is in use (see above) and go back to
// the allocator only in Purge, which no other call may overlap.
class CTSNodeFreeList {
public:
  explicit CTSNodeFreeList(size_t nodeSize) : m_nodeSize(nodeSize) {
    Assert(nodeSize >= sizeof(TSLNodeBase_t));
  }
  ~CTSNodeFreeList() { Purge(); }

  // A spare node, or new memory; the contents are left as they are.
  void *Alloc() {
    TSLNodeBase_t *pNode = m_Spare.Pop();
    return pNode ? static_cast<void *>(pNode) : g_pMemAlloc->Alloc(m_nodeSize);
  }
  void Free(TSLNodeBase_t *pNode) { m_Spare.Push(pNode); }
  void Purge() {
    for (TSLNodeBase_t *pNode = m_Spare.Detach(); pNode;) {
      TSLNodeBase_t *pCurrent = pNode;
      pNode = pNode->Next;
      g_pMemAlloc->Free(pCurrent);
    }
  }

private:
  CTSListBase m_Spare;
  size_t m_nodeSize;
};

// A lock-free stack of elements. Popped nodes are kept for reuse and freed
// by Purge or the destructor, which no other thread may overlap.
template <class T> class CTSList {
public:
  CTSList() = default;
  ~CTSList() { Purge(); }
  CTSList(const CTSList &) = delete;
  CTSList &operator=(const CTSList &) = delete;

  void PushItem(const T &init) { m_List.Push(NewNode(init)); }
  void PushItem(T &&init) { m_List.Push(NewNode(std::move(init))); }
  // Moves the top element out; false when the list is empty.
  bool PopItem(T *pResult) {
    Node_t *pNode = static_cast<Node_t *>(m_List.Pop());
    if (!pNode)
      return false;
    *pResult = std::move(pNode->Elem());
    RecycleNode(pNode);
    return true;
  }

  int Count() const { return m_List.Count(); }
  bool IsEmpty() const { return m_List.IsEmpty(); }

  // Destroys every element and frees every node.
  void Purge() {
    for (TSLNodeBase_t *pNode = m_List.Detach(); pNode;) {
      Node_t *pCurrent = static_cast<Node_t *>(pNode);
      pNode = pNode->Next;
      pCurrent->Elem().~T();
      m_FreeNodes.Free(pCurrent);
    }
    m_FreeNodes.Purge();
  }

private:
  // Node memory outlives its element: the element is built on push and
  // destroyed on pop, the memory is reused.
  struct Node_t : TSLNodeBase_t {
    alignas(T) unsigned char m_Storage[sizeof(T)];
    T &Elem() { return *std::launder(reinterpret_cast<T *>(m_Storage)); }
  };
  static_assert(alignof(Node_t) <= 16, "nodes come from the shared allocator, 16-byte aligned");

  template <class U> Node_t *NewNode(U &&init) {
    Node_t *pNode = ::new (m_FreeNodes.Alloc()) Node_t;
    ::new (static_cast<void *>(pNode->m_Storage)) T(std::forward<U>(init));
    return pNode;
  }
  void RecycleNode(Node_t *pNode) {
    pNode->Elem().~T();
    m_FreeNodes.Free(pNode);
  }

  CTSListBase m_List;
  CTSNodeFreeList m_FreeNodes{sizeof(Node_t)};
};
