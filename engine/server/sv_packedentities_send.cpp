// The game server's per-tick send: which clients get a snapshot, their
// transmit checks, packing (or the local backdoor), and the sends.
#include "server/sv_packedentities.h"

#include "client/client.h"
#include "host/sys.h"
#include "net/net.h"
#include "networktables/localnetworkbackdoor.h"
#include "server/eventinfo.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_client.h"
#include "server/sv_cvars.h"

#include "basis0/dbg.h"
#include "checktransmitinfo.h"
#include "edict.h"
#include "inetchannel.h"
#include "iservergamedll.h"

#include <cstring>

namespace {

// The transmit-check records of the player slots: this tick's and the
// previous tick's.
CCheckTransmitInfo g_PackInfo[ABSOLUTE_PLAYER_LIMIT];
CCheckTransmitInfo g_PrevPackInfo[ABSOLUTE_PLAYER_LIMIT];

// The server's pending temporary entities become the snapshot's.
void MoveTempEntities(CFrameSnapshot *pSnapshot) {
  CUtlVector<CEventInfo *> &pending = sv.m_PendingTempEntities;
  if (pending.Count() == 0)
    return;
  pSnapshot->m_pTickEvents = new CEventInfo[size_t(pending.Count())];
  pSnapshot->m_nTickEvents = pending.Count();
  for (int i = 0; i < pending.Count(); ++i) {
    pSnapshot->m_pTickEvents[i] = *pending[i]; // the data goes with it
    delete pending[i];
  }
  pending.RemoveAll();
}

void SetupTransmitCheck(CGameClient *pClient, CFrameSnapshot *pSnapshot, CCheckTransmitInfo &info) {
  pClient->SetupPackInfo(pSnapshot);
  info.m_pClientEnt = pClient->GetEdict();
  info.m_pTransmitEdict = pClient->m_pCurrentFrame ? &pClient->m_pCurrentFrame->m_TransmitBits : nullptr;
  info.m_pTransmitAlways = pClient->m_pCurrentFrame ? pClient->m_pCurrentFrame->m_pRelayAlwaysBits : nullptr;
  info.m_nPVSSize = int(sizeof(info.m_PVS));
  memset(info.m_PVS, 0, sizeof(info.m_PVS));
  if (serverGameClients && info.m_pClientEnt)
    serverGameClients->ClientSetupVisibility(pClient->m_pViewEntity, info.m_pClientEnt, info.m_PVS,
                                             info.m_nPVSSize);
}

} // namespace

const CCheckTransmitInfo *SV_GetPrevPackInfo(int nPlayerSlot) {
  if (nPlayerSlot < 0 || nPlayerSlot >= ABSOLUTE_PLAYER_LIMIT)
    return nullptr;
  return &g_PrevPackInfo[nPlayerSlot];
}

void SV_ComputeClientPacks(int nClients, CGameClient **ppClients, CFrameSnapshot *pSnapshot) {
  const CEntityTransmitBits *transmit[ABSOLUTE_PLAYER_LIMIT];
  int nTransmit = 0;
  for (int i = 0; i < nClients; ++i) {
    CGameClient *pClient = ppClients[i];
    const int nSlot = pClient->GetPlayerSlot();
    if (nSlot < 0 || nSlot >= ABSOLUTE_PLAYER_LIMIT)
      continue;
    CCheckTransmitInfo &info = g_PackInfo[nSlot];
    SetupTransmitCheck(pClient, pSnapshot, info);
    if (!info.m_pTransmitEdict)
      continue;
    info.m_pTransmitEdict->ClearAll();
    if (serverGameEnts) {
      if (pClient->m_nDeltaTick < 0 && info.m_pClientEnt)
        serverGameEnts->PrepareForFullUpdate(info.m_pClientEnt);
      serverGameEnts->CheckTransmit(&info, pSnapshot->m_pOccupied, pSnapshot->m_nOccupied);
    }
    g_PrevPackInfo[nSlot] = info;
    transmit[nTransmit++] = info.m_pTransmitEdict;
  }

  if (!g_pLocalNetworkBackdoor) {
    SV_PackTransmittedEntities(nTransmit, transmit, pSnapshot);
  } else if (GetBaseLocalClient().IsConnected() && nTransmit > 0) {
    SV_SendEntitiesToLocalBackdoor(ppClients[0], *transmit[0], pSnapshot);
  } else {
    Warning("Attempting to pack entities on server with invalid local client state. Probably a result of "
            "MXConsole or con commands. Aborting SV_ComputeClientPacks.\n");
  }
}

void CGameServer::SendClientMessages(bool bSendSnapshots) {
  CGameClient *snapshotClients[ABSOLUTE_PLAYER_LIMIT];
  int nSnapshotClients = 0;
  for (CBaseClient *pBase : m_Clients) {
    CGameClient *pClient = static_cast<CGameClient *>(pBase);
    if (!pClient->ShouldSendMessages()) {
      if (pClient->IsSplitScreenUser())
        pClient->SendFixAngle();
      continue;
    }
    if (bSendSnapshots && pClient->IsActive()) {
      if (nSnapshotClients < ABSOLUTE_PLAYER_LIMIT)
        snapshotClients[nSnapshotClients++] = pClient;
      continue;
    }
    if (pClient->IsFakeClient() || !pClient->m_NetChannel)
      continue;
    // A client that heard nothing from us yet may have lost the acceptance.
    if (IsMultiplayer() && pClient->m_NetChannel->GetSequenceNr(FLOW_INCOMING) == 0)
      NET_OutOfBandPrintf(m_Socket, pClient->m_NetChannel->GetRemoteAddress(), "%c00000000000000",
                          S2C_CONNECTION);
    pClient->m_NetChannel->Transmit(false);
    pClient->UpdateSendState();
  }

  if (nSnapshotClients > 0) {
    CFrameSnapshot *pSnapshot = framesnapshotmanager.CaptureTickSnapshot(m_nTickCount);
    MoveTempEntities(pSnapshot);
    SV_ComputeClientPacks(nSnapshotClients, snapshotClients, pSnapshot);

    auto send = [](CGameClient *pClient) {
      CClientFrame *pFrame = pClient->GetSendFrame();
      if (!pFrame)
        return;
      pClient->SendSnapshot(pFrame);
      pClient->UpdateSendState();
    };
    if (nSnapshotClients > 1 && sv_parallel_sendsnapshot.GetBool()) {
      RunParallel(snapshotClients, nSnapshotClients, send);
    } else {
      for (int i = 0; i < nSnapshotClients; ++i)
        send(snapshotClients[i]);
    }
    framesnapshotmanager.DropReference(pSnapshot);
  }

  if (serverGameClients)
    serverGameClients->PostClientMessagesSent();
}
