// A relay connection's life: admission of its first settings, sign-on,
// the stored frames sent as snapshots, rates, chat and the commands a
// spectator may type.
#include "gvtvclient.h"

#include "gvtv_cvars.h"
#include "gvtvserver.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "host/buildnum.h"
#include "host/common.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "inetchannel.h"
#include "net/net.h"
#include "net/netmessages_svc.h"
#include "networktables/dt.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/framesnapshot.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kMinRelayRate = 1000;
constexpr int kMaxRelayRate = 30000;
constexpr double kKeepAliveSeconds = 2.0; // a packet at least this often without new frames
constexpr int kChatLineSize = 128;

// An integer user setting, 0 when missing.
int UserSettingInt(const CBaseClient *pClient, const char *pName) { return Q_atoi(pClient->GetUserSetting(pName)); }

// The value of a variable as text, or the marker of a numeric-only one.
const char *StringOrMarker(const ConVar &var) {
  const char *pValue = var.GetString();
  return pValue ? pValue : "FCVAR_NEVER_AS_STRING";
}

} // namespace

bool GVTV_PasswordMatches(const char *pGiven, const char *pExpected) {
  if (!pGiven)
    pGiven = "";
  if (!pExpected)
    pExpected = "";
  const size_t nGiven = strlen(pGiven);
  const size_t nExpected = strlen(pExpected);
  const size_t nLength = std::max(nGiven, nExpected);
  unsigned nDiffer = nGiven != nExpected ? 1u : 0u;
  for (size_t i = 0; i < nLength; ++i) {
    const unsigned char a = i < nGiven ? static_cast<unsigned char>(pGiven[i]) : 0;
    const unsigned char b = i < nExpected ? static_cast<unsigned char>(pExpected[i]) : 0;
    nDiffer |= unsigned(tolower(a) ^ tolower(b));
  }
  return nDiffer == 0;
}

CGVTVClient::CGVTVClient(int nSlot, CGVTVServer *pServer) {
  m_nPlayerSlot = nSlot;
  m_Server = pServer;
  m_pRelayServer = pServer;
  // Every spectator sees through the master's broadcast player.
  m_nEntityIndex = pServer->GetGVTVSlot() + 1;
  const int nGroupSize = tv_chatgroupsize.GetInt();
  if (nGroupSize < 1)
    Q_strncpy(m_szChatGroup, "all", sizeof(m_szChatGroup));
  else
    Q_snprintf(m_szChatGroup, sizeof(m_szChatGroup), "group%d", nSlot % nGroupSize);
}

CGVTVClient::~CGVTVClient() { memset(m_szPassword, 0, sizeof(m_szPassword)); }

void CGVTVClient::ConnectionClosing(const char *reason) {
  Disconnect("%s", reason && reason[0] ? reason : "Connection closing");
}

void CGVTVClient::ConnectionCrashed(const char *reason) {
  Disconnect("%s", reason && reason[0] ? reason : "Connection lost");
}

void CGVTVClient::PacketStart(int, int) { m_bReceivedPacket = true; }

void CGVTVClient::FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) {
  DevMsg("CGVTVClient::FileRequested: %s.\n", fileName);
  // A relay serves no files.
  if (m_NetChannel)
    m_NetChannel->DenyFile(fileName, transferID, isDemoFile);
}

void CGVTVClient::FileReceived(const char *fileName, unsigned int, bool) {
  DevMsg("CGVTVClient::FileReceived: %s.\n", fileName);
}

void CGVTVClient::FileDenied(const char *fileName, unsigned int, bool) {
  DevMsg("CGVTVClient::FileDenied: %s.\n", fileName);
}

void CGVTVClient::FileSent(const char *fileName, unsigned int, bool) {
  DevMsg("CGVTVClient::FileSent: %s.\n", fileName);
}

void CGVTVClient::Clear() {
  CBaseClient::Clear();
  // The next connection of the slot brings its own.
  memset(m_szPassword, 0, sizeof(m_szPassword));
}

void CGVTVClient::SetConnectPassword(const char *pPassword) {
  Q_strncpy(m_szPassword, pPassword ? pPassword : "", sizeof(m_szPassword));
}

void CGVTVClient::SetRate(int nRate, bool bForce) {
  if (!bForce) {
    if (m_bIsGVTV) {
      nRate = std::clamp(nRate, kMinRelayRate, kMaxRelayRate);
    } else if (tv_maxrate.GetInt() > 0) {
      // A maximum below the minimum caps every spectator at that maximum.
      nRate = std::max(nRate, kMinRelayRate);
      nRate = std::min(nRate, tv_maxrate.GetInt());
    }
  }
  CBaseClient::SetRate(nRate, bForce);
}

void CGVTVClient::SetUpdateRate(int, bool) {
  // The relay's own send rules decide (ShouldSendMessages).
  m_fSnapshotInterval = 0.01f;
}

void CGVTVClient::UpdateUserSettings() {
  m_bNoChat = m_ConVars && m_ConVars->GetInt("tv_nochat", 0) != 0;
  CBaseClient::UpdateUserSettings();
}

CClientFrame *CGVTVClient::GetDeltaFrame(int nTick) { return m_pRelayServer->GetDeltaFrame(nTick); }

bool CGVTVClient::ShouldSendMessages() {
  if (!IsActive())
    return CBaseClient::ShouldSendMessages();
  if (m_NetChannel && m_NetChannel->IsOverflowed()) {
    m_NetChannel->Reset();
    Disconnect("%s overflowed reliable buffer\n", m_Name);
    return false;
  }
  const bool bDue = m_pRelayServer->GetTick() != m_nLastSendTick ||
                    NET_GetTime() > m_fLastSendTime + kKeepAliveSeconds;
  const bool bCanSend = !m_NetChannel || m_NetChannel->CanPacket();
  return bDue && bCanSend;
}

void CGVTVClient::SendSnapshot(CClientFrame *pFrame) {
  CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
  // One relay per process, sending on the main thread: one writer serves all.
  static unsigned char s_SnapshotBuffer[GVTV_COLLECT_BUFFER_SIZE];
  bf_write msg("CGVTVClient::SendSnapshot", s_SnapshotBuffer, sizeof(s_SnapshotBuffer));

  if ((pSnapshot && pSnapshot == m_pLastSnapshot) || m_nForceWaitForTick > 0) {
    if (m_NetChannel)
      m_NetChannel->Transmit(false);
    return;
  }

  CClientFrame *pDeltaFrame = GetDeltaFrame(m_nDeltaTick);
  CClientFrame *pLastSent = GetDeltaFrame(m_nLastSendTick);

  // Every message of the ticks since the last snapshot, once and in tick
  // order; a full update takes only the reliable ones.
  if (pLastSent && m_NetChannel) {
    for (CClientFrame *pStored = pLastSent->m_pNextFrame; pStored; pStored = pStored->m_pNextFrame) {
      auto *pRelayFrame = static_cast<CGVTVFrame *>(pStored);
      m_NetChannel->SendData(pRelayFrame->m_Messages[GVTV_BUF_RELIABLE], true);
      if (pDeltaFrame)
        m_NetChannel->SendData(pRelayFrame->m_Messages[GVTV_BUF_UNRELIABLE], false);
      if (pStored == pFrame)
        break;
    }
  }

  NET_Tick tick(pFrame->m_nTickCount, host_frametime, host_frametime_stddeviation);
  tick.WriteToBuffer(msg);
  if (m_Server->m_pStringTables)
    m_Server->m_pStringTables->WriteUpdateMessage(nullptr, GetMaxAckTickCount(), msg, SV_WriteUpdateStringTable);
  m_Server->WriteDeltaEntities(this, pFrame, pDeltaFrame, msg);

  if (msg.IsOverflowed()) {
    if (!pDeltaFrame) {
      Disconnect("ERROR! Reliable snapshot overflow.");
      return;
    }
    ConMsg("WARNING: msg overflowed for %s\n", m_Name);
    msg.Reset();
  }

  if (pSnapshot != m_pLastSnapshot) {
    if (pSnapshot)
      pSnapshot->AddReference();
    if (m_pLastSnapshot)
      m_pLastSnapshot->ReleaseReference();
    m_pLastSnapshot = pSnapshot;
  }
  m_nLastSendTick = pFrame->m_nTickCount;

  if (m_bFakePlayer) {
    m_nDeltaTick = pFrame->m_nTickCount;
    return;
  }

  bool bSent = false;
  if (!m_NetChannel) {
    bSent = false;
  } else if (pDeltaFrame) {
    bSent = m_NetChannel->SendDatagram(&msg) > 0;
  } else {
    const bool bQueued = m_NetChannel->SendData(msg, true);
    const bool bTransmitted = m_NetChannel->Transmit(false);
    bSent = bQueued && bTransmitted;
    m_nForceWaitForTick = pFrame->m_nTickCount;
  }
  if (!bSent)
    Disconnect("ERROR! Couldn't send snapshot.");
}

bool CGVTVClient::SendSignonData() {
  // A relay sends no class lists: its clients must build the classes from
  // the very tables the game server uses.
  if (m_nSendtableCRC != SendTable_GetCRC()) {
    Disconnect("Server uses different class tables");
    return false;
  }
  SVC_ClassInfo classinfo;
  classinfo.m_bCreateOnClient = true;
  classinfo.m_nNumServerClasses = m_Server->GetNumClasses();
  SendNetMsg(classinfo, true);
  return CBaseClient::SendSignonData();
}

void CGVTVClient::SpawnPlayer() {
  SVC_SetView setView;
  setView.m_nEntityIndex = m_pRelayServer->GetViewEntity();
  SendNetMsg(setView, true);
  m_pRelayServer->BroadcastLocalTitle(this);
  // A new spectator waits "tv_chattimelimit" seconds before its first line.
  m_flLastChatTime = NET_GetTime();
  CBaseClient::SpawnPlayer();
}

bool CGVTVClient::ProcessSetConVar(NET_SetConVar *msg) {
  if (!CBaseClient::ProcessSetConVar(msg))
    return false;
  // Only the settings sent right after connecting decide admission.
  if (m_nSignonState != SIGNONSTATE_CONNECTED)
    return true;
  return CheckAdmission();
}

bool CGVTVClient::ProcessClientInfo(CLC_ClientInfo *msg) {
  // A spectator that called itself a relay here would skip the relay
  // password and could have other spectators sent to an address it names.
  const bool bIsGVTV = m_bIsGVTV;
  const bool bResult = CBaseClient::ProcessClientInfo(msg);
  m_bIsGVTV = bIsGVTV;
  return bResult;
}

bool CGVTVClient::CheckAdmission() {
  m_bIsGVTV = m_ConVars && m_ConVars->GetInt("tv_relay", 0) != 0;

  if (m_bIsGVTV) {
    // Relays are neither dispatched nor restricted by address.
    const char *pRelayPassword = StringOrMarker(tv_relaypassword);
    if (pRelayPassword[0] && Q_stricmp(pRelayPassword, "none") != 0 &&
        !GVTV_PasswordMatches(m_szPassword, pRelayPassword)) {
      Disconnect("Bad relay password");
      return false;
    }
    return true;
  }

  if (m_pRelayServer->DispatchToRelay(this))
    return false;
  const char *pPassword = m_pRelayServer->GetPassword();
  if (pPassword && !GVTV_PasswordMatches(m_szPassword, pPassword)) {
    Disconnect("Bad spectator password");
    return false;
  }
  if (m_NetChannel && !m_pRelayServer->CheckIPRestrictions(m_NetChannel->GetRemoteAddress(), 2)) {
    Disconnect("QuarnTV server is restricted to local spectators (class C).\n");
    return false;
  }
  return true;
}

bool CGVTVClient::ExecuteStringCommand(const char *pCommand) {
  if (CBaseClient::ExecuteStringCommand(pCommand) || !pCommand || !pCommand[0])
    return true;
  CCommand args;
  if (!args.Tokenize(pCommand))
    return true;

  const char *pName = args[0];
  if (!Q_stricmp(pName, "spec_next") || !Q_stricmp(pName, "spec_prev") || !Q_stricmp(pName, "spec_mode")) {
    ClientPrintf("Camera settings can't be changed during a live broadcast.\n");
  } else if (!Q_stricmp(pName, "say") && args.ArgC() > 1) {
    Chat(args[1]);
  } else if (!strcmp(pName, "tv_chatgroup")) {
    if (args.ArgC() < 2)
      ClientPrintf("Your current chat group is \"%s\"\n", m_szChatGroup);
    else
      Q_strncpy(m_szChatGroup, args[1], sizeof(m_szChatGroup));
  } else if (!strcmp(pName, "status")) {
    PrintStatus();
  } else {
    DevMsg("CGVTVClient::ExecuteStringCommand: Unknown command %s.\n", pCommand);
  }
  return true;
}

void CGVTVClient::Chat(const char *pText) {
  const float flLimit = tv_chattimelimit.GetFloat();
  if (flLimit <= 0.0f)
    return; // chat is off
  const double now = NET_GetTime();
  if (now - m_flLastChatTime < double(flLimit))
    return;
  m_flLastChatTime = now;
  char line[kChatLineSize];
  Q_snprintf(line, sizeof(line), "%s : %s", m_Name, pText);
  m_pRelayServer->BroadcastLocalChat(line, m_szChatGroup);
}

void CGVTVClient::PrintStatus() {
  CGVTVServer *pRelay = m_pRelayServer;
  if (pRelay->IsMasterProxy()) {
    IGVTVDirector *pDirector = pRelay->GetDirector();
    ClientPrintf("QuarnTV Master \"%s\", delay %.0f\n", pRelay->GetName(),
                 pDirector ? double(pDirector->GetDelay()) : 0.0);
  } else if (pRelay->GetRelayAddress()) {
    ClientPrintf("QuarnTV Relay \"%s\", connected.\n", pRelay->GetName());
  } else {
    ClientPrintf("QuarnTV Relay \"%s\", not connect.\n", pRelay->GetName());
  }
  ClientPrintf("IP %s:%i, Online %s, Version %i (%s)\n", NET_LocalAddress().ToString(true), pRelay->GetUDPPort(),
               COM_FormatSeconds(int(pRelay->GetOnlineTime())), GetBuildNumber(), "Win32");
  char gameDir[260], mod[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  Q_FileBase(gameDir, mod, sizeof(mod));
  ClientPrintf("Game Time %s, Mod \"%s\", Map \"%s\", Players %i\n", COM_FormatSeconds(int(pRelay->GetTime())), mod,
               pRelay->GetMapName(), pRelay->GetNumPlayers());
  int nProxies, nSlots, nClients;
  pRelay->GetLocalStats(nProxies, nSlots, nClients);
  ClientPrintf("Local Slots %i, Spectators %i, Proxies %i\n", nSlots, nClients - nProxies, nProxies);
  pRelay->GetGlobalStats(nProxies, nSlots, nClients);
  ClientPrintf("Total Slots %i, Spectators %i, Proxies %i\n", nSlots, nClients - nProxies, nProxies);
}

// The relay server's side of its clients.

CBaseClient *CGVTVServer::CreateNewClient(int nSlot) { return new CGVTVClient(nSlot, this); }

IClient *CGVTVServer::ConnectClient(const netadr_t &adr, int protocol, int challenge, int authProtocol,
                                    const char *name, const char *password, const char *hashedCDkey, int cdKeyLen,
                                    SplitPlayerList &splitPlayers, bool isClientLowViolence,
                                    int nCrossPlayPlatform) {
  IClient *pClient = CBaseServer::ConnectClient(adr, protocol, challenge, authProtocol, name, password,
                                                hashedCDkey, cdKeyLen, splitPlayers, isClientLowViolence,
                                                nCrossPlayPlatform);
  // The password is checked once the client's first settings tell a
  // spectator from a relay.
  if (pClient)
    static_cast<CGVTVClient *>(static_cast<CBaseClient *>(pClient))->SetConnectPassword(password);
  return pClient;
}

void CGVTVServer::SendClientMessages(bool) {
  for (CBaseClient *pBase : m_Clients) {
    auto *pClient = static_cast<CGVTVClient *>(pBase);
    if (!pClient->ShouldSendMessages())
      continue;
    if (m_pCurrentFrame && pClient->IsActive())
      pClient->SendSnapshot(m_pCurrentFrame);
    else if (pClient->m_NetChannel)
      pClient->m_NetChannel->Transmit(false);
    pClient->UpdateSendState();
    pClient->m_fLastSendTime = NET_GetTime();
  }
}

bool CGVTVServer::DispatchToRelay(CBaseClient *pSpectator) {
  const int nMode = tv_dispatchmode.GetInt();
  if (nMode < 1)
    return false;

  float flBestRatio = 1.0f;
  CBaseClient *pBest = nullptr;
  for (CBaseClient *pRelay : m_Clients) {
    if (pRelay == pSpectator || !pRelay->IsConnected() || !pRelay->IsGVTV())
      continue;
    const int nClients = UserSettingInt(pRelay, "gvtv_clients");
    const int nSlots = UserSettingInt(pRelay, "gvtv_slots");
    if (nSlots <= 0 || nSlots < nClients)
      continue;
    const float flRatio = float(nClients) / float(nSlots);
    // Slot order: on equal ratios the first found stays.
    if (flRatio < flBestRatio) {
      flBestRatio = flRatio;
      pBest = pRelay;
    }
  }

  if (!pBest) {
    if (nMode == 2) {
      pSpectator->Disconnect("No QuarnTV relay available");
      return true;
    }
    return false;
  }
  if (nMode == 1 && GetMaxClients() > 0) {
    const float flOwnLoad = std::min(1.25f * float(GetNumClients()) / float(GetMaxClients()), 1.0f);
    if (flBestRatio > flOwnLoad)
      return false;
  }

  // The relay reports its own address; only a well-formed one goes into
  // the command the spectator's game runs, rewritten from its parts.
  const char *pReported = pBest->GetUserSetting("gvtv_addr");
  if (!pReported || !pReported[0])
    return false;
  netadr_t relayAddress;
  relayAddress.SetFromString(pReported, false);
  if (!relayAddress.IsValid())
    return false;
  char pAddress[64];
  Q_strncpy(pAddress, relayAddress.ToString(), sizeof(pAddress));
  INetChannel *pChannel = pSpectator->GetNetChannel();
  ConMsg("Redirecting spectator %s to QuarnTV relay %s\n", pChannel ? pChannel->GetAddress() : "", pAddress);

  SVC_ServerInfo serverinfo;
  FillServerInfo(serverinfo);
  pSpectator->SendNetMsg(serverinfo, true);
  char command[128];
  Q_snprintf(command, sizeof(command), "connect %s\n", pAddress);
  NET_StringCmd connect(command);
  pSpectator->SendNetMsg(connect, true);

  // Counted at once, so that spectators arriving before the relay's next
  // report spread over the relays.
  char count[16];
  Q_snprintf(count, sizeof(count), "%d", UserSettingInt(pBest, "gvtv_clients") + 1);
  pBest->SetUserCVar("gvtv_clients", count);
  return true;
}
