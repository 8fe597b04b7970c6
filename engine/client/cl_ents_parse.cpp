// Packet entities: the message as a whole (frames, baselines, frame stages,
// statistics) and the walk over the old frame and the message's headers.
#include "cl_ents_parse.h"
#include "client/demo.h"

#include "cl_dll.h"
#include "cl_entityreport.h"
#include "cl_pred.h"
#include "client.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "color.h"
#include "host/host.h"
#include "icliententitylist.h"
#include "iprediction.h"
#include "net/net.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_svc.h"
#include "networktables/localnetworkbackdoor.h"
#include "debugoverlay/debugoverlay.h"
#include "ui/enginemgui.h"

#include <algorithm>
#include <cstdint>
#include <memory>

ConVar cl_flushentitypacket("cl_flushentitypacket", "0", FCVAR_CHEAT,
                            "For debugging. Force the engine to flush an entity packet.");

namespace {

// Frames kept before the window counts as too big (they are kept anyway).
constexpr int MAX_CLIENT_FRAMES = 128;

// Frees the frame being built unless it joined the list, also when a host
// error unwinds past the update.
class CPendingFrame {
public:
  CPendingFrame(CClientFrameManager &frames, CClientFrame *pFrame) : m_Frames(frames), m_pFrame(pFrame) {}
  ~CPendingFrame() {
    if (m_pFrame)
      m_Frames.FreeUnlistedFrame(m_pFrame);
  }
  CPendingFrame(const CPendingFrame &) = delete;
  CPendingFrame &operator=(const CPendingFrame &) = delete;

  CClientFrame *Get() const { return m_pFrame; }
  // Hands the frame to whoever frees or lists it now.
  CClientFrame *Release() { return std::exchange(m_pFrame, nullptr); }

private:
  CClientFrameManager &m_Frames;
  CClientFrame *m_pFrame;
};

// Slot 0 is active while its entities are parsed.
class CActiveSlotZero {
public:
  CActiveSlotZero() : m_nPrevious(GetActiveSplitScreenSlot()) { SetActiveSplitScreenSlot(0); }
  ~CActiveSlotZero() { SetActiveSplitScreenSlot(m_nPrevious); }
  CActiveSlotZero(const CActiveSlotZero &) = delete;
  CActiveSlotZero &operator=(const CActiveSlotZero &) = delete;

private:
  int m_nPrevious;
};

void ReleaseAllEntities() {
  const int nHighest = std::min(entitylist->GetHighestEntityIndex(), MAX_EDICTS - 1);
  for (int i = 0; i <= nHighest; ++i) {
    IClientNetworkable *pNet = entitylist->GetClientNetworkable(i);
    if (!pNet)
      continue;
    CL_RecordDeleteEntity(i, pNet->GetClientClass());
    pNet->SetDestroyedOnRecreateEntities();
    pNet->Release();
  }
}


void ReadEnterPVS(CClientState &cl, CEntityReadInfo &u) {
  const int iClass = int(u.m_pData->ReadUBitLong(cl.m_nServerClassBits));
  const int iSerialNum = int(u.m_pData->ReadUBitLong(NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS));
  if (u.m_pData->IsOverflowed()) {
    u.m_nStep = CEntityReadInfo::Failed;
    return;
  }
  CL_CopyNewEntity(u, iClass, iSerialNum);
  if (u.m_nStep == CEntityReadInfo::Failed)
    return;
  if (u.m_nOldEntityIndex == u.m_nNewEntity)
    u.NextOldEntity();
  cl.DeliverPendingEntityMessages(u.m_nNewEntity);
}

void ReadLeavePVS(CClientState &cl, CEntityReadInfo &u) {
  if (!u.m_bIsDelta) {
    ConMsg("WARNING: LeavePVS on full update");
    u.m_nStep = CEntityReadInfo::Failed;
    return;
  }
  cl.DeliverPendingEntityMessages(u.m_nOldEntityIndex);
  if (u.m_nHeaderFlags & CEntityReadInfo::FHDR_DELETE)
    CL_DeleteClientEntity(u.m_nOldEntityIndex, "ReadLeavePVS", false);
  u.NextOldEntity();
}

void ReadDeltaEnt(CEntityReadInfo &u) {
  u.m_nOldEntityIndex = u.m_nNewEntity;
  CL_CopyExistingEntity(u);
  if (u.m_nStep != CEntityReadInfo::Failed)
    u.NextOldEntity();
}

void ReadPreserveEnt(CEntityReadInfo &u) {
  if (!u.m_bIsDelta) {
    u.m_nStep = CEntityReadInfo::Failed;
    return;
  }
  if (u.m_nNewEntity >= MAX_EDICTS) {
    u.HostError("CL_ReadPreserveEnt: u.m_nNewEntity == MAX_EDICTS");
    return;
  }
  const int nOld = u.m_nOldEntityIndex;
  u.m_pNewFrame->m_nLastEntity = nOld;
  u.m_pNewFrame->m_TransmitBits.Set(nOld);
  if (cl_entityreport.GetBool())
    CL_RecordEntityBits(nOld, 0);
  if (!CL_PreserveExistingEntity(nOld)) {
    u.m_nStep = CEntityReadInfo::Failed;
    u.m_bHostError = true;
    return;
  }
  u.NextOldEntity();
}

} // namespace

void CL_DetermineStep(CEntityReadInfo &u) {
  if (u.m_bHaveHeader && u.m_nOldEntityIndex >= u.m_nNewEntity) {
    if (u.m_nHeaderFlags & CEntityReadInfo::FHDR_ENTERPVS)
      u.m_nStep = CEntityReadInfo::EnterPVS;
    else if (u.m_nHeaderFlags & CEntityReadInfo::FHDR_LEAVEPVS)
      u.m_nStep = CEntityReadInfo::LeavePVS;
    else
      u.m_nStep = CEntityReadInfo::DeltaEnt;
  } else if (!u.m_pOldFrame || u.m_nOldEntityIndex > u.m_pOldFrame->m_nLastEntity) {
    u.m_nStep = CEntityReadInfo::Finished;
  } else {
    u.m_nStep = CEntityReadInfo::PreserveEnt;
  }
}

void CEntityReadInfo::NextOldEntity() {
  if (!m_pOldFrame) {
    m_nOldEntityIndex = ENTITY_SENTINEL;
    return;
  }
  const int nNext = m_nOldEntityIndex >= MAX_EDICTS - 1
                        ? -1
                        : m_pOldFrame->m_TransmitBits.FindNextSetBit(m_nOldEntityIndex + 1);
  m_nOldEntityIndex = nNext < 0 ? ENTITY_SENTINEL : nNext;
}

void CL_ReadEntityHeader(CEntityReadInfo &u) {
  // Far above every valid index, so that a run of huge gaps stays out of
  // range instead of wrapping.
  constexpr int64_t INDEX_CEILING = int64_t(1) << 20;
  const int64_t nIndex = int64_t(u.m_nPrevHeaderIndex) + 1 + u.m_pData->ReadUBitVar();
  u.m_nNewEntity = int(std::min(nIndex, INDEX_CEILING));
  u.m_nPrevHeaderIndex = u.m_nNewEntity;
  u.m_nHeaderFlags = 0;
  if (u.m_pData->ReadOneBit()) {
    u.m_nHeaderFlags |= CEntityReadInfo::FHDR_LEAVEPVS;
    if (u.m_pData->ReadOneBit())
      u.m_nHeaderFlags |= CEntityReadInfo::FHDR_DELETE;
  } else if (u.m_pData->ReadOneBit()) {
    u.m_nHeaderFlags |= CEntityReadInfo::FHDR_ENTERPVS;
  }
}

void CClientState::ParsePacketEntities(CEntityReadInfo &u) {
  CL_WalkEntityUpdate(u, [this](CEntityReadInfo &step) {
    switch (step.m_nStep) {
    case CEntityReadInfo::EnterPVS:
      ReadEnterPVS(*this, step);
      break;
    case CEntityReadInfo::LeavePVS:
      ReadLeavePVS(*this, step);
      break;
    case CEntityReadInfo::DeltaEnt:
      ReadDeltaEnt(step);
      break;
    default:
      ReadPreserveEnt(step);
      break;
    }
  });

  if (u.m_nStep == CEntityReadInfo::Finished && u.m_bIsDelta)
    ReadDeletions(u);
  if (u.m_pData->IsOverflowed()) {
    u.HostError("CL_ParsePacketEntities:  buffer read overflow\n");
    return;
  }
  if (!u.m_bIsDelta)
    m_flNextCmdTime = 0.0;
}

void CClientState::ReadDeletions(CEntityReadInfo &u) {
  while (u.m_pData->ReadOneBit()) {
    const int nEntity = int(u.m_pData->ReadUBitLong(MAX_EDICT_BITS));
    if (u.m_pData->IsOverflowed())
      return;
    DropPendingEntityMessages(nEntity);
    CL_DeleteClientEntity(nEntity, "ReadDeletions", false);
  }
}

void CL_PrepareEntityUpdate(SVC_PacketEntities *) {
  CClientState &cl = GetBaseLocalClient();
  if (NET_IsMultiplayer() || cl.m_nLastSentCommand == cl.m_nServerAckedCommand)
    CL_UpdatePrediction();
  if (g_pClientSidePrediction) {
    g_pClientSidePrediction->PreEntityPacketReceived(cl.m_nServerAckedCommand - cl.m_nPredictedAck,
                                                     cl.m_nCurrentSequence,
                                                     cl.m_nServerTick - cl.m_nPredictedAckTick);
  }
  CDebugOverlay::PurgeServerOverlays();
}

bool CL_ProcessPacketEntities(SVC_PacketEntities *pMessage) {
  CClientState &cl = GetBaseLocalClient();
  if (!entitylist) {
    Host_Error("CL_ProcessPacketEntities: no client entity list.\n");
    return false;
  }
  CPendingFrame newFrame(cl, cl.AllocateFrame());
  if (!newFrame.Get())
    Error("CL_ProcessPacketEntities: out of frames.");
  newFrame.Get()->m_nTickCount = cl.m_nServerTick;

  if (cl_flushentitypacket.GetInt()) {
    CL_FlushEntityPacket(newFrame.Release(), "Forced by cvar\n");
    cl_flushentitypacket.SetValue(cl_flushentitypacket.GetInt() - 1);
    return false;
  }

  CClientFrame *pOldFrame = nullptr;
  if (pMessage->m_bIsDelta) {
    if (cl.m_nServerTick == pMessage->m_nDeltaFrom) {
      Host_Error("Update self-referencing, connection dropped.\n");
      return false;
    }
    pOldFrame = cl.GetClientFrame(pMessage->m_nDeltaFrom, true);
    if (!pOldFrame) {
      CL_FlushEntityPacket(newFrame.Release(), "Update delta not found.\n");
      return false;
    }
  } else {
    ConColorMsg(Color(255, 100, 255, 255), "Receiving uncompressed update from server\n");
    ReleaseAllEntities();
  }

  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_START);

  if (pMessage->m_bUpdateBaseline) {
    const int nFrom = pMessage->m_nBaseline;
    cl.CopyBaselineSet(nFrom, 1 - nFrom);
    if (cl.m_NetChannel) {
      CLC_BaselineAck ack(cl.m_nServerTick, nFrom);
      cl.m_NetChannel->SendNetMsg(ack, true);
    }
  }

  auto pInfo = std::make_unique<CEntityReadInfo>();
  CEntityReadInfo &u = *pInfo;
  u.m_pData = &pMessage->m_DataIn;
  u.m_pOldFrame = pOldFrame;
  u.m_pNewFrame = newFrame.Get();
  u.m_bIsDelta = pMessage->m_bIsDelta;
  u.m_nHeadersLeft = pMessage->m_nUpdatedEntries;
  u.m_nBaselineIndex = pMessage->m_nBaseline;
  u.m_bStoreBaselines = pMessage->m_bUpdateBaseline;
  u.m_nStep = CEntityReadInfo::PreserveEnt;
  {
    CActiveSlotZero slot;
    cl.ParsePacketEntities(u);
  }
  // A host error that did not unwind (no frame to recover to) still drops
  // the message; a leave-view header in a full update only cuts it short.
  if (u.m_bHostError)
    return false;

  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_POSTDATAUPDATE_START);
  CL_CallPostDataUpdates(u);
  if (u.m_bHostError)
    return false;
  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_POSTDATAUPDATE_END);

  CL_UpdateTransmitStates(*newFrame.Get());

  if (cl.m_NetChannel) {
    cl.m_NetChannel->UpdateMessageStats(NET_GROUP_LOCALPLAYER, u.m_nLocalPlayerBitCount);
    cl.m_NetChannel->UpdateMessageStats(NET_GROUP_OTHERPLAYERS, u.m_nOtherPlayersBitCount);
    cl.m_NetChannel->UpdateMessageStats(NET_GROUP_ENTITIES,
                                        -(u.m_nLocalPlayerBitCount + u.m_nOtherPlayersBitCount));
  }

  cl.DeleteClientFrames(pMessage->m_nDeltaFrom);
  // Frames stay in tick order even when the server's tick went backwards:
  // whatever is not older than the new frame is stale now.
  cl.DeleteClientFramesFrom(cl.m_nServerTick);
  if (cl.AddClientFrame(newFrame.Release()) > MAX_CLIENT_FRAMES)
    DevMsg("CL_ProcessPacketEntities: frame window too big (>%i)\n", MAX_CLIENT_FRAMES);

  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_END);
  return true;
}

bool CClientState::ProcessPacketEntities(SVC_PacketEntities *msg) {
  CL_PrepareEntityUpdate(msg);
  if (!msg->m_bIsDelta) {
    if (g_pClientSidePrediction)
      g_pClientSidePrediction->OnReceivedUncompressedPacket();
    // A full update starts a demo that waits for one.
    demorecorder->SetSignonState(SIGNONSTATE_FULL);
  } else if (m_nDeltaTick == -1) {
    // No full update arrived since the last request for one: nothing to
    // apply the delta to.
    return true;
  }
  if (g_pLocalNetworkBackdoor) {
    // The local server wrote the entities into the client library itself;
    // the message only carries the sign-on and the tick.
    if (m_nSignonState == SIGNONSTATE_SPAWN)
      SetSignonState(SIGNONSTATE_FULL, m_nServerCount, nullptr);
    m_nDeltaTick = m_nServerTick;
    return true;
  }
  if (!CL_ProcessPacketEntities(msg))
    return false;
  return CBaseClientState::ProcessPacketEntities(msg);
}
