// Firing the queued temporary-entity events.
#include "client/cl_events.h"

#include "client/client.h"
#include "networktables/dt_delta.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "client_class.h"
#include "iclientnetworkable.h"

#include <algorithm>

namespace {

ConVar cl_showevents("cl_showevents", "0", FCVAR_CHEAT, "Print event firing info in the console");

// An event's data is read from a buffer of this size at most.
constexpr int kEventDataBytes = 192;

std::vector<CQueuedEvent> s_Events;

void ParseEventDelta(const CQueuedEvent &event, void *pBase, RecvTable *pTable) {
  unsigned char data[kEventDataBytes] = {};
  const size_t nBytes = std::min(event.m_Data.size(), sizeof(data));
  std::copy_n(event.m_Data.begin(), nBytes, data);
  bf_read in("CL_ParseEventDelta->fromBuf", data, int(sizeof(data)), std::min(event.m_nBits, kEventDataBytes * 8));
  RecvTable_DecodeZeros(pTable, pBase, -1);
  RecvTable_Decode(pTable, pBase, &in, -1);
}

// True when the event was fired or failed (either way it leaves the queue).
bool FireEvent(const CQueuedEvent &event, float now) {
  if (event.m_flFireDelay != 0.0f && event.m_flFireDelay > now)
    return false;
  ClientClass *pClass = event.m_pClientClass;
  auto *pNetworkable =
      pClass && pClass->m_pCreateEventFn ? static_cast<IClientNetworkable *>(pClass->m_pCreateEventFn()) : nullptr;
  if (!pNetworkable) {
    DevMsg("Failed to execute event for classId %i\n", event.m_nClassID - 1);
    return true;
  }
  pNetworkable->PreDataUpdate(DATA_UPDATE_CREATED);
  ParseEventDelta(event, pNetworkable->GetDataTableBasePtr(), pClass->m_pRecvTable);
  pNetworkable->PostDataUpdate(DATA_UPDATE_CREATED);
  if (cl_showevents.GetInt() == 2)
    DevMsg("%6.3ff %20s %03i bytes\n", now, pClass->GetName(), (event.m_nBits + 7) / 8);
  return true;
}

} // namespace

void CL_QueueEvent(CQueuedEvent event) { s_Events.push_back(std::move(event)); }

int CL_QueuedEventCount() { return int(s_Events.size()); }

const std::vector<CQueuedEvent> &CL_QueuedEvents() { return s_Events; }

void CL_FireQueuedEvents() {
  const CClientState &client = GetBaseLocalClient();
  if (client.m_nSignonState != SIGNONSTATE_FULL) {
    s_Events.clear();
    return;
  }
  const float now = client.GetTime();
  // Firing may queue further events; those wait for the next call.
  std::vector<CQueuedEvent> events;
  events.swap(s_Events);
  std::vector<CQueuedEvent> kept;
  for (CQueuedEvent &event : events) {
    if (event.m_nClassID != 0 && !FireEvent(event, now))
      kept.push_back(std::move(event));
  }
  for (CQueuedEvent &event : s_Events)
    kept.push_back(std::move(event));
  s_Events.swap(kept);
}
