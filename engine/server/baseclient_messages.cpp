// The client-to-server messages every kind of connection handles the same
// way: tick, string commands, user settings, client information, the game
// events the client listens to, loading progress and split-screen players.
#include "baseclient.h"

#include "baseserver.h"

#include "net/netmessages_clc.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"

#include <cstdlib>

bool CBaseClient::ProcessTick(NET_Tick *msg) {
  if (m_NetChannel)
    m_NetChannel->SetRemoteFramerate(msg->m_flHostFrameTime, msg->m_flHostFrameTimeStdDeviation);
  return UpdateAcknowledgedFramecount(msg->m_nTick);
}

bool CBaseClient::ProcessStringCmd(NET_StringCmd *msg) {
  ExecuteStringCommand(msg->m_szCommand);
  return true;
}

bool CBaseClient::ExecuteStringCommand(const char *pCommand) {
  // Seen here, and still left to the kind of connection to run.
  if (pCommand && !Q_stricmp(pCommand, "demorestart"))
    DemoRestart();
  return false;
}

bool CBaseClient::ProcessSetConVar(NET_SetConVar *msg) {
  SetConVars(msg->m_ConVars);
  return true;
}

bool CBaseClient::ProcessClientInfo(CLC_ClientInfo *msg) {
  m_nSendtableCRC = msg->m_nSendTableCRC;
  m_bIsGVTV = msg->m_bIsRelay;
  Q_strncpy(m_FriendsName, msg->m_szPlayerName, sizeof(m_FriendsName));
  for (int i = 0; i < MAX_CUSTOM_FILES; ++i) {
    m_nCustomFiles[i].crc = msg->m_nCustomFiles[i];
    m_nCustomFiles[i].reqID = 0;
  }
  m_nFilesDownloaded = 0;
  if (m_Server && msg->m_nServerCount != m_Server->GetSpawnCount())
    Reconnect(); // information about an earlier map
  return true;
}

bool CBaseClient::ProcessListenEvents(CLC_ListenEvents *msg) {
  g_GameEventManager.RemoveListener(this);
  for (int nEvent = 0; nEvent < CLC_ListenEvents::MAX_EVENT_NUMBER; ++nEvent) {
    if (!msg->IsEventSet(nEvent))
      continue;
    CGameEventDescriptor *pDescriptor = g_GameEventManager.GetEventDescriptor(nEvent);
    if (!pDescriptor) {
      DevMsg("ProcessListenEvents: game event %i not found.\n", nEvent);
      return false;
    }
    g_GameEventManager.AddListener(this, pDescriptor, GAMEEVENT_CLIENTSTUB);
  }
  return true;
}

bool CBaseClient::ProcessLoadingProgress(CLC_LoadingProgress *msg) {
  m_nLoadingProgress = msg->m_nProgress;
  return true;
}

bool CBaseClient::ProcessSplitScreenUser(NET_SplitScreenUser *msg) {
  if (m_bSplitScreenUser && m_pSplitScreenOwner)
    return m_pSplitScreenOwner->ProcessSplitScreenUser(msg);
  if (!m_NetChannel)
    return false;
  const int nSlot = msg->m_nSlot;
  INetChannel *pChannel = nullptr;
  if (nSlot == -1)
    pChannel = m_NetChannel;
  else if (nSlot >= 0 && nSlot < MAX_SPLITSCREEN_CLIENTS && m_SplitScreenUsers[nSlot])
    pChannel = m_SplitScreenUsers[nSlot]->m_NetChannel;
  if (!pChannel) {
    ConMsg("Unable to set SetActiveChannel to user in slot %d\n", nSlot);
    return false;
  }
  m_NetChannel->SetActiveChannel(pChannel);
  return true;
}

namespace {

void SendSplitScreenChange(CBaseClient &owner, int nType, int nSlot, int nPlayerIndex) {
  SVC_SplitScreen message;
  message.m_Type = nType;
  message.m_nSlot = nSlot;
  message.m_nPlayerIndex = nPlayerIndex;
  owner.SendNetMsg(message, true);
}

} // namespace

bool CBaseClient::ProcessSplitPlayerConnect(CLC_SplitPlayerConnect *msg) {
  int nFreeSlot = -1;
  for (int nSlot = 1; nSlot < MAX_SPLITSCREEN_CLIENTS && nFreeSlot < 0; ++nSlot) {
    if (!m_SplitScreenUsers[nSlot])
      nFreeSlot = nSlot;
  }
  if (nFreeSlot < 0) {
    Warning("no more split screen slots!\n");
    Disconnect("No more split screen slots!");
    return true;
  }
  CBaseClient *pUser = m_Server ? m_Server->CreateSplitScreenClient(nFreeSlot, this, msg) : nullptr;
  if (!pUser)
    return true;
  pUser->m_nSplitScreenSlot = nFreeSlot;
  m_SplitScreenUsers[nFreeSlot] = pUser;
  if (m_NetChannel)
    m_NetChannel->AttachSplitPlayer(nFreeSlot, pUser->m_NetChannel);
  SendSplitScreenChange(*this, MSG_SPLITSCREEN_ADDUSER, nFreeSlot, pUser->m_nEntityIndex);
  if (IsActive())
    pUser->ActivatePlayer();
  return true;
}

void CBaseClient::SplitScreenDisconnect(const CCommand &args) {
  int nSlot = args.ArgC() > 1 ? atoi(args[1]) : 1;
  if (nSlot < 1)
    nSlot = 1;
  // The slot comes from the client: only slots this connection has count.
  if (nSlot >= MAX_SPLITSCREEN_CLIENTS || !m_SplitScreenUsers[nSlot])
    return;
  CBaseClient *pUser = m_SplitScreenUsers[nSlot];
  if (m_Server)
    m_Server->QueueSplitScreenRemoval(this, pUser);
  if (m_NetChannel)
    m_NetChannel->DetachSplitPlayer(nSlot);
  SendSplitScreenChange(*this, MSG_SPLITSCREEN_REMOVEUSER, nSlot, pUser->m_nEntityIndex);
}
