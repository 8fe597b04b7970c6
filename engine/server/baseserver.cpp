// The base server's slots, state, lifecycle, broadcasts and per-frame work.
#include "baseserver.h"
#include "baseserver_local.h"

#include "baseclient.h"
#include "host/common.h"
#include "host/engine.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_frame.h"
#include "host/host_version.h"
#include "host/sys.h"
#include "master.h"
#include "net/net_chan.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_svc.h"
#include "networktables/networkstringtablecontainer.h"
#include "server.h"
#include "sv_cvars.h"
#include "sv_gamedll.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "irecipientfilter.h"
#include "os/os_process.h"

#include <cstdarg>

namespace {

constexpr int kSignonSizeSinglePlayer = 16384;
constexpr int kSignonSizeMultiplayer = 96000;
constexpr int kMaxUserID = 32767;

// The one process-wide change handler: any FCVAR_NOTIFY variable that
// changes makes the game server rebuild its tags on its next frame.
void ServerNotifyVarChangeCallback(IConVar *pConVar, const char *, float) {
  if (pConVar->IsFlagSet(FCVAR_NOTIFY))
    sv.m_bMasterServerRulesDirty = true;
}

} // namespace

// The user-info table keeps each player record big-endian: every multi-byte
// field is swapped on store and swapped back on read.
void PlayerInfo_SwapByteOrder(player_info_t &info) {
  info.xuid = __builtin_bswap64(info.xuid);
  info.userID = int32(__builtin_bswap32(uint32(info.userID)));
  info.friendsID = __builtin_bswap32(info.friendsID);
  for (uint32 &crc : info.customFiles)
    crc = __builtin_bswap32(crc);
}

CBaseServer::CBaseServer() {
  m_Signon.SetDebugName("m_Signon");
  m_ServerQueryChallenges.EnsureCapacity(CHALLENGE_RESERVE);
  m_ReservationReplyAddress.Clear();
  m_ReservationReplyAddress.SetType(NA_IP);
}

CBaseServer::~CBaseServer() {
  m_Clients.PurgeAndDeleteElements();
  delete m_pStringTables;
}

int CBaseServer::GetNumClients() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsConnected() ? 1 : 0;
  return nCount;
}

int CBaseServer::GetNumProxies() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsConnected() && pClient->IsGVTV() ? 1 : 0;
  return nCount;
}

int CBaseServer::GetNumFakeClients() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsConnected() && pClient->IsFakeClient() ? 1 : 0;
  return nCount;
}

CBaseClient *CBaseServer::GetClient(int index) {
  return index >= 0 && index < m_Clients.Count() ? m_Clients[index] : nullptr;
}

int CBaseServer::GetUDPPort() const { return NET_GetUDPPort(m_Socket); }

const char *CBaseServer::GetName() const { return hostname.GetString(); }

void CBaseServer::GetNetStats(float &avgIn, float &avgOut) {
  avgIn = avgOut = 0.0f;
  for (CBaseClient *pClient : m_Clients) {
    if (!pClient->IsConnected() || pClient->IsFakeClient() || !pClient->m_NetChannel)
      continue;
    avgIn += pClient->m_NetChannel->GetAvgData(FLOW_INCOMING);
    avgOut += pClient->m_NetChannel->GetAvgData(FLOW_OUTGOING);
  }
}

int CBaseServer::GetNumPlayers() {
  INetworkStringTable *pTable = GetUserInfoTable();
  if (!pTable)
    return 0;
  int nCount = 0;
  for (int i = 0; i < pTable->GetNumStrings(); ++i) {
    int nLength = 0;
    const auto *pData = static_cast<const player_info_t *>(pTable->GetStringUserData(i, &nLength));
    if (pData && nLength == int(sizeof(player_info_t)) && !pData->fakeplayer)
      ++nCount;
  }
  return nCount;
}

bool CBaseServer::GetPlayerInfo(int nClientIndex, player_info_t *pinfo) {
  if (!pinfo)
    return false;
  INetworkStringTable *pTable = GetUserInfoTable();
  if (pTable && nClientIndex >= 0 && nClientIndex < pTable->GetNumStrings()) {
    int nLength = 0;
    const void *pData = pTable->GetStringUserData(nClientIndex, &nLength);
    if (pData && nLength == int(sizeof(player_info_t))) {
      memcpy(pinfo, pData, sizeof(player_info_t));
      PlayerInfo_SwapByteOrder(*pinfo);
      return true;
    }
  }
  memset(pinfo, 0, sizeof(player_info_t));
  return false;
}

void CBaseServer::UserInfoChanged(int nClientIndex) {
  INetworkStringTable *pTable = GetUserInfoTable();
  if (!pTable || nClientIndex < 0 || nClientIndex >= m_Clients.Count())
    return;
  const bool bWasLocked = m_pStringTables->Lock(false);
  player_info_t info;
  if (m_Clients[nClientIndex]->FillUserInfo(info)) {
    PlayerInfo_SwapByteOrder(info);
    pTable->SetStringUserData(nClientIndex, sizeof(info), &info);
  } else {
    pTable->SetStringUserData(nClientIndex, 0, nullptr);
  }
  m_pStringTables->Lock(bWasLocked);
}

const char *CBaseServer::GetPassword() const {
  const char *pPassword = sv_password.GetString();
  if (!pPassword[0] || !Q_stricmp(pPassword, "none"))
    return nullptr;
  return pPassword;
}

void CBaseServer::SetPassword(const char *password) {
  Q_strncpy(m_szPassword, password ? password : "", sizeof(m_szPassword));
}

void CBaseServer::SetMaxClients(int number) { m_nMaxClients = number < 1 ? 1 : number > 64 ? 64 : number; }

void CBaseServer::SetPaused(bool paused) {
  if (!IsPaused() && !IsPausable())
    return;
  if (!IsActive())
    return;
  m_State = paused ? ss_paused : ss_active;
  SVC_SetPause msg;
  msg.m_bPaused = paused;
  msg.SetReliable(true);
  BroadcastMessage(msg, false, false);
}

void CBaseServer::BroadcastMessage(INetMessage &msg, bool onlyActive, bool reliable) {
  for (CBaseClient *pClient : m_Clients) {
    if ((onlyActive && !pClient->IsActive()) || !pClient->IsSpawned())
      continue;
    if (!pClient->SendNetMsg(msg, reliable) && (msg.IsReliable() || reliable))
      DevMsg("BroadcastMessage: Reliable broadcast message overflow for client %s", pClient->GetClientName());
  }
}

void CBaseServer::BroadcastMessage(INetMessage &msg, IRecipientFilter &filter) {
  if (filter.IsInitMessage()) {
    if (IsActive())
      DevMsg("SV_BroadcastMessage: Init message being created after signon buffer has been transmitted\n");
    if (!msg.WriteToBuffer(m_Signon))
      Sys_Error("SV_BroadcastMessage: Init message would overflow signon buffer!\n");
    return;
  }
  msg.SetReliable(filter.IsReliable());
  const int nCount = filter.GetRecipientCount();
  for (int i = 0; i < nCount; ++i) {
    const int nIndex = filter.GetRecipientIndex(i);
    if (nIndex < 1 || nIndex > m_Clients.Count()) {
      Msg("SV_BroadcastMessage:  Recipient Filter for message type %i (reliable: %s, init: %s) with bogus "
          "client index (%i) in list of %i clients\n",
          msg.GetType(), filter.IsReliable() ? "yes" : "no", filter.IsInitMessage() ? "yes" : "no", nIndex,
          nCount);
      if (msg.IsReliable())
        Host_Error("Reliable message (type %i) discarded.", msg.GetType());
      continue;
    }
    CBaseClient *pClient = m_Clients[nIndex - 1];
    if (!pClient->IsSpawned())
      continue;
    if (!pClient->SendNetMsg(msg) && msg.IsReliable())
      DevMsg("BroadcastMessage: Reliable filter message overflow for client %s", pClient->GetClientName());
  }
}

void CBaseServer::DisconnectClient(IClient *client, const char *reason) { client->Disconnect("%s", reason); }

void CBaseServer::BroadcastPrintf(const char *fmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, fmt);
  Q_vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  SVC_Print msg(text);
  BroadcastMessage(msg, false, false);
}

void CBaseServer::Init(bool isDedicated) {
  m_nMaxClients = 0;
  m_nSpawnCount = 0;
  m_nUserID = 1;
  m_bIsDedicated = isDedicated;
  m_bDedicatedWithXlsp = isDedicated && CommandLine()->FindParm("-xlsp");
  m_Socket = NS_SERVER;
  m_Signon.SetDebugName("m_Signon");
  if (g_pCVar)
    g_pCVar->InstallGlobalChangeCallback(ServerNotifyVarChangeCallback);
  m_bMasterServerRulesDirty = true;
  Clear();
}

void CBaseServer::Clear() {
  delete m_pStringTables;
  m_pStringTables = nullptr;
  m_pInstanceBaselineTable = nullptr;
  m_pLightStyleTable = nullptr;
  m_pUserInfoTable = nullptr;
  m_State = ss_dead;
  m_nTickCount = 0;
  m_szMapName[0] = 0;
  m_szSkyName[0] = 0;
  m_nMapCRC = m_nClientLibCRC = m_nStringTableCRC = 0;
  const int nSize = !IsMultiplayer() && !IsDedicated() ? kSignonSizeSinglePlayer : kSignonSizeMultiplayer;
  if (m_SignonData.Count() < nSize)
    m_SignonData.SetCount(nSize);
  m_Signon.StartWriting(m_SignonData.Base(), m_SignonData.Count());
  m_Signon.SetDebugName("m_Signon");
  m_nServerClasses = 0;
  m_nServerClassBits = 0;
}

void CBaseServer::Shutdown() {
  if (g_pCVar)
    g_pCVar->RemoveGlobalChangeCallback(ServerNotifyVarChangeCallback);
  if (!IsActive())
    return;
  m_State = ss_dead;

  // Let what the channels hold go out before the players are dropped.
  for (int pass = 0; pass < 3; ++pass) {
    for (CBaseClient *pClient : m_Clients)
      if (pClient->m_NetChannel)
        pClient->m_NetChannel->Transmit(false);
    Engine_Sleep(10);
  }

  CUtlVector<CBaseClient *> gone;
  for (int i = m_Clients.Count() - 1; i >= 0; --i) {
    CBaseClient *pClient = m_Clients[i];
    if (pClient->IsConnected()) {
      pClient->m_bSplitScreenUser = false; // leaves like an ordinary client
      pClient->Disconnect("Server shutting down");
    } else {
      pClient->Clear();
    }
    m_Clients.Remove(i);
    gone.AddToTail(pClient);
  }
  Engine_Sleep(100);
  gone.PurgeAndDeleteElements();

  Clear();
  g_pMaster->ShutdownMasterServer(this);
}

CBaseClient *CBaseServer::GetFreeClient(const netadr_t &adr) {
  for (CBaseClient *pClient : m_Clients) {
    if (pClient->IsFakeClient() || !pClient->IsConnected() || !pClient->m_NetChannel)
      continue;
    if (!adr.CompareAdr(pClient->m_NetChannel->GetRemoteAddress()))
      continue;
    ConMsg("%s:reconnect\n", adr.ToString());
    ResetReconnectingClient(pClient);
    return pClient;
  }
  for (CBaseClient *pClient : m_Clients)
    if (!pClient->IsConnected() && !pClient->IsFakeClient())
      return pClient;
  if (m_Clients.Count() < m_nMaxClients) {
    CBaseClient *pClient = CreateNewClient(m_Clients.Count());
    if (pClient) {
      m_Clients.AddToTail(pClient);
      return pClient;
    }
  }
  return nullptr;
}

void CBaseServer::ResetReconnectingClient(CBaseClient *pClient) {
  for (int i = MAX_SPLITSCREEN_CLIENTS - 1; i >= 1; --i) {
    CBaseClient *pChild = pClient->m_SplitScreenUsers[i];
    if (!pChild)
      continue;
    RemoveClientFromGame(pChild);
    if (pChild->m_NetChannel) {
      pChild->m_NetChannel->Shutdown(nullptr);
      pChild->m_NetChannel = nullptr;
    }
    pChild->Clear();
    pClient->m_SplitScreenUsers[i] = nullptr;
  }
  RemoveClientFromGame(pClient);
  if (pClient->m_NetChannel) {
    pClient->m_NetChannel->Shutdown(nullptr);
    pClient->m_NetChannel = nullptr;
  }
  pClient->Clear();
}

int CBaseServer::GetNextUserID() {
  const int nTries = m_Clients.Count() + 1;
  for (int k = 1; k <= nTries; ++k) {
    const int nCandidate = (m_nUserID + k) % kMaxUserID;
    bool bTaken = false;
    for (const CBaseClient *pClient : m_Clients)
      if (pClient->GetUserID() == nCandidate) {
        bTaken = true;
        break;
      }
    if (!bTaken)
      return nCandidate;
  }
  return m_nUserID + 1;
}

IClient *CBaseServer::CreateFakeClient(const char *name) {
  netadr_t adr;
  adr.Clear();
  adr.SetType(NA_IP);
  CBaseClient *pClient = GetFreeClient(adr);
  if (!pClient)
    return nullptr;
  INetChannel *pChannel = nullptr;
  if (sv_stressbots.GetBool())
    pChannel = NET_CreateNetChannel(m_Socket, &adr, adr.ToString(), pClient, true);
  m_nUserID = GetNextUserID();
  pClient->Connect(name, m_nUserID, pChannel, true, CROSSPLAY_PLATFORM_FIRST, nullptr);
  static const char *const kBotSettings[][2] = {
      {"rate", "30000"},
      {"cl_updaterate", "20"},
      {"cl_interp_ratio", "1.0"},
      {"cl_interp", "0.1"},
      {"cl_interpolate", "0"},
      {"cl_predict", "1"},
      {"cl_predictweapons", "1"},
      {"cl_lagcompensation", "1"},
      {"closecaption", "0"},
      {"english", "1"},
      {"cl_team", "blue"},
      {"hud_classautokill", "1"},
      {"rm_medigun_autoheal", "0"},
      {"cl_autorezoom", "1"},
      {"fov_desired", "75"},
  };
  for (const auto &setting : kBotSettings)
    pClient->SetUserCVar(setting[0], setting[1]);
  pClient->ActivatePlayer();
  pClient->m_nSignonTick = m_nTickCount;
  return pClient;
}

CBaseClient *CBaseServer::CreateSplitScreenClient(int nSlot, CBaseClient *pOwner,
                                                  CLC_SplitPlayerConnect *pSettings) {
  netadr_t adr;
  adr.Clear();
  adr.SetType(NA_IP);
  CBaseClient *pClient = GetFreeClient(adr);
  if (!pClient)
    return nullptr;
  INetChannel *pChannel = NET_CreateNetChannel(m_Socket, &adr, adr.ToString(), pClient, true);
  m_nUserID = GetNextUserID();
  pClient->Connect("split", m_nUserID, pChannel, true, pOwner->GetCrossPlayPlatform(),
                   pSettings ? &pSettings->m_ConVars : nullptr);
  pClient->m_nSplitScreenSlot = nSlot;
  pClient->m_pSplitScreenOwner = pOwner;
  pClient->m_bSplitScreenUser = true;
  pClient->m_nSignonTick = m_nTickCount;
  pClient->m_bSplitScreenRemoving = true;
  const bool bAllowed = pClient->CheckConnect();
  pClient->m_bSplitScreenRemoving = false;
  return bAllowed ? pClient : nullptr;
}

void CBaseServer::QueueSplitScreenRemoval(CBaseClient *pOwner, CBaseClient *pChild) {
  m_PendingSplitScreenRemovals.AddToTail({pOwner, pChild});
}

void CBaseServer::InactivateAllClients() {
  for (CBaseClient *pClient : m_Clients) {
    if (pClient->IsFakeClient() && !pClient->IsSplitScreenUser() && !pClient->IsGVTV())
      pClient->Clear(); // bots do not survive a level change
    else if (pClient->IsConnected())
      pClient->Inactivate();
  }
}

void CBaseServer::ReconnectClients() {
  for (CBaseClient *pClient : m_Clients) {
    if (!pClient->IsConnected())
      continue;
    pClient->m_nSignonState = SIGNONSTATE_CONNECTED;
    NET_SignonState signon(SIGNONSTATE_CONNECTED, -1);
    signon.SetMapName(m_szMapName);
    pClient->SendNetMsg(signon, true);
  }
}

void CBaseServer::CheckTimeouts() {
  for (CBaseClient *pClient : m_Clients) {
    if (pClient->IsFakeClient() || !pClient->IsConnected() || !pClient->m_NetChannel)
      continue;
    INetChannel *pChannel = pClient->m_NetChannel;
    if (pChannel->IsTimedOut())
      pClient->Disconnect("%s timed out", pClient->GetClientName());
    else if (pChannel->IsRemoteDisconnected())
      pClient->Disconnect("%s disconnected", pClient->GetClientName());
    else if (pChannel->IsOverflowed())
      pClient->Disconnect("%s overflowed reliable channel", pClient->GetClientName());
  }
}

void CBaseServer::UpdateMasterServer() {
  if (ShouldUpdateMasterServer())
    g_pMaster->CheckHeartbeat(this);
}

void CBaseServer::RunFrame() {
  NET_ProcessSocket(m_Socket, this);
  CheckTimeouts();
  for (CBaseClient *pClient : m_Clients)
    if (pClient->m_bConVarsChanged)
      pClient->UpdateUserSettings();
  for (CBaseClient *pClient : m_Clients)
    if (pClient->m_bSendServerInfo)
      pClient->SendServerInfo();
  CalculateCPUUsage();
  UpdateMasterServer();
  if (m_bMasterServerRulesDirty) {
    m_bMasterServerRulesDirty = false;
    UpdateGameTags();
  }
  for (const SplitDisconnect_t &removal : m_PendingSplitScreenRemovals) {
    for (CBaseClient *&pUser : removal.m_pUser->m_SplitScreenUsers)
      if (pUser == removal.m_pSplit)
        pUser = nullptr;
    removal.m_pSplit->m_bSplitScreenRemoving = true;
    removal.m_pSplit->Disconnect("leaving splitscreen");
    removal.m_pSplit->m_bSplitScreenUser = false;
  }
  m_PendingSplitScreenRemovals.Purge();
}

void CBaseServer::SendClientMessages(bool) {
  for (CBaseClient *pClient : m_Clients) {
    if (!pClient->ShouldSendMessages())
      continue;
    if (pClient->m_NetChannel) {
      pClient->m_NetChannel->Transmit(false);
      pClient->UpdateSendState();
    } else {
      Msg("Client has no netchannel.\n");
    }
  }
}

void CBaseServer::FillServerInfo(SVC_ServerInfo &serverinfo) {
  serverinfo.m_nProtocol = GetHostVersion();
  serverinfo.m_nServerCount = GetSpawnCount();
  serverinfo.m_bIsDedicated = IsDedicated();
  serverinfo.m_bIsRelay = IsGVTV();
  serverinfo.m_cOS = 'w';
  serverinfo.m_nMapCRC = m_nMapCRC;
  serverinfo.m_nClientCRC = m_nClientLibCRC;
  serverinfo.m_nStringTableCRC = m_nStringTableCRC;
  serverinfo.m_nMaxClients = GetMaxClients();
  serverinfo.m_nMaxClasses = m_nServerClasses;
  serverinfo.m_fTickInterval = GetTickInterval();
  char gameDir[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  Q_strncpy(serverinfo.m_szGameDir, V_UnqualifiedFileName(gameDir), sizeof(serverinfo.m_szGameDir));
  Q_strncpy(serverinfo.m_szMapName, GetMapName(), sizeof(serverinfo.m_szMapName));
  Q_strncpy(serverinfo.m_szSkyName, m_szSkyName, sizeof(serverinfo.m_szSkyName));
  Q_strncpy(serverinfo.m_szHostName, GetName(), sizeof(serverinfo.m_szHostName));
}

void CBaseServer::CalculateCPUUsage() {
  // The baseline is shared by every server object of the process.
  static uint64_t s_BaselineNow = 0;
  static uint64_t s_BaselineCPU = 0;
  static double s_BaselineMoved = 0.0;
  if (!sv_stats.GetBool())
    return;
  const double now = Engine_Time();
  if (m_fStartTime == 0.0f)
    m_fStartTime = float(now);
  if (!(now > m_fLastCPUCheckTime + 1.0))
    return;
  os::ProcessTimes times{};
  if (os::GetProcessTimes(times)) {
    if (s_BaselineNow == 0) {
      s_BaselineNow = times.created;
      s_BaselineCPU = 0;
    }
    if (times.now > s_BaselineNow)
      m_fCPUPercent = float(double(times.cpu - s_BaselineCPU) / double(times.now - s_BaselineNow));
    if (now - s_BaselineMoved > 5.0) {
      s_BaselineNow = times.now;
      s_BaselineCPU = times.cpu;
      s_BaselineMoved = m_fLastCPUCheckTime;
    }
  }
  m_fLastCPUCheckTime = float(now);
}

INetworkStringTable *CBaseServer::GetInstanceBaselineTable() {
  if (!m_pInstanceBaselineTable && m_pStringTables)
    m_pInstanceBaselineTable = m_pStringTables->FindTable("instancebaseline");
  return m_pInstanceBaselineTable;
}

INetworkStringTable *CBaseServer::GetLightStyleTable() {
  if (!m_pLightStyleTable && m_pStringTables)
    m_pLightStyleTable = m_pStringTables->FindTable("lightstyles");
  return m_pLightStyleTable;
}

INetworkStringTable *CBaseServer::GetUserInfoTable() {
  if (!m_pStringTables)
    return nullptr;
  if (!m_pUserInfoTable)
    m_pUserInfoTable = m_pStringTables->FindTable("userinfo");
  return m_pUserInfoTable;
}

CBaseClient *CBaseServer::GetClientOwner(CBaseClient *pClient) {
  return pClient->m_pSplitScreenOwner ? pClient->m_pSplitScreenOwner : pClient;
}

float CBaseServer::GetFinalTickTime() const {
  return float(m_nTickCount + host_ticksthisframe - host_tickindex) * m_flTickInterval;
}

bool CBaseServer::IsHiddenGame() const { return SV_GameDLLShouldHideServer(); }

bool CBaseServer::ShouldHideFromMasters() const { return !IsDedicated() || SV_GameDLLShouldHideServer(); }

bool CBaseServer::IsSinglePlayer() const { return !sv.IsDedicated() && GetMaxClients() < 2; }

int CBaseServer::GetMaxHumanPlayers() const {
  const int nMax = SV_GameDLLGetMaxHumanPlayers();
  return nMax != -1 ? nMax : GetMaxClients();
}

int CBaseServer::CountHumanPlayers() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsHumanPlayer() ? 1 : 0;
  return nCount;
}

void CBaseServer::GetMasterServerPlayerCounts(int &nHumans, int &nMaxPlayers, int &nBots) {
  nHumans = CountHumanPlayers();
  const int nLibraryMax = SV_GameDLLGetMaxHumanPlayers();
  nMaxPlayers = nLibraryMax != -1 ? nLibraryMax : m_nMaxClients;
  if (sv_visiblemaxplayers.GetInt() > 0)
    nMaxPlayers = sv_visiblemaxplayers.GetInt();
  nBots = sv.GetNumFakeClients();
}

bool HasSingleHumanClient() {
  if (!sv.IsActive() || sv.GetMaxClients() < 2)
    return false;
  int nHumans = 0;
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    IClient *pClient = sv.GetClient(i);
    nHumans += pClient->IsConnected() && !pClient->IsFakeClient() ? 1 : 0;
  }
  return nHumans == 1;
}
