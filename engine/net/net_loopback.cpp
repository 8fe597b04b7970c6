// The in-process loopback queues of a single-player game: queue 0 is the
// client slot's inbox (what the server slot sends), queue 1 the server
// slot's. Lock-free, because the server may send from its worker job.
#include "net_local.h"

#include "basis1/tslist.h"
#include "basis1/tsqueue.h"

#include <cstring>

namespace {

constexpr int LOOPBACK_BUFFER_SIZE = 2048;

struct loopback_t {
  unsigned char *data; // defbuffer, or a separate allocation for larger payloads
  int datalen;
  unsigned char defbuffer[LOOPBACK_BUFFER_SIZE];
};

CTSQueue<loopback_t *> s_LoopBacks[2];
CTSList<loopback_t *> s_LoopbackPool; // spare blocks

loopback_t *AllocBlock() {
  loopback_t *pBlock = nullptr;
  if (!s_LoopbackPool.PopItem(&pBlock))
    pBlock = new loopback_t;
  return pBlock;
}

void FreeBlock(loopback_t *pBlock) {
  if (pBlock->data != pBlock->defbuffer)
    delete[] pBlock->data;
  pBlock->data = nullptr;
  s_LoopbackPool.PushItem(pBlock);
}

} // namespace

void NET_SendLoopPacket(int sock, int length, const unsigned char *data) {
  if (sock != NS_CLIENT && sock != NS_SERVER)
    return;
  if (length < 0 || length > NET_MAX_PAYLOAD) {
    DevMsg("NET_SendLoopPacket:  packet too big (%i).\n", length);
    return;
  }
  loopback_t *pBlock = AllocBlock();
  pBlock->data = length <= LOOPBACK_BUFFER_SIZE ? pBlock->defbuffer : new unsigned char[size_t(length)];
  if (length)
    memcpy(pBlock->data, data, size_t(length));
  pBlock->datalen = length;
  s_LoopBacks[sock == NS_SERVER ? 0 : 1].PushItem(pBlock);
}

bool NET_GetLoopPacket(recvpacket_t *packet) {
  Assert(packet);
  const int sock = packet->source;
  if (sock != NS_CLIENT && sock != NS_SERVER)
    return false;
  loopback_t *pBlock = nullptr;
  bool bNewData = false;
  if (s_LoopBacks[sock].PopItem(&pBlock)) {
    if (pBlock->datalen > 0) {
      packet->from.SetType(NA_LOOPBACK);
      packet->size = pBlock->datalen;
      packet->wiresize = pBlock->datalen;
      memcpy(packet->data, pBlock->data, size_t(pBlock->datalen));
      bNewData = true;
    }
    FreeBlock(pBlock);
  }
  return NET_LagPacket(bNewData, packet);
}

void NET_ClearLoopbackBuffers() {
  for (CTSQueue<loopback_t *> &queue : s_LoopBacks) {
    loopback_t *pBlock = nullptr;
    while (queue.PopItem(&pBlock))
      FreeBlock(pBlock);
  }
  // The spare blocks go too: a reconfiguration is rare and the pool would
  // otherwise live until the process ends.
  loopback_t *pSpare = nullptr;
  while (s_LoopbackPool.PopItem(&pSpare))
    delete pSpare;
}
