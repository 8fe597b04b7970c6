// CTSQueue: a lock-free first-in first-out queue for any number of pushing
// and popping threads (the Michael-Scott queue).
//
// The queue always holds one dummy node at its head; elements live in the
// nodes after it. Head and tail are each a 16-byte word {node, sequence}
// swapped with cmpxchg16b. The last node's link is an end marker, the
// queue's own address; a null link means a node in transit, one that is
// being appended. Nodes are never freed while the queue is in use: popped
// ones go to a free list for the next push, so a thread holding a stale node
// pointer still reads live memory and merely fails its swap. Purge and the
// destructor free them and must not overlap any other call.
//
// A node gets the end marker only once it is linked: a pusher that read the
// tail long ago may then append only to a node that really is last, never
// to a recycled node on its way into the queue.
//
// A pop copies the element out before its swap decides whether it won, and
// a losing copy may overlap a push reusing the node; elements are therefore
// plain data.
#pragma once

#include "basis1/tslist.h"

#include <cstring>
#include <type_traits>

template <class T> class alignas(16) CTSQueue {
  static_assert(std::is_trivially_copyable_v<T>,
                "queue elements are copied while other threads may write them");

public:
  CTSQueue() {
    if (reinterpret_cast<uintptr_t>(this) % alignof(TSLinkWord_t) != 0)
      Error("CTSQueue: Misaligned queue\n");
    Node_t *pDummy = NewNode();
    TSLNodeSetNext(pDummy, End());
    m_Head = {pDummy, 0};
    m_Tail = {pDummy, 0};
  }
  ~CTSQueue() {
    Purge();
    g_pMemAlloc->Free(m_Head.pPtr);
  }
  CTSQueue(const CTSQueue &) = delete;
  CTSQueue &operator=(const CTSQueue &) = delete;

  void PushItem(const T &elem) {
    Node_t *pNode = NewNode();
    memcpy(pNode->m_Storage, &elem, sizeof(T));
    TSLNodeSetNext(pNode, nullptr);
    TSLinkWord_t oldTail;
    for (;;) {
      oldTail = TSLinkRead(m_Tail);
      TSLNodeBase_t *pExpected = End();
      if (__atomic_compare_exchange_n(&static_cast<Node_t *>(oldTail.pPtr)->Next, &pExpected, pNode, false,
                                      __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        break;
      // Another thread appended first: help the tail along and try again.
      if (pExpected && pExpected != End())
        TSLinkAssignIf(m_Tail, {pExpected, oldTail.nTag + 1}, oldTail);
      ThreadPause();
    }
    TSLNodeSetNext(pNode, End());
    // A thread that already moved the tail past our node makes this fail.
    TSLinkAssignIf(m_Tail, {pNode, oldTail.nTag + 1}, oldTail);
    ++m_Count;
  }

  // Copies the oldest element out; false when the queue is empty.
  bool PopItem(T *pResult) {
    TSLinkWord_t head;
    alignas(T) unsigned char elem[sizeof(T)];
    for (;;) {
      head = TSLinkRead(m_Head);
      const TSLinkWord_t tail = TSLinkRead(m_Tail);
      TSLNodeBase_t *pNext = TSLNodeNext(static_cast<Node_t *>(head.pPtr));
      if (!pNext || !(TSLinkRead(m_Head) == head)) {
        ThreadPause();
        continue;
      }
      if (head.pPtr == tail.pPtr) {
        if (pNext == End())
          return false;
        // The tail lags behind a finished append.
        TSLinkAssignIf(m_Tail, {pNext, tail.nTag + 1}, tail);
        continue;
      }
      memcpy(elem, static_cast<Node_t *>(pNext)->m_Storage, sizeof(T));
      if (TSLinkAssignIf(m_Head, {pNext, head.nTag + 1}, head))
        break;
      ThreadPause();
    }
    --m_Count;
    // The node just read is the new dummy; the old one is spare.
    m_FreeNodes.Free(static_cast<Node_t *>(head.pPtr));
    memcpy(static_cast<void *>(pResult), elem, sizeof(T));
    return true;
  }

  // Elements in the queue; exact only while no other thread changes it.
  int Count() const { return m_Count; }
  bool IsEmpty() const { return TSLNodeNext(static_cast<Node_t *>(TSLinkRead(m_Head).pPtr)) == End(); }

  // Drops every element and frees every node but the dummy.
  void Purge() {
    alignas(T) unsigned char discard[sizeof(T)];
    while (PopItem(reinterpret_cast<T *>(discard))) {
    }
    m_FreeNodes.Purge();
  }

private:
  struct Node_t : TSLNodeBase_t {
    alignas(T) unsigned char m_Storage[sizeof(T)];
  };
  static_assert(alignof(Node_t) <= 16, "nodes come from the shared allocator, 16-byte aligned");

  TSLNodeBase_t *End() const { return reinterpret_cast<TSLNodeBase_t *>(const_cast<CTSQueue *>(this)); }

  Node_t *NewNode() { return ::new (m_FreeNodes.Alloc()) Node_t; }

  TSLinkWord_t m_Head;
  TSLinkWord_t m_Tail;
  CInterlockedInt m_Count;
  CTSNodeFreeList m_FreeNodes{sizeof(Node_t)};
};
