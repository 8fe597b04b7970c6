// A connection's sign-on: the client reports each state it reached, and the
// server answers with the next step (server information, the sign-on
// buffer, spawning, activation) or, when the report does not fit, starts the
// sign-on over. Also a level change's inactivation and a forced reconnect.
#include "baseclient.h"

#include "baseclient_local.h"
#include "baseserver.h"
#include "framesnapshot.h"
#include "server.h"
#include "sv_remoteaccess.h"

#include "audio/snd_services.h"
#include "host/buildnum.h"
#include "host/host.h"
#include "host/host_convarmsg.h"
#include "host/host_cvars.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "host/host_state.h"
#include "host/mapreslistgenerator.h"
#include "host/sys.h"
#include "net/net.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtablecontainer.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"
#include "iservergamedll.h"

#include <memory>

namespace {

constexpr int kServerInfoBufferSize = 96000;
constexpr int kServerBannerSize = 2048;
constexpr int kMaxReplicatedConVars = 255;

void WriteReplicatedConVars(bf_write &buf) {
  NET_SetConVar convars;
  SV_FillReplicatedConVars(convars);
  convars.WriteToBuffer(buf);
}

} // namespace

void SV_FillReplicatedConVars(NET_SetConVar &convars) {
  if (Host_CountFlaggedVariables(FCVAR_REPLICATED, true) > kMaxReplicatedConVars) {
    ConMsg("Engine only supports 255 ConVars marked %i\n", FCVAR_REPLICATED);
    return;
  }
  HostConVarPairs_t pairs;
  Host_BuildConVarUpdateMessage(pairs, FCVAR_REPLICATED, true);
  for (const HostConVarPair_t &pair : pairs) {
    const ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pair.m_Name) : nullptr;
    const bool bNeverAsString = pVar && pVar->IsFlagSet(FCVAR_NEVER_AS_STRING);
    convars.AddConVar(pair.m_Name, bNeverAsString ? "FCVAR_NEVER_AS_STRING" : pair.m_Value);
  }
}

void BaseClient_SetSignonMapName(NET_SignonState &msg) { msg.SetMapName(HostState_GetLevelName()); }

bool CBaseClient::ProcessSignonState(NET_SignonState *msg) {
  if (msg->m_nSignonState == SIGNONSTATE_CHANGELEVEL)
    return true; // the server leads level changes
  const bool bSpawnCountFits =
      msg->m_nSignonState < SIGNONSTATE_NEW || msg->m_nSpawnCount == m_Server->GetSpawnCount();
  if (bSpawnCountFits && msg->m_nSignonState == m_nSignonState)
    return ProcessSignonStateMsg(msg->m_nSignonState, msg->m_nSpawnCount);
  Reconnect();
  return true;
}

bool CBaseClient::ProcessSignonStateMsg(int, int) {
  if (m_bSplitScreenUser)
    return true;
  COM_TimestampedLog("CBaseClient::ProcessSignonStateMsg: %s  :  %d", m_Name, m_nSignonState);
  switch (m_nSignonState) {
  case SIGNONSTATE_CONNECTED:
    m_bSendServerInfo = true;
    break;
  case SIGNONSTATE_NEW:
    if (!SendSignonData())
      return false;
    break;
  case SIGNONSTATE_PRESPAWN:
    SpawnPlayer();
    break;
  case SIGNONSTATE_SPAWN:
    m_SplitScreenUsers[0]->ActivatePlayer();
    break;
  default:
    break;
  }
  return true;
}

bool CBaseClient::SendServerInfo() {
  COM_TimestampedLog(" CBaseClient::SendServerInfo: %s  :  %d", m_Name, m_nSignonState);
  std::unique_ptr<unsigned char[]> pData(new unsigned char[kServerInfoBufferSize]);
  bf_write msg("SV_SendServerinfo->msg", pData.get(), kServerInfoBufferSize);

  if (developer.GetInt() || m_Server->IsMultiplayer()) {
    int nHumans = 0, nMaxPlayers = 0, nBots = 0;
    m_Server->GetMasterServerPlayerCounts(nHumans, nMaxPlayers, nBots);
    char banner[kServerBannerSize];
    Q_snprintf(banner, sizeof(banner), "\n%s\nMap: %s\nPlayers: %i (%i bots) / %i humans\nBuild: %d\nServer Number: %i\n\n",
               serverGameDLL ? serverGameDLL->GetGameDescription() : "", m_Server->GetMapName(), nHumans, nBots,
               nMaxPlayers, GetBuildNumber(), m_Server->GetSpawnCount());
    SVC_Print print(banner);
    print.WriteToBuffer(msg);
  }

  SVC_ServerInfo serverinfo;
  serverinfo.m_nPlayerSlot = m_nPlayerSlot;
  m_Server->FillServerInfo(serverinfo);
  serverinfo.WriteToBuffer(msg);

  m_nSignonTick = m_Server->m_nTickCount;
  NET_Tick signonTick(m_nSignonTick, 0.0f, 0.0f);
  signonTick.WriteToBuffer(msg);

  if (m_NetChannel && !m_NetChannel->IsLoopback())
    WriteReplicatedConVars(msg);

  if (m_Server->m_pStringTables)
    m_Server->m_pStringTables->WriteBaselines(m_Server->GetMapName(), msg, SV_WriteCreateStringTable);

  m_bSendServerInfo = false;
  SetSignonState(SIGNONSTATE_NEW);
  NET_SignonState signonState(m_nSignonState, m_Server->GetSpawnCount());
  BaseClient_SetSignonMapName(signonState);
  signonState.WriteToBuffer(msg);

  if (msg.IsOverflowed() || !m_NetChannel || !m_NetChannel->SendData(msg, true)) {
    Disconnect("Server info data overflow");
    return false;
  }
  COM_TimestampedLog(" CBaseClient::SendServerInfo(finished)");
  return true;
}

bool CBaseClient::SendSignonData() {
  COM_TimestampedLog(" CBaseClient::SendSignonData");
  EngineMGui()->UpdateProgressBar(PROGRESS_SENDSIGNONDATA);
  if (m_Server->m_Signon.IsOverflowed()) {
    Host_Error("Signon buffer overflowed %i bytes!!!\n", m_Server->m_Signon.GetNumBytesWritten());
    return false;
  }
  if (m_NetChannel)
    m_NetChannel->SendData(m_Server->m_Signon);
  S_SetSoundBlocked(false);
  SetSignonState(SIGNONSTATE_PRESPAWN);
  NET_SignonState signonState(m_nSignonState, m_Server->GetSpawnCount());
  BaseClient_SetSignonMapName(signonState);
  return SendNetMsg(signonState);
}

void CBaseClient::SpawnPlayer() {
  COM_TimestampedLog("CBaseClient::SpawnPlayer");
  if (!m_bFakePlayer) {
    FreeBaselines();
    m_pBaseline = framesnapshotmanager.NewEmptySnapshot(0, CLIENT_MAX_EDICTS);
  }
  NET_Tick tick(m_Server->m_nTickCount, host_frametime, host_frametime_stddeviation);
  SendNetMsg(tick, true);
  SetSignonState(SIGNONSTATE_SPAWN);
  NET_SignonState signonState(m_nSignonState, m_Server->GetSpawnCount());
  BaseClient_SetSignonMapName(signonState);
  SendNetMsg(signonState);
}

void CBaseClient::ActivatePlayer() {
  COM_TimestampedLog("CBaseClient::ActivatePlayer");
  m_Server->UserInfoChanged(m_nPlayerSlot);
  SetSignonState(SIGNONSTATE_FULL);
  MapReslistGenerator().OnPlayerSpawn();
  SV_NotifyRemoteAdminUpdatePlayers();
}

void CBaseClient::Inactivate() {
  FreeBaselines();
  m_nDeltaTick = -1;
  m_nSignonTick = 0;
  m_nStringTableAckTick = 0;
  if (m_pLastSnapshot) {
    m_pLastSnapshot->ReleaseReference();
    m_pLastSnapshot = nullptr;
  }
  m_nForceWaitForTick = -1;
  SetSignonState(SIGNONSTATE_CHANGELEVEL);
  if (m_NetChannel) {
    m_NetChannel->Clear();
    if (NET_IsMultiplayer() && !m_bSplitScreenUser) {
      NET_SignonState signonState(m_nSignonState, m_Server->GetSpawnCount());
      BaseClient_SetSignonMapName(signonState);
      SendNetMsg(signonState);
      m_NetChannel->Transmit();
    }
  }
  g_GameEventManager.RemoveListener(this);
}

void CBaseClient::Reconnect() {
  ConMsg("Forcing client reconnect (%i)\n", m_nSignonState);
  if (m_NetChannel)
    m_NetChannel->Clear();
  SetSignonState(SIGNONSTATE_CONNECTED);
  NET_SignonState signonState(m_nSignonState, -1);
  BaseClient_SetSignonMapName(signonState);
  if (m_NetChannel)
    m_NetChannel->SendNetMsg(signonState);
}
