#include "basis1/tslist.h"

#ifndef __GCC_HAVE_SYNC_COMPARE_AND_SWAP_16
#error "the lock-free list needs an inline 16-byte compare-and-swap (-mcx16)"
#endif

CTSListBase::CTSListBase() : m_Head(MakeHead(nullptr, 0, 0)) {
  if (reinterpret_cast<uintptr_t>(&m_Head) % alignof(TSLinkWord_t) != 0)
    Error("CTSListBase: Misaligned list\n");
}

TSLNodeBase_t *CTSListBase::Push(TSLNodeBase_t *pNode) {
  Assert(pNode);
  TSLinkWord_t oldHead = TSLinkRead(m_Head);
  for (;;) {
    TSLNodeSetNext(pNode, static_cast<TSLNodeBase_t *>(oldHead.pPtr));
    const TSLinkWord_t newHead = MakeHead(pNode, Depth(oldHead) + 1, Sequence(oldHead) + 1);
    if (TSLinkAssignIf(m_Head, newHead, oldHead))
      return pNode;
    ThreadPause();
    oldHead = TSLinkRead(m_Head);
  }
}

TSLNodeBase_t *CTSListBase::Pop() {
  for (;;) {
    const TSLinkWord_t oldHead = TSLinkRead(m_Head);
    TSLNodeBase_t *pTop = static_cast<TSLNodeBase_t *>(oldHead.pPtr);
    if (!pTop)
      return nullptr;
    // pTop may be taken by another thread right now; its link is then stale
    // and the swap below fails because the head moved on.
    const TSLinkWord_t newHead = MakeHead(TSLNodeNext(pTop), Depth(oldHead) - 1, Sequence(oldHead));
    if (TSLinkAssignIf(m_Head, newHead, oldHead))
      return pTop;
    ThreadPause();
  }
}

TSLNodeBase_t *CTSListBase::Detach() {
  for (;;) {
    const TSLinkWord_t oldHead = TSLinkRead(m_Head);
    if (!oldHead.pPtr)
      return nullptr;
    if (TSLinkAssignIf(m_Head, MakeHead(nullptr, 0, Sequence(oldHead)), oldHead))
      return static_cast<TSLNodeBase_t *>(oldHead.pPtr);
    ThreadPause();
  }
}
