// One queued temporary entity: an effect the server library played back for
// a set of players, kept until the snapshots that carry it are sent.
#pragma once

#include "basis0/platform.h"
#include "sv_recipientfilter.h"

class SendTable;

class CEventInfo {
public:
  int classID = 0;         // the server class number plus one
  float fire_delay = 0.0f; // seconds after the snapshot's tick
  const SendTable *pSendTable = nullptr;
  int bits = 0;                 // encoded properties
  const uint8 *pData = nullptr; // the encoded properties, (bits + 7) / 8 bytes
  CEngineRecipientFilter filter; // the players it goes to
};

// Frees a queued record made by PlaybackTempEntity and its property copy
// (allocated with new[]).
inline void DeleteEventInfo(CEventInfo *pEvent) {
  if (pEvent)
    delete[] pEvent->pData;
  delete pEvent;
}
