// The client state's side of its network channel: the server's tick, the
// packet bracket (acknowledgements, the queued sounds), the channel closing
// and file transfers, and the disconnect that tears the game down.
#include "client/cl_dll.h"
#include "client/demo.h"
#include "client/cl_main.h"
#include "client/cl_sounds.h"
#include "client/client.h"

#include "audio/sound.h"
#include "console/cmd.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "host/host_state.h"
#include "host/sys.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/localnetworkbackdoor.h"
#include "networktables/networkstringtablecontainer.h"
#include "render/r_decal.h"
#include "server/server.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "globalvars.h"
#include "inetchannel.h"
#include "iprediction.h"
#include "iservergamedll.h"

bool CClientState::ProcessTick(NET_Tick *msg) {
  const int nPreviousTick = m_nServerTick;
  const bool bResult = CBaseClientState::ProcessTick(msg);
  m_ClockDriftMgr.OnServerTick(msg->m_nTick);
  m_flTickMessageTime = float(msg->m_nTick) * host_state.interval_per_tick;
  g_ClientGlobals.curtime = m_flTickMessageTime;
  g_ClientGlobals.tickcount = msg->m_nTick;
  g_ClientGlobals.frametime = float(msg->m_nTick - nPreviousTick) * host_state.interval_per_tick;
  return bResult;
}

bool CClientState::ProcessServerInfo(SVC_ServerInfo *msg) {
  // A new level: what the last one left on the client goes first.
  CL_ResetClientWorldState();
  if (!CBaseClientState::ProcessServerInfo(msg)) {
    Disconnect(true);
    return false;
  }
  m_bRelayServer = msg->m_bIsRelay;
  m_nServerClientLibCRC = msg->m_nClientCRC;
  m_nServerMapCRC = msg->m_nMapCRC;
  g_ClientGlobals.maxClients = m_nMaxClients;
  g_ClientGlobals.network_protocol = msg->m_nProtocol;
  // The server's string tables arrive next and are created in here.
  m_StringTableContainer = networkStringTableContainerClient;

  // A paused local server keeps its clock; otherwise the client runs at the
  // server's tick interval.
  if (sv.IsPaused()) {
    if (host_state.interval_per_tick != msg->m_fTickInterval) {
      Host_Error("Expecting interval_per_tick %f, got %f\n", double(host_state.interval_per_tick),
                 double(msg->m_fTickInterval));
      return false;
    }
  } else {
    host_state.interval_per_tick = msg->m_fTickInterval;
  }
  ClientDLL_VideoModeChanged();
  return true;
}

bool CClientState::ProcessClassInfo(SVC_ClassInfo *msg) {
  const bool bPlayback = IsPlayingBackDemo();
  if (msg->m_bCreateOnClient) {
    // The server runs in this process with the same classes: no list came.
    if (!bPlayback) {
      ServerClass *pClasses = serverGameDLL ? serverGameDLL->GetAllServerClasses() : nullptr;
      // A demo must carry the classes that no message carried.
      demorecorder->RecordServerClasses(pClasses);
      DataTable_CreateClientTablesFromServerTables(pClasses);
      DataTable_CreateClientClassInfosFromServerClasses(&m_ServerClassInfo, pClasses);
    }
    if (!LinkClasses())
      return false;
  } else if (!CBaseClientState::ProcessClassInfo(msg)) {
    return false;
  }
  if (!CreateDecoders()) {
    Host_EndGame(true, "CL_ParseClassInfo_EndClasses: CreateDecoders failed.\n");
    return false;
  }
  if (!bPlayback)
    InitFastCopy();
  return true;
}

void CClientState::PacketStart(int incoming_sequence, int outgoing_acknowledged) {
  m_nCurrentSequence = incoming_sequence;
  m_nLastAckedCommand = outgoing_acknowledged;
}

void CClientState::PacketEnd() {
  CL_PlayQueuedSounds();
  if (m_nServerTick != m_nDeltaTick)
    return;
  const int nPrevious = m_nServerAckedCommand;
  m_nServerAckedCommand = m_nLastAckedCommand;
  if (g_pClientSidePrediction)
    g_pClientSidePrediction->PostNetworkDataReceived(m_nServerAckedCommand - nPrevious);
}

void CClientState::ConnectionClosing(const char *reason) {
  if (m_nSignonState <= SIGNONSTATE_NONE)
    return;
  const char *pReason = reason ? reason : "unknown reason";
  ConMsg("Disconnect: %s.\n", pReason);
  COM_ExplainDisconnection(true, "Disconnect: %s.\n", pReason);
  SCR_EndLoadingPlaque();
  Host_Disconnect(true);
  if (!Q_stricmp(pReason, "Server shutting down") && CommandLine()->FindParm("-quitonservershutdown"))
    Cbuf_AddText(0, "quit\n");
}

void CClientState::ConnectionCrashed(const char *reason) {
  if (m_nSignonState <= SIGNONSTATE_NONE)
    return;
  COM_ExplainDisconnection(true, "Disconnect: %s.\n", reason ? reason : "unknown reason");
  SCR_EndLoadingPlaque();
  Host_Disconnect(true);
}

void CClientState::FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) {
  ConMsg("File '%s' requested from server %s.\n", fileName, m_NetChannel ? m_NetChannel->GetAddress() : "");
  const ConVar *pAllowUpload = g_pCVar ? g_pCVar->FindVar("cl_allowupload") : nullptr;
  if (!pAllowUpload || pAllowUpload->GetBool()) {
    if (m_NetChannel)
      m_NetChannel->SendFile(fileName, transferID, isDemoFile);
    return;
  }
  ConMsg("File uploading disabled.\n");
  if (m_NetChannel)
    m_NetChannel->DenyFile(fileName, transferID, isDemoFile);
}

void CClientState::Disconnect(bool bShowMainMenu) {
  const bool bWasConnected = m_nSignonState != SIGNONSTATE_NONE;
  if (!m_bSplitScreenUser) {
    if (demorecorder->IsRecording())
      demorecorder->StopRecording();
    if (demoplayer && demoplayer->IsPlayingBack())
      demoplayer->StopPlayback();
  }
  CBaseClientState::Disconnect(bShowMainMenu);
  if (m_bSplitScreenUser || !bWasConnected)
    return;
  if (ConVar *pSaveDisable = g_pCVar ? g_pCVar->FindVar("map_wants_save_disable") : nullptr)
    pSaveDisable->SetValue(0);
  S_StopAllSounds(true);
  R_ClearDecalLists();
  CL_ResetClientWorldState();
  if (bShowMainMenu)
    SCR_EndLoadingPlaque();
  HostState_OnClientDisconnected();
  if (CL_GetDemoNum() != -1)
    CL_NextDemo();
}
