// A connection's snapshots: when a packet may go, how one snapshot is built
// and sent, and how the client's acknowledgements of snapshots and
// baselines move the delta base along.
#include "baseclient.h"

#include "baseclient_local.h"
#include "baseserver.h"
#include "eventinfo.h"
#include "framesnapshot.h"

#include "client/clientframe.h"
#include "host/host_cvars.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "net/net.h"
#include "net/netmessages_clc.h"
#include "networktables/localnetworkbackdoor.h"
#include "networktables/networkstringtablecontainer.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <algorithm>

extern ConVar net_megasnapshot;
extern ConVar sv_multiplayer_maxtempentities;
extern ConVar sv_multiplayer_sounds;

namespace {

constexpr int kSinglePlayerMaxEvents = 255;
constexpr double kSignonResendInterval = 1.0; // seconds between sign-on packets while the client is quiet

} // namespace

void CBaseClient::UpdateSendState() {
  const double now = NET_GetTime();
  m_bReceivedPacket = false;
  if (!m_Server->IsMultiplayer() && !host_limitlocal.GetInt()) {
    // A local single-player client gets every frame.
    m_bReceivedPacket = true;
    m_fNextMessageTime = now;
  } else if (IsActive()) {
    // A late send is made up once, so snapshots keep their rate.
    const double interval = std::max(double(m_fSnapshotInterval), double(m_Server->GetTickInterval()));
    const double lateness = std::clamp(now - m_fNextMessageTime, 0.0, interval);
    m_fNextMessageTime = now + double(m_fSnapshotInterval) - lateness;
  } else if (m_NetChannel && m_NetChannel->HasPendingReliableData() &&
             m_NetChannel->GetTimeSinceLastReceived() < kSignonResendInterval) {
    m_fNextMessageTime = now;
  } else {
    m_fNextMessageTime = now + kSignonResendInterval;
  }
}

bool CBaseClient::ShouldSendMessages() {
  if (!IsConnected())
    return false;
  if (m_NetChannel && m_NetChannel->IsOverflowed()) {
    m_NetChannel->Reset();
    Disconnect("%s overflowed reliable buffer\n", m_Name);
    return false;
  }
  if ((!m_NetChannel || !m_NetChannel->IsLoopback()) && NET_GetTime() < m_fNextMessageTime) {
    if (IsActive())
      return false;
    // A reply to the client's packet may go out at once.
    if (!m_bReceivedPacket || !m_NetChannel || !m_NetChannel->HasPendingReliableData())
      return false;
  }
  if (m_NetChannel && !m_NetChannel->CanPacket()) {
    m_NetChannel->SetChoked();
    return false;
  }
  return true;
}

void CBaseClient::SendSnapshot(CClientFrame *pFrame) {
  CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
  if ((pSnapshot && pSnapshot == m_pLastSnapshot) || m_nForceWaitForTick > 0) {
    if (m_NetChannel)
      m_NetChannel->Transmit(false);
    return;
  }

  bf_write msg("CBaseClient::SendSnapshot", net_megasnapshot.GetInt() ? m_LargeSnapshotBuffer : m_SnapshotBuffer,
               net_megasnapshot.GetInt() ? int(sizeof(m_LargeSnapshotBuffer)) : int(sizeof(m_SnapshotBuffer)));
  if (IsNetspikeTracing()) {
    m_nNetspikeStartBit = msg.GetNumBitsWritten();
    m_nNetspikeLastBit = m_nNetspikeStartBit;
  }

  CClientFrame *pDeltaFrame = GetDeltaFrame(m_nDeltaTick);
  if (!pDeltaFrame) {
    char reason[128];
    Q_snprintf(reason, sizeof(reason), "%s can't find frame from tick %d", m_Name, m_nDeltaTick);
    OnRequestFullUpdate(reason);
  }

  NET_Tick tick(pFrame->m_nTickCount, host_frametime, host_frametime_stddeviation);
  tick.WriteToBuffer(msg);
  if (IsNetspikeTracing())
    TraceNetspikeBits(msg, "NET_Tick");

  // The local backdoor hands a single-player client the tables directly.
  if (m_Server->m_pStringTables && !g_pLocalNetworkBackdoor)
    m_Server->m_pStringTables->WriteUpdateMessage(this, GetMaxAckTickCount(), msg, SV_WriteUpdateStringTable);

  const int nEntityStart = msg.GetNumBitsWritten();
  m_Server->WriteDeltaEntities(this, pFrame, pDeltaFrame, msg);
  if (IsNetspikeTracing())
    TraceNetspikeValue(msg.GetNumBitsWritten() - nEntityStart, "Total Delta");

  const bool bMultiplayer = m_Server->IsMultiplayer();
  m_Server->WriteTempEntities(this, pSnapshot, m_pLastSnapshot, msg,
                              bMultiplayer ? sv_multiplayer_maxtempentities.GetInt() : kSinglePlayerMaxEvents);
  if (IsNetspikeTracing())
    TraceNetspikeBits(msg, "Temp Entities");

  WriteGameSounds(msg, bMultiplayer ? sv_multiplayer_sounds.GetInt() : kSinglePlayerMaxEvents);

  if (msg.IsOverflowed()) {
    if (!pDeltaFrame) {
      Disconnect("ERROR! Reliable snaphsot overflow.");
      return;
    }
    ConMsg("WARNING: msg overflowed for %s\n", m_Name);
    msg.Reset();
  }

  if (pSnapshot)
    pSnapshot->AddReference();
  if (m_pLastSnapshot)
    m_pLastSnapshot->ReleaseReference();
  m_pLastSnapshot = pSnapshot;

  if (IsNetspikeTracing()) {
    TraceNetspikeBits(msg, "Finished [delta %s]", pDeltaFrame ? "yes" : "no");
    FlushNetspike();
  }

  if (m_bFakePlayer && !m_NetChannel) {
    m_nDeltaTick = pFrame->m_nTickCount;
    m_nStringTableAckTick = pFrame->m_nTickCount;
    return;
  }

  bool bSent = false;
  if (!m_NetChannel) {
    bSent = false;
  } else if (!pDeltaFrame) {
    bSent = m_NetChannel->SendData(msg, true) && m_NetChannel->Transmit(false);
    m_nForceWaitForTick = pFrame->m_nTickCount;
  } else {
    bSent = m_NetChannel->SendDatagram(&msg) > 0;
  }
  if (!bSent)
    Disconnect("ERROR! Couldn't send snapshot.");
}

bool CBaseClient::UpdateAcknowledgedFramecount(int nTick) {
  if (m_bFakePlayer) {
    m_nDeltaTick = nTick;
    m_nStringTableAckTick = nTick;
    return true;
  }

  if (m_nForceWaitForTick < 1) {
    if (m_nDeltaTick == -1)
      return true; // a full update is already due
    if (nTick == -1) {
      OnRequestFullUpdate("client ack'd -1");
    } else if (nTick < m_nDeltaTick) {
      Disconnect("Client delta ticks out of order.\n");
      return false;
    }
  } else if (nTick == -1 && m_NetChannel && !m_NetChannel->HasPendingReliableData()) {
    DevMsg("Client forced immediate full update.\n");
    m_nDeltaTick = -1;
    m_nForceWaitForTick = -1;
    OnRequestFullUpdate("forced immediate full update");
    return true;
  } else if (nTick != -1) {
    if (nTick != m_nForceWaitForTick)
      return true; // still waiting for the full update's acknowledgement
    m_nForceWaitForTick = -1;
  }

  m_nDeltaTick = nTick;
  if (nTick >= 0)
    m_nStringTableAckTick = nTick;
  if (m_nBaselineUpdateTick >= 0 && m_nBaselineUpdateTick < nTick)
    m_nBaselineUpdateTick = -1; // the client will never acknowledge it
  return true;
}

void CBaseClient::OnRequestFullUpdate(const char *pReason) {
  if (m_pLastSnapshot) {
    m_pLastSnapshot->ReleaseReference();
    m_pLastSnapshot = nullptr;
  }
  FreeBaselines();
  m_pBaseline = framesnapshotmanager.NewEmptySnapshot(0, CLIENT_MAX_EDICTS);
  DevMsg("Sending full update to Client %s (%s)\n", m_Name, pReason);
}

bool CBaseClient::ProcessBaselineAck(CLC_BaselineAck *msg) {
  if (msg->m_nBaselineTick != m_nBaselineUpdateTick)
    return true;
  if (msg->m_nBaselineNr != m_nBaselineUsed) {
    DevMsg("CBaseClient::ProcessBaselineAck: wrong baseline nr received (%i)\n", msg->m_nBaselineTick);
    return true;
  }
  CClientFrame *pFrame = GetDeltaFrame(msg->m_nBaselineTick);
  if (!pFrame)
    return true;
  CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
  if (!pSnapshot || !m_pBaseline) {
    DevMsg("CBaseClient::ProcessBaselineAck: invalid frame snapshot (%i)\n", msg->m_nBaselineTick);
    return false;
  }

  for (int nEntity = 0; nEntity < CLIENT_MAX_EDICTS; ++nEntity) {
    if (!m_BaselinesSent.test(size_t(nEntity)))
      continue;
    const bool bInRange = nEntity < pSnapshot->m_nSlots && nEntity < m_pBaseline->m_nSlots;
    if (!bInRange || pSnapshot->m_pSlots[nEntity].m_hPacked == INVALID_PACKED_ENTITY_HANDLE) {
      DevMsg("CBaseClient::ProcessBaselineAck: invalid packet handle (%i)\n", nEntity);
      return false;
    }
    SnapshotSlot &baseline = m_pBaseline->m_pSlots[nEntity];
    const SnapshotSlot &acknowledged = pSnapshot->m_pSlots[nEntity];
    if (baseline.m_hPacked != INVALID_PACKED_ENTITY_HANDLE)
      framesnapshotmanager.UnholdPackedEntity(baseline.m_hPacked);
    framesnapshotmanager.HoldPackedEntity(acknowledged.m_hPacked);
    baseline = acknowledged;
  }

  m_pBaseline->m_iTick = msg->m_nBaselineTick;
  m_nBaselineUpdateTick = -1;
  m_nBaselineUsed = m_nBaselineUsed == 1 ? 0 : 1;
  return true;
}

// Queued events carry no recipient set yet: each is for every player.
bool CBaseClient::IgnoreTempEntity(CEventInfo *) { return false; }
