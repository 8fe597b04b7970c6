// Packet entities: one SVC_PacketEntities message turned into changes of the
// client library's entities. A message is a full update or a delta against a
// frame received earlier; the parser walks the old frame's entities and the
// message's headers in index order, creating, updating, keeping or deleting
// client entities, decoding their fields through the receive tables, keeping
// the entity baselines, and records the new frame. It always works on split-
// screen slot 0's client state, which owns the connection.
//
// Entity data (LSB-first bits):
//   per changed entity, in ascending index order, a header: the index as
//     previous index + 1 + a ReadUBitVar value (previous starts at -1), then
//     bit leave-view; when 1, bit delete; when 0, bit enter-view;
//   enter-view: class index (the client state's class bits), serial number
//     (10 bits), the fields as a delta against the baseline;
//   neither flag: the fields as a delta against the current state;
//   leave-view: nothing more;
//   a delta message then lists deletions: bit 1 and an 11-bit index each,
//     ended by bit 0.
//
// Order of notifications one entity sees in an update: PreDataUpdate while
// parsing (new entities right after creation), its queued entity messages,
// PostDataUpdate after frame stage 2 in the same order, then
// NotifyShouldTransmit after stage 3 (ascending index). Kept entities get
// only OnDataUnchangedInPVS, while parsing.
//
// Bad data from the server is a host error (the connection ends) and the
// message is dropped; nothing here trusts an index, count or class from the
// wire. Main thread only.
#pragma once

#include "basehandle.h"
#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "iclientnetworkable.h"

class bf_read;
class CClientFrame;
class SVC_PacketEntities;

// Serial numbers of networked entities travel in 10 bits.
constexpr int NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS = 10;

// The packet-entities parse state, one per message.
class CEntityReadInfo {
public:
  enum UpdateStep {
    EnterPVS = 0,
    LeavePVS = 1,
    DeltaEnt = 2,
    PreserveEnt = 3,
    Finished = 4,
    Failed = 5,
  };
  // Header flags.
  enum { FHDR_LEAVEPVS = 1, FHDR_DELETE = 2, FHDR_ENTERPVS = 4 };
  // The old index once the old frame has no entity left.
  static constexpr int ENTITY_SENTINEL = 9999;

  struct PostDataUpdateCall {
    int m_iEnt;
    DataUpdateType_t m_UpdateType;
  };

  CEntityReadInfo() = default;
  virtual ~CEntityReadInfo() = default;
  CEntityReadInfo(const CEntityReadInfo &) = delete;
  CEntityReadInfo &operator=(const CEntityReadInfo &) = delete;

  // The next entity of the old frame after m_nOldEntityIndex, or the
  // sentinel.
  void NextOldEntity();
  // Raises a host error for bad data and marks the parse failed; the
  // message is dropped.
  void HostError(const char *pFormat, ...) FMTFUNC(2, 3);

  bool m_bIsDelta = false;
  CClientFrame *m_pOldFrame = nullptr; // the delta's frame; null for a full update
  CClientFrame *m_pNewFrame = nullptr; // the frame being built
  int m_nStep = PreserveEnt;
  int m_nOldEntityIndex = -1;
  int m_nNewEntity = -1;
  int m_nPrevHeaderIndex = -1;
  int m_nHeadersLeft = 0;
  bf_read *m_pData = nullptr;
  int m_nHeaderFlags = 0;
  bool m_bHaveHeader = false;
  int m_nBaselineIndex = 0;
  bool m_bStoreBaselines = false;
  int m_nLocalPlayerBitCount = 0;
  int m_nOtherPlayersBitCount = 0;
  PostDataUpdateCall m_PostDataUpdateCalls[MAX_EDICTS];
  int m_nPostDataUpdateCallCount = 0;
  // A host error was raised; when it does not unwind (no frame to recover
  // to), the update stops here.
  bool m_bHostError = false;
};

// Before a message is applied: runs prediction when due and tells it how
// many commands the server acknowledged since the last update.
void CL_PrepareEntityUpdate(SVC_PacketEntities *pMessage);
// Applies one message; false when it was dropped (forced flush, missing
// delta frame, self-referencing delta, bad data).
bool CL_ProcessPacketEntities(SVC_PacketEntities *pMessage);

// The parse steps (cl_ents_parse.cpp, cl_ents_copy.cpp).
void CL_ReadEntityHeader(CEntityReadInfo &u);
// Decides what the current header (or the lack of one) does: the step.
void CL_DetermineStep(CEntityReadInfo &u);
// The walk over the old frame's entities and the message's headers in
// index order: each enter, leave, delta or preserve step goes to doStep,
// until the update is finished or a step failed. A reader that ran out
// ends it too.
template <class DoStep> void CL_WalkEntityUpdate(CEntityReadInfo &u, DoStep &&doStep) {
  u.NextOldEntity();
  while (u.m_nStep < CEntityReadInfo::Finished) {
    --u.m_nHeadersLeft;
    u.m_bHaveHeader = u.m_nHeadersLeft >= 0;
    if (u.m_bHaveHeader) {
      CL_ReadEntityHeader(u);
      if (u.m_pData->IsOverflowed())
        break;
    }
    u.m_nStep = CEntityReadInfo::PreserveEnt;
    while (u.m_nStep == CEntityReadInfo::PreserveEnt) {
      CL_DetermineStep(u);
      if (u.m_nStep < CEntityReadInfo::Finished)
        doStep(u);
    }
  }
}
void CL_CopyNewEntity(CEntityReadInfo &u, int iClass, int iSerialNum);
void CL_CopyExistingEntity(CEntityReadInfo &u);
// False after a host error (the entity is missing).
bool CL_PreserveExistingEntity(int nOldEntity);
void CL_DeleteClientEntity(int nEntity, const char *pReason, bool bOnRecreatingAllEntities);
void CL_AddPostDataUpdateCall(CEntityReadInfo &u, int iEnt, DataUpdateType_t updateType);
void CL_CallPostDataUpdates(CEntityReadInfo &u);
void CL_UpdateTransmitStates(const CClientFrame &frame);
// Prints the reason, shows it on the notify line and frees the frame.
void CL_FlushEntityPacket(CClientFrame *pFrame, const char *pFormat, ...) FMTFUNC(2, 3);

// The client library's networkable at an index; null for none and for an
// index outside 0..MAX_EDICTS-1.
IClientNetworkable *CL_GetNetworkable(int nEntity);
