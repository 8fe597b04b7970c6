// A connection's life: connecting a player to a slot, the sign-on state,
// sending and printing, game events, and leaving (disconnect, clear).
#include "baseclient.h"

#include "baseserver.h"
#include "framesnapshot.h"
#include "server.h"
#include "sv_remoteaccess.h"
#include "sv_rpt.h"

#include "client/client.h"
#include "host/host_cvars.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

#include <cstdarg>

CBaseClient::CBaseClient() { m_SplitScreenUsers[0] = this; }

CBaseClient::~CBaseClient() {
  g_GameEventManager.RemoveListener(this);
  m_nListenerDebugID = EVENT_DEBUG_ID_SHUTDOWN;
  m_NetspikeEntries.Purge();
  if (m_pLastSnapshot)
    m_pLastSnapshot->ReleaseReference();
  m_pLastSnapshot = nullptr;
  if (m_ConVars)
    m_ConVars->deleteThis();
  m_ConVars = nullptr;
}

IServer *CBaseClient::GetServer() const { return m_Server; }

void CBaseClient::ConnectionStart(INetChannel *chan) {
  CUtlVector<INetMessage *> messages;
  NetMsg_CreateClientMessages(this, messages);
  for (INetMessage *pMessage : messages) {
    if (!chan->RegisterMessage(pMessage))
      delete pMessage; // the channel has that type already
  }
}

void CBaseClient::Connect(const char *pName, int nUserID, INetChannel *pNetChannel, bool bFakePlayer,
                          int nCrossPlayPlatform, const UserSettingList_t *pSettings) {
  COM_TimestampedLog("CBaseClient::Connect");
  if (!bFakePlayer)
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONCONNECT);

  Clear();
  m_UserID = nUserID;
  m_ConVars = new KeyValues("userinfo");

  if (pSettings) {
    SetConVars(*pSettings);
    const char *pSettingName = m_ConVars->GetString("name", "");
    if (pSettingName[0])
      pName = pSettingName;
  }
  // SetName reads and rewrites the settings tree: take the name out first.
  char name[MAX_PLAYER_NAME_LENGTH];
  Q_strncpy(name, pName ? pName : "", sizeof(name));
  SetName(name);

  m_bFakePlayer = bFakePlayer;
  m_NetChannel = pNetChannel;
  if (m_NetChannel && m_Server && m_Server->IsMultiplayer())
    m_NetChannel->SetCompressionMode(true);
  m_nCrossPlayPlatform = nCrossPlayPlatform;
  SetSignonState(SIGNONSTATE_CONNECTED);
}

void CBaseClient::SetSignonState(int nState) {
  const bool bWasConnected = IsConnected();
  m_nSignonState = nState;
  if (bWasConnected != IsConnected() && (!m_bFakePlayer || m_bSplitScreenUser))
    sv.UpdateHibernationState();
}

void CBaseClient::Clear() {
  // The slot is empty before the channel goes, so that the channel's
  // closing report back to this connection finds nothing left to drop.
  SetSignonState(SIGNONSTATE_NONE);
  if (m_NetChannel) {
    INetChannel *pChannel = m_NetChannel;
    m_NetChannel = nullptr;
    pChannel->Shutdown("Disconnect by server.\n");
  }
  if (m_ConVars) {
    m_ConVars->deleteThis();
    m_ConVars = nullptr;
  }
  FreeBaselines();
  if (m_pLastSnapshot) {
    m_pLastSnapshot->ReleaseReference();
    m_pLastSnapshot = nullptr;
  }

  m_bSplitScreenUser = false;
  m_bSplitScreenRemoving = false;
  m_nSplitScreenSlot = 0;
  m_pSplitScreenOwner = nullptr;
  m_UserID = 0;
  m_Name[0] = '\0';
  // The next player of the slot must not inherit this one's identity.
  m_PlexoID = CPlexoID();
  m_FriendsName[0] = '\0';
  m_bConVarsChanged = false;
  m_bSendServerInfo = false;
  m_bIsGVTV = false;
  m_nSendtableCRC = 0;
  for (CustomFile_t &file : m_nCustomFiles)
    file = CustomFile_t();
  m_nFilesDownloaded = 0;
  m_nDeltaTick = -1;
  m_nStringTableAckTick = 0;
  m_nSignonTick = 0;
  m_nLoadingProgress = 0;
  m_nForceWaitForTick = -1;
  m_bFakePlayer = false;
  m_bReceivedPacket = false;
  m_bLowViolence = false;
  m_fNextMessageTime = 0.0;
  m_fSnapshotInterval = 0.0f;
  m_nCrossPlayPlatform = CROSSPLAY_PLATFORM_FIRST;
}

void CBaseClient::FreeBaselines() {
  if (m_pBaseline) {
    m_pBaseline->ReleaseReference();
    m_pBaseline = nullptr;
  }
  m_nBaselineUpdateTick = -1;
  m_nBaselineUsed = 0;
  m_BaselinesSent.reset();
}

bool CBaseClient::SendNetMsg(INetMessage &msg, bool bForceReliable, bool bVoice) {
  if (!m_NetChannel)
    return true;
  const bool bReliable = bForceReliable || msg.IsReliable();
  const int nStartBit = IsNetspikeTracing() ? m_NetChannel->GetNumBitsWritten(bReliable) : 0;
  const bool bResult = m_NetChannel->SendNetMsg(msg, bForceReliable, bVoice);
  if (IsNetspikeTracing())
    TraceNetspikeValue(m_NetChannel->GetNumBitsWritten(bReliable) - nStartBit, "NetMessage %s",
                       msg.ToString());
  return bResult;
}

void CBaseClient::ClientPrintf(const char *pFormat, ...) {
  if (!m_NetChannel)
    return;
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  SVC_Print print(text);
  m_NetChannel->SendNetMsg(print);
}

void CBaseClient::FireGameEvent(IGameEvent *event) {
  unsigned char data[MAX_EVENT_BYTES];
  SVC_GameEvent message;
  message.m_DataOut.StartWriting(data, sizeof(data));
  if (!g_GameEventManager.SerializeEvent(event, &message.m_DataOut)) {
    DevMsg("GameEventManager: failed to serialize event '%s'.\n", event->GetName());
    return;
  }
  if (m_NetChannel)
    m_NetChannel->SendNetMsg(message, event->IsReliable());
}

void CBaseClient::SetRate(int nRate, bool) {
  if (m_NetChannel)
    m_NetChannel->SetDataRate(float(nRate));
}

int CBaseClient::GetRate() const { return m_NetChannel ? m_NetChannel->GetDataRate() : 0; }

void CBaseClient::SetUpdateRate(int nUpdateRate, bool) {
  nUpdateRate = nUpdateRate < 1 ? 1 : nUpdateRate > 100 ? 100 : nUpdateRate;
  m_fSnapshotInterval = 1.0f / float(nUpdateRate);
}

int CBaseClient::GetUpdateRate() const {
  return m_fSnapshotInterval > 0.0f ? int(1.0f / m_fSnapshotInterval) : 0;
}

void CBaseClient::SetMaxRoutablePayloadSize(int nBytes) {
  if (m_NetChannel)
    m_NetChannel->SetMaxRoutablePayloadSize(nBytes);
}

int CBaseClient::GetMaxAckTickCount() const {
  int nMax = m_nDeltaTick;
  if (m_nStringTableAckTick > nMax)
    nMax = m_nStringTableAckTick;
  if (m_nSignonTick > nMax)
    nMax = m_nSignonTick;
  return nMax;
}

int CBaseClient::GetNumPlayers() const {
  if (m_bSplitScreenUser)
    return m_pSplitScreenOwner ? m_pSplitScreenOwner->GetNumPlayers() : 0;
  int nCount = 0;
  for (const CBaseClient *pUser : m_SplitScreenUsers)
    nCount += pUser ? 1 : 0;
  return nCount;
}

bool CBaseClient::IsHumanPlayer() const {
  return IsConnected() && !IsGVTV() && (!IsFakeClient() || IsSplitScreenUser());
}

bool CBaseClient::IsSplitScreenPartner(const CBaseClient *pOther) const {
  if (!pOther)
    return false;
  return (m_bSplitScreenUser && m_pSplitScreenOwner == pOther) ||
         (pOther->m_bSplitScreenUser && pOther->m_pSplitScreenOwner == this);
}

void CBaseClient::Disconnect(const char *pFormat, ...) {
  if (m_nSignonState == SIGNONSTATE_NONE || !m_Server)
    return;
  if (m_nPlayerSlot < 0 || m_nPlayerSlot >= m_Server->GetClientCount() ||
      m_Server->GetClient(m_nPlayerSlot) != static_cast<IClient *>(this))
    return;

  if (m_bSplitScreenUser && !m_bSplitScreenRemoving) {
    // Its client asks for the removal, which goes through the owner.
    char command[64];
    Q_snprintf(command, sizeof(command), "ss_disconnect %d\n", m_nSplitScreenSlot);
    NET_StringCmd message(command);
    SendNetMsg(message, true);
    return;
  }

  for (int nSlot = MAX_SPLITSCREEN_CLIENTS - 1; nSlot >= 1; --nSlot) {
    if (CBaseClient *pUser = m_SplitScreenUsers[nSlot]) {
      m_SplitScreenUsers[nSlot] = nullptr;
      pUser->PerformDisconnection("leaving splitscreen");
    }
  }

  char reason[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(reason, sizeof(reason), pFormat, args);
  va_end(args);
  for (int nLength = Q_strlen(reason); nLength > 0 && reason[nLength - 1] == '\n'; --nLength)
    reason[nLength - 1] = '\0';

  PerformDisconnection(reason);
  SV_NotifyRemoteAdminUpdatePlayers();
}

void CBaseClient::PerformDisconnection(const char *pReason) {
  ForgetRemotePerfClient(m_nPlayerSlot);
  SetSignonState(SIGNONSTATE_NONE);
  if (!m_Server || m_nPlayerSlot < 0 || m_nPlayerSlot >= m_Server->GetClientCount() ||
      m_Server->GetClient(m_nPlayerSlot) != static_cast<IClient *>(this))
    return;

  m_Server->UserInfoChanged(m_nPlayerSlot);
  if (!(m_bFakePlayer && !m_bSplitScreenUser) || developer.GetInt() > 1)
    ConMsg("Dropped %s from server (%s)\n", m_Name, pReason);
  g_GameEventManager.RemoveListener(this);

  if (m_bSplitScreenUser && m_pSplitScreenOwner) {
    if (INetChannel *pOwnerChannel = m_pSplitScreenOwner->GetNetChannel())
      pOwnerChannel->DetachSplitPlayer(m_nSplitScreenSlot);
    m_pSplitScreenOwner = nullptr;
  }
  if (m_NetChannel) {
    // Forgotten first: shutting down reports the closing back to us.
    INetChannel *pChannel = m_NetChannel;
    m_NetChannel = nullptr;
    pChannel->Shutdown(pReason);
  }
  Clear();
}
