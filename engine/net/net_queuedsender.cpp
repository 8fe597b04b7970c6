// The queued packet sender thread and its heap of delayed datagrams.
#include "net_queuedsender.h"

#include "net_local.h"

#include "basis0/icommandline.h"

#include <algorithm>

namespace {

CQueuedPacketSender s_QueuedPacketSender;

// Every send goes through the socket manager with the whole payload as game
// data; the framing that would use it is inert.
bool HasDestination(const CUtlVector<unsigned char> &to) {
  netadr_t adr;
  if (to.Count() < 16 || !adr.SetFromSockadr(reinterpret_cast<const sockaddr *>(to.Base())))
    return false;
  return adr.GetIPHostByteOrder() != 0 && adr.GetPort() != 0;
}

} // namespace

IQueuedPacketSender *g_pQueuedPacketSender = &s_QueuedPacketSender;

CQueuedPacketSender::CQueuedPacketSender(ClockFn pfnClock) : m_pfnClock(pfnClock ? pfnClock : Plat_MSTime) {
  SetName("QueuedPacketSender");
}

CQueuedPacketSender::~CQueuedPacketSender() { Shutdown(); }

bool CQueuedPacketSender::Setup() {
  Shutdown(); // a second start replaces a running thread
  m_bExit = false;
  if (!Start())
    return false;
  SetPriority(2);
  ThreadSetDebugName(GetThreadHandle(), "CQueuedPacketSender");
  return true;
}

void CQueuedPacketSender::Shutdown() {
  if (IsAlive()) {
    m_bExit = true;
    m_Wake.Set();
    Join();
  }
  AUTO_LOCK(m_Mutex);
  FreeAll();
}

bool CQueuedPacketSender::IsRunning() { return IsAlive(); }

void CQueuedPacketSender::FreeAll() {
  for (Entry_t *pEntry : m_Heap)
    delete pEntry;
  m_Heap.Purge();
}

void CQueuedPacketSender::ClearQueuedPacketsForChannel(INetSocketChannel *pChan) {
  AUTO_LOCK(m_Mutex);
  for (int i = m_Heap.Count() - 1; i >= 0; --i) {
    if (m_Heap[i]->pChannel == pChan) {
      delete m_Heap[i];
      m_Heap.FastRemove(i);
    }
  }
  std::make_heap(m_Heap.begin(), m_Heap.end(), Later);
}

void CQueuedPacketSender::QueuePacket(INetSocketChannel *pChan, int hSocket, const unsigned char *pData, int len,
                                      const sockaddr *to, int tolen, uint32 msecDelay) {
  AUTO_LOCK(m_Mutex);
  const uint32 now = m_pfnClock();
  if (m_Heap.Count() >= MAX_QUEUED_PACKETS) {
    if (m_nRefusalsReported < 4) {
      ++m_nRefusalsReported;
      Warning("CQueuedPacketSender: num queued packets >= nMaxQueuedPackets. Not queueing anymore.\n");
    }
  } else if (len >= 0 && tolen >= 0) {
    Entry_t *pEntry = new Entry_t;
    pEntry->unSendTime = now + msecDelay;
    pEntry->unOrder = m_unNextOrder++;
    pEntry->pChannel = pChan;
    pEntry->hSocket = hSocket;
    pEntry->to.CopyArray(reinterpret_cast<const unsigned char *>(to), tolen);
    pEntry->data.CopyArray(pData, len);
    m_Heap.AddToTail(pEntry);
    std::push_heap(m_Heap.begin(), m_Heap.end(), Later);
  }
  m_Wake.Set();
}

bool CQueuedPacketSender::HasQueuedPackets(const INetSocketChannel *pChan) const {
  AUTO_LOCK(m_Mutex);
  for (const Entry_t *pEntry : m_Heap) {
    if (pEntry->pChannel == pChan)
      return true;
  }
  return false;
}

int CQueuedPacketSender::QueuedCount() const {
  AUTO_LOCK(m_Mutex);
  return m_Heap.Count();
}

uint32 CQueuedPacketSender::SendDuePackets() {
  uint32 wait = IDLE_WAIT_MS;
  AUTO_LOCK(m_Mutex);
  const uint32 now = m_pfnClock();
  const bool bTrace = NET_IsQueueTraceOn();
  while (!m_Heap.IsEmpty()) {
    Entry_t *pTop = m_Heap[0];
    const int32 remaining = int32(pTop->unSendTime - now);
    if (remaining > 0) {
      wait = std::min(uint32(remaining), IDLE_WAIT_MS);
      if (bTrace)
        Warning("SQ:  sleeping for %u msecs at %f\n", uint32(remaining), Plat_FloatTime());
      break;
    }
    if (HasDestination(pTop->to)) {
      if (bTrace)
        Msg("SQ:  sending %d bytes at %f\n", pTop->data.Count(), Plat_FloatTime());
      NET_SendToImpl(pTop->hSocket, pTop->data.Base(), pTop->data.Count(),
                     reinterpret_cast<const sockaddr *>(pTop->to.Base()), pTop->to.Count(), -1);
    }
    std::pop_heap(m_Heap.begin(), m_Heap.end(), Later);
    m_Heap.RemoveMultiple(m_Heap.Count() - 1, 1);
    delete pTop;
  }
  return wait;
}

int CQueuedPacketSender::Run() {
  uint32 wait = IDLE_WAIT_MS;
  for (;;) {
    m_Wake.Wait(wait);
    if (m_bExit)
      return 0;
    wait = SendDuePackets();
  }
}

void NET_InitQueuedPacketSender() {
  if (CommandLine()->CheckParm("-NoQueuedPacketThread")) {
    Warning("Found -NoQueuedPacketThread, so no queued packet thread will be created.\n");
    return;
  }
  g_pQueuedPacketSender->Setup();
}
