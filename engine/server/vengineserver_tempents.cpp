// PlaybackTempEntity: a temporary entity the server library plays back for
// a filter of players. A reliable filter sends it to each player at once;
// otherwise it waits in the server's list (at most 255, the oldest goes)
// until entity packing moves it into the tick's snapshot.
//
// A reliable entry, in a temp-entities message of 0 entries:
//   1 bit delay follows; delay x 100 truncated, 16 bits unsigned;
//   1 bit always 1; class number + 1 in the server's class bits;
//   the encoded property bits.
#include "vengineserver_local.h"

#include "baseclient.h"
#include "eventinfo.h"
#include "server.h"
#include "sv_recipientfilter.h"

#include "basis1/bitbuf.h"
#include "host/host.h"
#include "irecipientfilter.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"

#include <cstring>

namespace {

constexpr int kMaxPendingTempEntities = 255;
constexpr int kTempEntityDataBytes = 192;

void SendReliableTempEntity(CBaseClient *pClient, float flDelay, int classNumber, const bf_write &props) {
  unsigned char data[kTempEntityDataBytes + 16];
  SVC_TempEntities msg;
  msg.m_nNumEntries = 0;
  msg.m_DataOut.StartWriting(data, sizeof(data));
  bf_write &out = msg.m_DataOut;
  if (flDelay != 0.0f) {
    out.WriteOneBit(1);
    out.WriteUBitLong(static_cast<unsigned int>(flDelay * 100.0f) & 0xFFFF, 16);
  } else {
    out.WriteOneBit(0);
  }
  out.WriteOneBit(1);
  out.WriteUBitLong(static_cast<unsigned int>(classNumber), sv.GetClassBits());
  out.WriteBits(props.GetBasePointer(), props.GetNumBitsWritten());
  pClient->SendNetMsg(msg, true);
}

} // namespace

void CVEngineServer::PlaybackTempEntity(IRecipientFilter &filter, float flDelay, const void *pSender,
                                        const SendTable *pTable, int classID) {
  CUtlVector<CEventInfo *> &pending = sv.m_PendingTempEntities;
  if (pending.Count() >= kMaxPendingTempEntities) {
    DeleteEventInfo(pending[0]);
    pending.Remove(0);
  }

  alignas(4) unsigned char data[kTempEntityDataBytes];
  bf_write props("PlaybackTempEntity", data, sizeof(data));
  if (!SendTable_Encode(pTable, pSender, &props, classID + 1, nullptr, false)) {
    Host_Error("PlaybackTempEntity: SendTable_Encode returned false (ent %d), overflow? %i\n", classID + 1,
               props.IsOverflowed() ? 1 : 0);
    return;
  }

  if (filter.IsReliable()) {
    for (int i = 0; i < filter.GetRecipientCount(); ++i) {
      const CBaseClient *pTarget = VEngineServer_ClientOfIndex(filter.GetRecipientIndex(i));
      CBaseClient *pClient = const_cast<CBaseClient *>(pTarget);
      if (pClient && pClient->IsActive() && (!pClient->IsFakeClient() || pClient->IsGVTV()))
        SendReliableTempEntity(pClient, flDelay, classID + 1, props);
    }
    return;
  }

  auto *pEvent = new CEventInfo;
  pEvent->classID = classID + 1;
  pEvent->fire_delay = flDelay;
  pEvent->pSendTable = pTable;
  pEvent->bits = props.GetNumBitsWritten();
  const int bytes = (pEvent->bits + 7) / 8;
  auto *pCopy = new uint8[bytes > 0 ? bytes : 1];
  memcpy(pCopy, data, bytes);
  pEvent->pData = pCopy;
  pEvent->filter.AddRecipientsFrom(filter);
  if (filter.IsInitMessage())
    pEvent->filter.MakeInitMessage();
  pending.AddToTail(pEvent);
}
