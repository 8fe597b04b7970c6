// The relay server's life: start as master, the per-frame work, the choice
// of the frame on air, events and the statistics of the relay tree.
#include "gvtvserver.h"

#include "gvtv_cvars.h"
#include "gvtv_demo.h"
#include "gvtvclient.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "cmodel/cmodel.h"
#include "host/engine.h"
#include "host/host_frame.h"
#include "host/host_neighbours.h"
#include "host/host_systems.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "net/net.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "playerstate.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_client.h"
#include "server/sv_vis.h"
#include "server_class.h"

#include <algorithm>
#include <cstring>

CGVTVServer *g_pRelayServer = nullptr;

namespace {

// Visibility bytes of the master's frame restriction: 65536 clusters.
constexpr int kPVSBytes = 8192;

const char *StringOrMarker(const ConVar &var) {
  const char *pValue = var.GetString();
  return pValue ? pValue : "FCVAR_NEVER_AS_STRING";
}

// The relay data of an entity in a snapshot, found by halving the sorted
// entity indices; none when the snapshot has none for it.
const CRelayEntityData *FindRelayData(const CFrameSnapshot *pSnapshot, int nEntity) {
  if (!pSnapshot || !pSnapshot->m_pRelayEntityData || !pSnapshot->m_pOccupied)
    return nullptr;
  const unsigned short *pBegin = pSnapshot->m_pOccupied;
  const unsigned short *pEnd = pBegin + pSnapshot->m_nOccupied;
  const unsigned short *pFound = std::lower_bound(pBegin, pEnd, static_cast<unsigned short>(nEntity));
  if (pFound == pEnd || *pFound != nEntity)
    return nullptr;
  return &pSnapshot->m_pRelayEntityData[pFound - pBegin];
}

} // namespace

CGVTVServer::CGVTVServer() : m_StringTables(false) {
  m_pDemoRecorder = std::make_unique<CGVTVDemoRecorder>(this);
  m_RootAddress.Clear();
  m_RootAddress.SetType(NA_IP);
  m_LocalAddress.Clear();
  m_ClientState.m_pRelayServer = this;
}

CGVTVServer::~CGVTVServer() {
  m_nListenerDebugID = EVENT_DEBUG_ID_SHUTDOWN;
  g_GameEventManager.RemoveListener(this);
  m_pDemoRecorder.reset();
  m_CollectFrame.SetSnapshot(nullptr);
  DeleteClientFrames(-1);
  m_pStringTables = nullptr; // m_StringTables is ours, not the base's to free
  m_DeltaCache.Flush();
}

float CGVTVServer::GetOnlineTime() { return std::max(0.0f, float(NET_GetTime()) - m_flStartTime); }

void CGVTVServer::GetLocalStats(int &proxies, int &slots, int &clients) {
  proxies = GetNumProxies();
  slots = GetMaxClients();
  clients = GetNumClients();
}

void CGVTVServer::GetRelayStats(int &proxies, int &slots, int &clients) {
  proxies = slots = clients = 0;
  for (CBaseClient *pClient : m_Clients) {
    if (!pClient->IsConnected() || !pClient->IsGVTV())
      continue;
    proxies += Q_atoi(pClient->GetUserSetting("gvtv_proxies"));
    slots += Q_atoi(pClient->GetUserSetting("gvtv_slots"));
    clients += Q_atoi(pClient->GetUserSetting("gvtv_clients"));
  }
}

void CGVTVServer::GetGlobalStats(int &proxies, int &slots, int &clients) {
  if (IsMasterProxy()) {
    GetRelayStats(m_nGlobalProxies, m_nGlobalSlots, m_nGlobalClients);
    m_nGlobalSlots += GetMaxClients();
    m_nGlobalClients += GetNumClients();
  }
  proxies = m_nGlobalProxies;
  slots = m_nGlobalSlots;
  clients = m_nGlobalClients;
}

const netadr_t *CGVTVServer::GetRelayAddress() {
  if (IsMasterProxy()) {
    m_LocalAddress = NET_LocalAddress();
    return &m_LocalAddress;
  }
  // A relay answers with its upstream channel's address; it has none while
  // it is not connected to one.
  if (INetChannel *pChannel = m_ClientState.m_NetChannel)
    return &pChannel->GetRemoteAddress();
  return nullptr;
}

const char *CGVTVServer::GetName() const { return StringOrMarker(tv_name); }

const char *CGVTVServer::GetPassword() const {
  const char *pPassword = tv_password.GetString();
  if (!pPassword || !pPassword[0] || Q_stricmp(pPassword, "none") == 0)
    return nullptr;
  return pPassword;
}

void CGVTVServer::SetMaxClients(int number) { m_nMaxClients = std::clamp(number, 0, GVTV_MAX_CLIENTS); }

void CGVTVServer::Init(bool isDedicated) {
  CBaseServer::Init(isDedicated);
  m_Socket = NS_GVTV;
  m_bMasterOnly = CommandLine()->FindParm("-tvmasteronly") != 0;
}

void CGVTVServer::Clear() {
  // The string tables are our own container; the base must not free them.
  m_pStringTables = nullptr;
  CBaseServer::Clear();
  m_pDirector = nullptr;
  m_pMasterClient = nullptr;
  // An idle upstream connection has nothing to clear (and a master in a
  // game process must not tear down the local client's decoders).
  if (m_ClientState.m_nSignonState > SIGNONSTATE_NONE)
    m_ClientState.Clear();
  m_ClientState.m_pCurrentClientFrame = nullptr; // the stored frames go below
  m_pGameServer = nullptr;
  m_nFirstTick = -1;
  m_nLastTick = 0;
  m_nTickCount = 0;
  m_pCurrentFrame = nullptr;
  m_nPlayerSlot = 0;
  m_nViewEntity = 1;
  m_flStartTime = 0.0f;
  m_nGameServerMaxClients = 0;
  m_flNextStatsTime = 0.0f;
  m_CollectFrame.FreeBuffers();
  m_CollectFrame.SetSnapshot(nullptr);
  m_vPVSOrigin.Init(0.0f, 0.0f, 0.0f);
  DeleteClientFrames(-1);
  m_DeltaCache.Flush();
  m_FrameCache.RemoveAll();
  m_StringTables.RemoveAllTables();
  framesnapshotmanager.SetRelayActive(false);
}

void CGVTVServer::Shutdown() {
  m_pDemoRecorder->StopRecording();
  // The master client's disconnection clears it, and clearing the relay's
  // proxy shuts the relay down: forget it first so that runs once.
  if (CGameClient *pMaster = m_pMasterClient) {
    m_pMasterClient = nullptr;
    pMaster->Disconnect("QuarnTV stop.");
    if (m_pDirector)
      m_pDirector->SetGVTVServer(nullptr);
  } else {
    m_ClientState.m_ConnectAddresses.RemoveAll();
    m_ClientState.Disconnect(true);
  }
  g_GameEventManager.RemoveListener(this);
  // The base shutdown ends in Clear, which frees the stored frames and the
  // tables; it returns early for a server that never became active.
  CBaseServer::Shutdown();
  Clear();
}

void CGVTVServer::FillServerInfo(SVC_ServerInfo &serverinfo) {
  CBaseServer::FillServerInfo(serverinfo);
  serverinfo.m_nPlayerSlot = m_nPlayerSlot;
  serverinfo.m_nMaxClients = m_nGameServerMaxClients;
}

void CGVTVServer::StartMaster(CGameClient *pClient) {
  Clear();
  if (!pClient) {
    ConMsg("QuarnTV client not found.\n");
    return;
  }
  m_pDirector = Sys_GetGVTVDirector();
  if (!m_pDirector) {
    ConMsg("Mod doesn't support QuarnTV. No director module found.\n");
    return;
  }

  m_pMasterClient = pClient;
  pClient->m_bIsGVTV = true;
  if (serverGameClients && pClient->GetEdict()) {
    if (CPlayerState *pState = serverGameClients->GetPlayerState(pClient->GetEdict()))
      pState->hltv = true;
  }

  m_pGameServer = pClient->m_Server;
  pClient->SetUserCVar("name", tv_name.GetString());
  pClient->SetUserCVar("cl_team", "1");
  pClient->SetUserCVar("rate", "30000");
  pClient->SetUserCVar("cl_updaterate", "22");
  pClient->SetUserCVar("cl_interp_ratio", "1.0");
  pClient->SetUserCVar("cl_predict", "0");

  m_nViewEntity = pClient->GetPlayerSlot() + 1;
  m_nPlayerSlot = pClient->GetPlayerSlot();
  m_nGameServerMaxClients = m_pGameServer->GetMaxClients();
  m_nServerClasses = m_pGameServer->m_nServerClasses;
  m_nServerClassBits = m_pGameServer->m_nServerClassBits;
  m_nMapCRC = m_pGameServer->m_nMapCRC;
  m_nClientLibCRC = m_pGameServer->m_nClientLibCRC;
  m_flTickInterval = m_pGameServer->GetTickInterval();

  m_CollectFrame.AllocBuffers();
  InstallStringTables();

  m_pDirector->SetGVTVServer(this);
  if (const char **ppEvents = m_pDirector->GetModEvents()) {
    for (; *ppEvents; ++ppEvents) {
      CGameEventDescriptor *pDescriptor = g_GameEventManager.GetEventDescriptor(*ppEvents);
      if (pDescriptor)
        g_GameEventManager.AddListener(static_cast<IGameEventListener2 *>(this), pDescriptor,
                                       GAMEEVENT_CLIENTSTUB);
      else
        DevMsg("CGVTVServer::StartMaster: game event %s not found.\n", *ppEvents);
    }
  }

  // The game server's sign-on data, shared rather than copied.
  bf_write &gameSignon = m_pGameServer->m_Signon;
  m_Signon.StartWriting(gameSignon.GetBasePointer(), gameSignon.GetMaxNumBits() / 8,
                        gameSignon.GetNumBitsWritten());
  Q_strncpy(m_szMapName, m_pGameServer->m_szMapName, sizeof(m_szMapName));
  Q_strncpy(m_szSkyName, m_pGameServer->m_szSkyName, sizeof(m_szSkyName));

  NET_ListenSocket(m_Socket, true);

  pClient->ExecuteStringCommand("spectate");
  pClient->UpdateUserSettings();
  --pClient->m_nSignonTick; // changes of this tick count as newer than its sign-on

  if (m_bMasterOnly)
    tv_maxclients.SetValue(std::min(tv_maxclients.GetInt(), 1));
  SetMaxClients(tv_maxclients.GetInt());

  ++m_nSpawnCount;
  m_bSignonPhase = false;
  m_flStartTime = float(NET_GetTime());
  m_State = ss_active;
  framesnapshotmanager.SetRelayActive(true);

  m_pDemoRecorder->StopRecording();
  if (tv_autorecord.GetBool())
    m_pDemoRecorder->StartAutoRecording();

  ReconnectClients();
}

void CGVTVServer::Changelevel() {
  m_pDemoRecorder->StopRecording();
  InactivateAllClients();
  DeleteClientFrames(-1);
  m_pCurrentFrame = nullptr;
  m_ClientState.m_pCurrentClientFrame = nullptr;
  m_FrameCache.RemoveAll();
}

void CGVTVServer::InstallStringTables() {
  CNetworkStringTableContainer *pGameTables = networkStringTableContainerServer;
  m_pStringTables = &m_StringTables;
  m_StringTables.AllowCreation(true);
  m_StringTables.EnableRollback(true);
  const int nTables = pGameTables ? pGameTables->GetNumTables() : 0;
  for (int i = 0; i < nTables; ++i) {
    CNetworkStringTable *pGameTable = pGameTables->GetTableInternal(i);
    if (!pGameTable)
      continue;
    INetworkStringTable *pCreated = m_StringTables.CreateStringTable(
        pGameTable->GetTableName(), pGameTable->GetMaxStrings(),
        pGameTable->IsUserDataFixedSize() ? pGameTable->GetUserDataSize() : 0,
        pGameTable->IsUserDataFixedSize() ? pGameTable->GetUserDataSizeBits() : 0,
        pGameTable->IsUsingDictionary());
    if (!pCreated) {
      DevMsg("SV_InstallGVTVStringTableMirrors! Missing client table \"%s\".\n ", pGameTable->GetTableName());
      continue;
    }
    CNetworkStringTable *pMirror = m_StringTables.GetTableInternal(pCreated->GetTableId());
    pMirror->CopyStringTable(pGameTable);
    pGameTable->SetMirrorTable(pMirror);
  }
  m_StringTables.AllowCreation(false);
}

void CGVTVServer::RestoreTick(int nTick) {
  for (int i = 0; i < m_StringTables.GetNumTables(); ++i) {
    if (CNetworkStringTable *pTable = m_StringTables.GetTableInternal(i))
      pTable->RestoreTick(nTick);
  }
}

void CGVTVServer::RunFrame() {
  NET_RunFrame(Engine_Time());
  if (m_ClientState.m_nSignonState > SIGNONSTATE_NONE) {
    NET_ProcessSocket(m_ClientState.m_Socket, &m_ClientState);
    m_ClientState.RunFrame();
    m_ClientState.SendPacket();
  }
  if (!IsActive())
    return;
  if (host_frametime > 0.0f)
    m_flFPS = m_flFPS * 0.99f + 0.01f / host_frametime;
  // A loaded demo is held for editing, not broadcast.
  if (m_bPlayingBack)
    return;
  UpdateTick();
  CBaseServer::RunFrame();
  UpdateStats();
  SendClientMessages(true);
  UpdateMasterServer();
}

void CGVTVServer::UpdateTick() {
  if (m_nFirstTick < 0) {
    m_nTickCount = 0;
    m_pCurrentFrame = nullptr;
    return;
  }
  int nWanted = m_nLastTick;
  if (IsMasterProxy() && m_pDirector) {
    const int nDirectorTick = m_pDirector->GetDirectorTick();
    nWanted = nDirectorTick >= m_nFirstTick ? nDirectorTick : m_nFirstTick;
  }
  CClientFrame *pFrame = GetClientFrame(nWanted, false);
  if (!pFrame || pFrame == m_pCurrentFrame)
    return;

  m_pCurrentFrame = pFrame;
  m_nTickCount = pFrame->m_nTickCount;
  if (IsMasterProxy()) {
    RestoreTick(m_nTickCount);
    if (tv_transmitall.GetInt() == 0)
      EntityPVSCheck(pFrame);
  } else {
    m_DeltaCache.SetTick(m_nTickCount, pFrame->m_nLastEntity + 1);
  }

  if (m_flTickInterval > 0.0f) {
    const int nOldest = int(float(m_nTickCount) - GVTV_KEEP_SECONDS / m_flTickInterval);
    if (nOldest > 0)
      DeleteClientFrames(nOldest);
  }
  m_FrameCache.RemoveAll();
}

void CGVTVServer::EntityPVSCheck(CClientFrame *pFrame) {
  static unsigned char s_PVS[kPVSBytes];
  const int nClusters = CM_NumClusters();
  const int nPVSSize = std::min(kPVSBytes, (nClusters + 7) / 8);
  SV_ResetPVS(s_PVS, nPVSSize);

  CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
  const int nViewEntity = m_pDirector ? m_pDirector->GetPVSEntity() : 0;
  if (pSnapshot && nViewEntity > 0) {
    if (const CRelayEntityData *pData = FindRelayData(pSnapshot, nViewEntity))
      m_vPVSOrigin.Init(pData->origin[0], pData->origin[1], pData->origin[2]);
  } else if (m_pDirector) {
    m_vPVSOrigin = m_pDirector->GetPVSOrigin();
  }
  SV_AddOriginToFatVisibility(m_vPVSOrigin);

  int nLastEntity = 0;
  for (int i = 0; i <= pFrame->m_nLastEntity && i < MAX_EDICTS; ++i) {
    if (!pFrame->m_TransmitBits.IsBitSet(i))
      continue;
    bool bKeep = true;
    if (!pFrame->m_pRelayAlwaysBits || !pFrame->m_pRelayAlwaysBits->IsBitSet(i)) {
      if (const CRelayEntityData *pData = FindRelayData(pSnapshot, i)) {
        const uint32 nNodeCluster = pData->m_nNodeCluster;
        if (nNodeCluster & 0x80000000u) {
          bKeep = CM_HeadnodeVisible(int(nNodeCluster & 0x7FFFFFFFu), s_PVS, nPVSSize);
        } else {
          const int nCluster = int(nNodeCluster);
          bKeep = nCluster / 8 < nPVSSize && (s_PVS[nCluster >> 3] & (1 << (nCluster & 7))) != 0;
        }
      }
    }
    if (bKeep)
      nLastEntity = i;
    else
      pFrame->m_TransmitBits.Clear(i);
  }
  pFrame->m_nLastEntity = nLastEntity;
}

bool CGVTVServer::SendNetMsg(INetMessage &msg, bool, bool) {
  if (m_bSignonPhase)
    return msg.WriteToBuffer(m_Signon);
  int nBuffer = GVTV_BUF_UNRELIABLE;
  if (msg.IsReliable()) {
    nBuffer = GVTV_BUF_RELIABLE;
  } else {
    switch (msg.GetType()) {
    case svc_Sounds:
      nBuffer = GVTV_BUF_SOUNDS;
      break;
    case svc_VoiceData:
      nBuffer = GVTV_BUF_VOICE;
      break;
    case svc_TempEntities:
      nBuffer = GVTV_BUF_TEMPENTS;
      break;
    default:
      break;
    }
  }
  return msg.WriteToBuffer(m_CollectFrame.m_Messages[nBuffer]);
}

bf_write *CGVTVServer::GetBuffer(int nBuffer) {
  if (nBuffer < 0 || nBuffer >= GVTV_BUF_COUNT)
    return nullptr;
  return &m_CollectFrame.m_Messages[nBuffer];
}

namespace {

// A game-event message over its own 1024 bytes.
class CGVTVEventMessage {
public:
  // False when the event does not serialize.
  bool Serialize(IGameEvent *event, bool bReliable) {
    m_Msg.m_DataOut.StartWriting(m_Data, sizeof(m_Data));
    if (!g_GameEventManager.SerializeEvent(event, &m_Msg.m_DataOut))
      return false;
    m_Msg.m_nLength = m_Msg.m_DataOut.GetNumBitsWritten();
    m_Msg.SetReliable(bReliable);
    return true;
  }
  SVC_GameEvent &Message() { return m_Msg; }

private:
  unsigned char m_Data[GVTV_EVENT_BUFFER_SIZE];
  SVC_GameEvent m_Msg;
};

} // namespace

void CGVTVServer::FireGameEvent(IGameEvent *event) {
  if (!IsActive() || !event)
    return;
  CGVTVEventMessage msg;
  if (!msg.Serialize(event, true)) {
    DevMsg("CGVTVServer::FireGameEvent: failed to serialize event '%s'.\n", event->GetName());
    return;
  }
  SendNetMsg(msg.Message());
}

void CGVTVServer::BroadcastEvent(IGameEvent *event) {
  if (!event)
    return;
  CGVTVEventMessage msg;
  if (!msg.Serialize(event, true)) {
    DevMsg("CGVTVServer: failed to serialize event '%s'.\n", event->GetName());
    return;
  }
  BroadcastMessage(msg.Message(), true, true);
  if (tv_debug.GetBool())
    Msg("QuarnTV broadcast event: %s\n", event->GetName());
}

void CGVTVServer::BroadcastEventLocal(IGameEvent *event, bool bReliable) {
  if (!event)
    return;
  CGVTVEventMessage msg;
  if (!msg.Serialize(event, bReliable)) {
    DevMsg("CGVTVServer: failed to serialize local event '%s'.\n", event->GetName());
    return;
  }
  for (CBaseClient *pClient : m_Clients) {
    if (!pClient->IsActive() || !pClient->IsSpawned() || pClient->IsGVTV())
      continue;
    if (!pClient->SendNetMsg(msg.Message()) && bReliable)
      DevMsg("BroadcastMessage: Reliable broadcast message overflow for client %s", pClient->GetClientName());
  }
  if (tv_debug.GetBool())
    Msg("QuarnTV broadcast local event: %s\n", event->GetName());
}

void CGVTVServer::BroadcastLocalTitle(CBaseClient *pClient) {
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("gvtv_title", true);
  if (!pEvent)
    return;
  pEvent->SetString("text", StringOrMarker(tv_title));
  CGVTVEventMessage msg;
  if (!msg.Serialize(pEvent, true)) {
    DevMsg("CGVTVServer: failed to serialize title '%s'.\n", pEvent->GetName());
    g_GameEventManager.FreeEvent(pEvent);
    return;
  }
  if (pClient) {
    pClient->SendNetMsg(msg.Message(), false, false);
  } else {
    for (CBaseClient *pSpectator : m_Clients) {
      if (pSpectator->IsActive() && !pSpectator->IsGVTV())
        pSpectator->SendNetMsg(msg.Message(), false, false);
    }
  }
  g_GameEventManager.FreeEvent(pEvent);
}

void CGVTVServer::BroadcastLocalChat(const char *pText, const char *pGroup) {
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("gvtv_chat", true);
  if (!pEvent)
    return;
  pEvent->SetString("text", pText);
  CGVTVEventMessage msg;
  if (!msg.Serialize(pEvent, false)) {
    DevMsg("CGVTVServer: failed to serialize chat '%s'.\n", pEvent->GetName());
    g_GameEventManager.FreeEvent(pEvent);
    return;
  }
  for (CBaseClient *pBase : m_Clients) {
    auto *pSpectator = static_cast<CGVTVClient *>(pBase);
    if (!pSpectator->IsActive() || !pSpectator->IsSpawned() || pSpectator->IsGVTV() || pSpectator->IsNoChat() ||
        strcmp(pSpectator->GetChatGroup(), pGroup) != 0)
      continue;
    pSpectator->SendNetMsg(msg.Message(), false, false);
  }
  g_GameEventManager.FreeEvent(pEvent);
}

void CGVTVServer::UpdateStats() {
  const float flNow = float(NET_GetTime());
  if (m_flNextStatsTime > flNow)
    return;
  m_flNextStatsTime = flNow + GVTV_STATS_INTERVAL;

  IGameEvent *pEvent = nullptr;
  if (IsMasterProxy() || m_ClientState.IsConnected()) {
    int nProxies, nSlots, nClients;
    GetGlobalStats(nProxies, nSlots, nClients);
    pEvent = g_GameEventManager.CreateEvent("gvtv_status", true);
    if (pEvent) {
      char address[64];
      if (IsMasterProxy() || tv_overridemaster.GetBool())
        Q_snprintf(address, sizeof(address), "%s:%u", NET_LocalAddress().ToString(true),
                   unsigned(GetUDPPort()));
      else
        Q_strncpy(address, m_RootAddress.ToString(), sizeof(address));
      pEvent->SetString("master", address);
      pEvent->SetInt("clients", nClients);
      pEvent->SetInt("slots", nSlots);
      pEvent->SetInt("proxies", nProxies);
    }
  } else {
    pEvent = g_GameEventManager.CreateEvent("gvtv_message", true);
    if (pEvent)
      pEvent->SetString("text", "QuarnTV reconnecting ...");
  }
  if (!pEvent)
    return;
  if (IsMasterProxy()) {
    g_GameEventManager.FireEvent(pEvent);
  } else {
    BroadcastEvent(pEvent);
    g_GameEventManager.FreeEvent(pEvent);
  }
}

CClientFrame *CGVTVServer::GetDeltaFrame(int nTick) {
  if (tv_deltacache.GetInt() == 0)
    return GetClientFrame(nTick, true);
  for (const CFrameCacheEntry_s &entry : m_FrameCache) {
    if (entry.nTick == nTick)
      return entry.pFrame;
  }
  CFrameCacheEntry_s entry;
  entry.nTick = nTick;
  entry.pFrame = GetClientFrame(nTick, true);
  m_FrameCache.AddToTail(entry);
  return entry.pFrame;
}

// The engine's side of the relay: the host frame, start-up and shutdown.

void GVTV_Init() {}

void GVTV_Shutdown() {
  if (!g_pRelayServer)
    return;
  g_pRelayServer->Shutdown();
  delete g_pRelayServer;
  g_pRelayServer = nullptr;
}

void CHostSystems::RelayServerFrame() {
  if (g_pRelayServer)
    g_pRelayServer->RunFrame();
}
