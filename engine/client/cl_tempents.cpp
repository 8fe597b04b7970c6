// The temporary-entity message: each event's class and field delta are
// merged into a record of their own and queued until their fire time.
// The stream comes from a server: every class number is checked against the
// class list, and a damaged delta ends the connection (host error), never
// the process.
#include "client/cl_events.h"
#include "client/client.h"

#include "host/host_systems.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "client_class.h"

#include <cstring>

namespace {

// Flags of a queued event.
constexpr int EVENT_RELIABLE = 2;
// Each event's merged fields fit this buffer.
constexpr int kEventStateBytes = 192;

// The client class of a class number read from the stream (server class
// index + 1); null after printing why when there is none.
ClientClass *ClassOfNumber(const CClientState &cl, int nNumber) {
  const int nIndex = nNumber - 1;
  const CServerClassInfoList &list = cl.m_ServerClassInfo;
  if (!list.m_pServerClasses || nIndex < 0 || nIndex >= list.m_nServerClasses) {
    ConMsg("CL_QueueEvent: missing server class info for %i.\n", nIndex);
    return nullptr;
  }
  const char *pName = list.m_pServerClasses[nIndex].m_ClassName;
  ClientClass *pClass = CBaseClientState::ClientClassByNetworkName(pName ? pName : "");
  if (!pClass || !pClass->m_pRecvTable) {
    ConMsg("CL_QueueEvent: missing client receive table for %s.\n", pName ? pName : "");
    return nullptr;
  }
  return pClass;
}

} // namespace

bool CClientState::ProcessTempEntities(SVC_TempEntities *msg) {
  CHostSystems &systems = HostSystems();
  const bool bPlayback = systems.DemoIsPlayingBack();
  float flBaseTime = GetTime();
  if (m_nMaxClients > 1 || bPlayback)
    flBaseTime += ComputeInterpolationAmount();

  // No count: one event, which must not be lost.
  const bool bReliable = msg->m_nNumEntries == 0;
  const int nEvents = bReliable ? 1 : msg->m_nNumEntries;
  if (!bReliable && systems.DemoIsFastForwarding())
    return true;

  bf_read &in = msg->m_DataIn;
  ClientClass *pClass = nullptr;
  int nClassNumber = 0;
  unsigned char previous[kEventStateBytes] = {};
  int nPreviousBits = 0;
  for (int i = 0; i < nEvents; ++i) {
    float flDelay = 0.0f;
    if (in.ReadOneBit())
      flDelay = float(in.ReadUBitLong(8)) * 0.01f;
    const bool bNewClass = in.ReadOneBit();
    if (bNewClass) {
      nClassNumber = m_nServerClassBits > 0 ? int(in.ReadUBitLong(m_nServerClassBits)) : 0;
      pClass = ClassOfNumber(*this, nClassNumber);
      if (!pClass)
        return false;
      nPreviousBits = 0;
    } else if (!pClass) {
      // Nothing to repeat: the first event must name its class.
      ConMsg("CL_QueueEvent: missing server class info for %i.\n", -1);
      return false;
    }
    if (in.IsOverflowed())
      return false;

    unsigned char merged[kEventStateBytes] = {};
    bf_write out("CL_QueueEvent->toBuf", merged, sizeof(merged));
    bf_read from("CL_QueueEvent->fromBuf", previous, sizeof(previous), nPreviousBits);
    if (RecvTable_MergeDeltas(pClass->m_pRecvTable, bNewClass ? nullptr : &from, &in, &out, -1, nullptr) < 0)
      return false;

    CQueuedEvent event;
    event.m_nClassID = nClassNumber;
    event.m_flFireDelay = flBaseTime + flDelay;
    event.m_nFlags = bReliable ? EVENT_RELIABLE : 0;
    event.m_pClientClass = pClass;
    event.m_nBits = out.GetNumBitsWritten();
    event.m_Data.assign(merged, merged + out.GetNumBytesWritten());
    CL_QueueEvent(std::move(event));

    memcpy(previous, merged, sizeof(previous));
    nPreviousBits = out.GetNumBitsWritten();
  }
  return !in.IsOverflowed();
}
