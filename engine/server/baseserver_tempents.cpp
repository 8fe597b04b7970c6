// The temporary entities a client has not received yet, as one
// temp-entities message.
//
// Per event, in ascending class order (equal classes in arrival order):
//   fire delay: 1 and delay x 100 as a signed byte, or 0 for none;
//   same class as the previous event (multiplayer only): 0, then the
//     properties as a delta against that event;
//   otherwise: 1, the class in GetClassBits() bits, then the properties as
//     a delta against nothing (multiplayer) or the raw encoded bits
//     (single player).
#include "baseserver.h"

#include "eventinfo.h"
#include "framesnapshot.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "sv_cvars.h"

#include "basis1/utlvector.h"
#include "dt_send.h"

#include <algorithm>

namespace {

constexpr int kTempEntityBufferSize = 96000;
constexpr int kMaxTempEntities = 255;

const char *EventName(const CEventInfo *pEvent) {
  return pEvent->pSendTable ? pEvent->pSendTable->GetName() : "?";
}

} // namespace

void CBaseServer::WriteTempEntities(CBaseClient *client, CFrameSnapshot *current, CFrameSnapshot *last,
                                    bf_write &buf, int nMaxEnts) {
  static unsigned char s_Data[kTempEntityBufferSize]; // main thread only
  SVC_TempEntities msg;
  msg.m_DataOut.StartWriting(s_Data, sizeof(s_Data));
  bf_write &out = msg.m_DataOut;
  const bool bDebug = sv_debugtempentities.GetBool();

  CUtlVector<CFrameSnapshot *> snapshots;
  framesnapshotmanager.BuildSnapshotList(current, last, snapshots);
  nMaxEnts = std::min(nMaxEnts, kMaxTempEntities);

  // A stable order by class: equal classes keep the order they arrived in.
  CUtlVector<CEventInfo *> events;
  for (CFrameSnapshot *pSnapshot : snapshots) {
    for (int i = 0; i < pSnapshot->m_nTickEvents && events.Count() < nMaxEnts; ++i) {
      CEventInfo *pEvent = &pSnapshot->m_pTickEvents[i];
      if (!client->IgnoreTempEntity(pEvent))
        events.AddToTail(pEvent);
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const CEventInfo *a, const CEventInfo *b) { return a->classID < b->classID; });

  if (events.Count() > 0) {
    const bool bMultiplayer = IsMultiplayer();
    const CEventInfo *pPrevious = nullptr;
    for (CEventInfo *pEvent : events) {
      const int nStart = out.GetNumBitsWritten();
      if (pEvent->fire_delay == 0.0f) {
        out.WriteOneBit(0);
      } else {
        // Hundredths in a signed byte: a delay beyond 1.27 s is held at the
        // byte's limits instead of wrapping round.
        const float flHundredths = std::clamp(pEvent->fire_delay * 100.0f, -128.0f, 127.0f);
        out.WriteOneBit(1);
        out.WriteSBitLong(int(flHundredths), 8);
      }
      if (pPrevious && pPrevious->classID == pEvent->classID) {
        out.WriteOneBit(0);
        SendTable_WriteDelta(pEvent->pSendTable, pPrevious->pData, pPrevious->bits, pEvent->pData,
                             pEvent->bits, -1, &out);
        if (bDebug)
          Msg("TE %s delta bits: %i\n", EventName(pEvent), out.GetNumBitsWritten() - nStart);
      } else {
        out.WriteOneBit(1);
        if (GetClassBits() > 0)
          out.WriteUBitLong(unsigned(pEvent->classID), GetClassBits());
        if (bMultiplayer)
          SendTable_WriteDelta(pEvent->pSendTable, nullptr, 0, pEvent->pData, pEvent->bits, -1, &out);
        else
          out.WriteBits(pEvent->pData, pEvent->bits);
        if (bDebug)
          Msg("TE %s full bits: %i\n", EventName(pEvent), out.GetNumBitsWritten() - nStart);
      }
      // A single-player server writes every event in full.
      if (bMultiplayer)
        pPrevious = pEvent;
    }
    msg.m_nNumEntries = events.Count();
    msg.WriteToBuffer(buf);
  }

  for (CFrameSnapshot *pSnapshot : snapshots)
    pSnapshot->ReleaseReference();
}
