// The test-only simulation of loss, lag and jitter that every received
// packet passes through (loopback ones included). Held packets wait in one
// list per slot until network time has moved past their lag.
#include "net_local.h"

#include "mstdlib/random.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace {

constexpr double LAG_MAX_STEP_TIME = 0.2;   // seconds of network time per move, at most
constexpr float LAG_MS_PER_SECOND = 200.0f; // how fast the lag follows net_fakelag

recvpacket_t *s_pLagData[MAX_SOCKETS];
int s_LossCount[MAX_SOCKETS];
float s_FakeLag = 0.0f;
double s_LastLagTime = 0.0;

void FreeHeld(recvpacket_t *pHeld) {
  delete[] pHeld->data;
  delete pHeld;
}

void NET_AddToLagged(recvpacket_t **pList, const recvpacket_t *packet) {
  if (packet->pNext) {
    Msg("NET_AddToLagged::Packet already linked\n");
    return;
  }
  recvpacket_t *pHeld = new recvpacket_t;
  *pHeld = *packet;
  pHeld->data = new unsigned char[size_t(std::max(packet->size, 1))];
  memcpy(pHeld->data, packet->data, size_t(packet->size));
  pHeld->pNext = nullptr;
  recvpacket_t **ppTail = pList;
  while (*ppTail)
    ppTail = &(*ppTail)->pNext;
  *ppTail = pHeld;
}

} // namespace

void NET_ClearLaggedList(int sock) {
  if (sock < 0 || sock >= MAX_SOCKETS)
    return;
  recvpacket_t *p = s_pLagData[sock];
  while (p) {
    recvpacket_t *pNext = p->pNext;
    FreeHeld(p);
    p = pNext;
  }
  s_pLagData[sock] = nullptr;
}

void NET_ClearLagData() {
  for (int i = 0; i < MAX_SOCKETS; ++i)
    NET_ClearLaggedList(i);
}

void NET_ResetLagState() {
  memset(s_LossCount, 0, sizeof(s_LossCount));
  s_FakeLag = 0.0f;
  s_LastLagTime = NET_GetTime();
}

float NET_GetFakeLag() { return s_FakeLag; }

void NET_AdjustLag() {
  const double now = NET_GetTime();
  const double dt = std::clamp(now - s_LastLagTime, 0.0, LAG_MAX_STEP_TIME);
  s_LastLagTime = now;
  const float target = net_fakelag.GetFloat();
  const float diff = target - s_FakeLag;
  const float maxStep = float(dt) * LAG_MS_PER_SECOND;
  if (std::fabs(diff) <= maxStep)
    s_FakeLag = target;
  else
    s_FakeLag += diff > 0.0f ? maxStep : -maxStep;
}

bool NET_LagPacket(bool newdata, recvpacket_t *packet) {
  const int sock = packet->source;
  if (sock < 0 || sock >= MAX_SOCKETS)
    return newdata;

  if (newdata && sock == NS_CLIENT && net_droppackets.GetInt() > 0) {
    net_droppackets.SetValue(net_droppackets.GetInt() - 1);
    return false;
  }

  const float loss = net_fakeloss.GetFloat();
  if (loss != 0.0f && newdata) {
    ++s_LossCount[sock];
    if (loss > 0.0f) {
      if (RandomInt(0, 100) <= int(loss))
        return false;
    } else {
      const int n = std::max(2, int(std::fabs(loss)));
      if (s_LossCount[sock] % n == 0)
        return false;
    }
  }

  if (s_FakeLag <= 0.0f) {
    NET_ClearLagData();
    return newdata;
  }

  if (newdata)
    NET_AddToLagged(&s_pLagData[sock], packet);

  recvpacket_t *pHead = s_pLagData[sock];
  if (!pHead)
    return false;

  float lag = s_FakeLag;
  const float jitter = std::min(net_fakejitter.GetFloat(), lag * 0.5f);
  if (jitter > 0.0f)
    lag += RandomFloat(-jitter, jitter);
  if (pHead->received + double(lag) / 1000.0 > NET_GetTime())
    return false;

  s_pLagData[sock] = pHead->pNext;
  packet->from = pHead->from;
  packet->source = pHead->source;
  packet->size = pHead->size;
  packet->wiresize = pHead->wiresize;
  packet->stream = pHead->stream;
  packet->received = NET_GetTime();
  memcpy(packet->data, pHead->data, size_t(pHead->size));
  FreeHeld(pHead);
  return true;
}
