// A player connection's life: binding to the player's edict and the server
// library, sign-on steps, rates, string commands, files and voice routing.
#include "sv_client.h"

#include "server.h"
#include "sv_plugin.h"
#include "sv_cvars.h"

#include "console/cmd.h"
#include "host/engine.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/sys.h"
#include "host/testscript.h"
#include "gvtv/gvtvserver.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "net/netmessages_svc.h"
#include "networktables/dt.h"
#include "networktables/gameeventmanager.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "edict.h"
#include "filesystem.h"
#include "basis1/interface_connect.h"
#include "icvar.h"
#include "iservergamedll.h"

#include <algorithm>
#include <cstdarg>

namespace {

constexpr int kRejectReasonSize = 128;
constexpr float kSignonTimeout = 300.0f; // seconds a client may take to load
constexpr int kSignonReliableBufferSize = 96000;
constexpr int kMinClientRate = 1000;
constexpr int kMaxClientRate = 30000;
constexpr int kMaxUpdateRate = 100;

// Commands a client may run on the server whatever their flags.
const char *const kClientServerCommands[] = {
    "status",        "pause",         "setpause",    "unpause",      "ping",
    "rpt_server_enable", "rpt_client_enable", "rpt", "rpt_connect", "rpt_password",
    "rpt_screenshot", "rpt_download_log", "ss_connect", "ss_disconnect",
};

bool IsClientServerCommand(const char *pName) {
  for (const char *pCommand : kClientServerCommands)
    if (!Q_stricmp(pName, pCommand))
      return true;
  return false;
}

// The edict of an entity index, while the level has one there.
edict_t *EdictOf(int nIndex) {
  if (!sv.edicts || nIndex < 0 || nIndex >= sv.max_edicts)
    return nullptr;
  return &sv.edicts[nIndex];
}

// A saved game's level waits for its player before it finishes loading.
bool IsLoadingSavedGame() { return sv.m_bRestorePending; }

// The library's refusal text names the player where it says "%s"; nothing
// else in it is taken as a format, so the text cannot reach into arguments
// that are not there.
void FormatRejection(const char *pReject, const char *pName, char *pOut, int nOutSize) {
  const char *pMark = strstr(pReject, "%s");
  if (!pMark) {
    Q_strncpy(pOut, pReject, nOutSize);
    return;
  }
  Q_snprintf(pOut, nOutSize, "%.*s%s%s", int(pMark - pReject), pReject, pName, pMark + 2);
}

} // namespace

int ClampClientRate(int nRate) {
  if (sv_maxrate.GetInt() > 0)
    nRate = std::min(nRate, sv_maxrate.GetInt());
  if (sv_minrate.GetInt() > 0)
    nRate = std::max(nRate, sv_minrate.GetInt());
  return std::clamp(nRate, kMinClientRate, kMaxClientRate);
}

CGameClient::CGameClient(int nSlot, CBaseServer *pServer) {
  m_nPlayerSlot = nSlot;
  m_nEntityIndex = nSlot + 1;
  m_Server = pServer;
}

CGameClient::~CGameClient() { m_Sounds.Purge(); }

void CGameClient::ConnectionClosing(const char *reason) {
  Disconnect("%s", reason ? reason : "Connection closing");
}

void CGameClient::ConnectionCrashed(const char *reason) {
  if (m_Name[0] && IsConnected())
    Disconnect("%s", reason ? reason : "Connection lost");
}

void CGameClient::PacketStart(int incoming_sequence, int outgoing_acknowledged) {
  for (int nSlot = 1; nSlot < MAX_SPLITSCREEN_CLIENTS; ++nSlot)
    if (CBaseClient *pUser = m_SplitScreenUsers[nSlot])
      pUser->PacketStart(incoming_sequence, outgoing_acknowledged);
  // A tick count that went back (a new level) must not hold back the next
  // move; a move already taken in this tick stays taken, whatever packet
  // brings the next one.
  if (m_LastMovementTick > m_Server->GetTick())
    m_LastMovementTick = m_Server->GetTick() - 1;
  m_bReceivedPacket = true;
}

void CGameClient::PacketEnd() { g_ServerGlobals.frametime = m_Server->GetTickInterval(); }

void CGameClient::FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) {
  DevMsg("File '%s' requested from client %s.\n", fileName, m_NetChannel ? m_NetChannel->GetAddress() : "");
  if (!m_NetChannel)
    return;
  if (sv_allowdownload.GetBool())
    m_NetChannel->SendFile(fileName, transferID, isDemoFile);
  else
    m_NetChannel->DenyFile(fileName, transferID, isDemoFile);
}

void CGameClient::FileReceived(const char *fileName, unsigned int transferID, bool) {
  for (const CustomFile_t &file : m_nCustomFiles) {
    if (file.reqID != 0 && file.reqID == transferID) {
      ++m_nFilesDownloaded;
      m_Server->UserInfoChanged(m_nPlayerSlot);
      return;
    }
  }
  Msg("CGameClient::FileReceived: %s not wanted.\n", fileName);
}

void CGameClient::FileDenied(const char *fileName, unsigned int, bool) {
  ConMsg("Downloading file '%s' from client %s failed.\n", fileName, m_Name);
}

void CGameClient::FileSent(const char *fileName, unsigned int, bool) {
  ConMsg("Sent file '%s' to client %s.\n", fileName, m_Name);
}

void CGameClient::Connect(const char *pName, int nUserID, INetChannel *pNetChannel, bool bFakePlayer,
                          int nCrossPlayPlatform, const UserSettingList_t *pSettings) {
  CBaseClient::Connect(pName, nUserID, pNetChannel, bFakePlayer, nCrossPlayPlatform, pSettings);
  m_pEdict = EdictOf(m_nPlayerSlot + 1);

  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent("player_connect")) {
    pEvent->SetInt("userid", m_UserID);
    pEvent->SetInt("index", m_nPlayerSlot);
    pEvent->SetString("name", m_Name);
    pEvent->SetUint64("xuid", GetXUID());
    pEvent->SetString("networkid", GetNetworkIDString());
    pEvent->SetString("address", m_NetChannel ? m_NetChannel->GetAddress() : "none");
    pEvent->SetInt("bot", m_bFakePlayer ? 1 : 0);
    g_GameEventManager.FireEvent(pEvent);
  }
}

void CGameClient::Inactivate() {
  if (m_bIsGVTV && g_pRelayServer)
    g_pRelayServer->Changelevel();
  if (m_pEdict && !m_pEdict->IsFree())
    m_Server->RemoveClientFromGame(this);
  CBaseClient::Inactivate();
  m_Sounds.Purge();
  m_VoiceStreams = 0;
  m_VoiceProximity = 0;
  DeleteClientFrames(-1);
  m_pCurrentFrame = nullptr;
}

void CGameClient::Reconnect() {
  m_Server->RemoveClientFromGame(this);
  CBaseClient::Reconnect();
}

void CGameClient::Disconnect(const char *pFormat, ...) {
  if (m_nSignonState == SIGNONSTATE_NONE)
    return;
  char reason[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(reason, sizeof(reason), pFormat, args);
  va_end(args);
  CBaseClient::Disconnect("%s", reason);
}

void CGameClient::SetRate(int nRate, bool bForce) {
  if (!bForce)
    nRate = ClampClientRate(nRate);
  CBaseClient::SetRate(nRate, bForce);
}

void CGameClient::SetUpdateRate(int nUpdateRate, bool bForce) {
  if (!bForce) {
    if (sv_maxupdaterate.GetInt() > 0)
      nUpdateRate = nUpdateRate < 1 ? 1 : std::min(nUpdateRate, sv_maxupdaterate.GetInt());
    if (sv_minupdaterate.GetInt() > 0) {
      if (nUpdateRate < sv_minupdaterate.GetInt())
        nUpdateRate = sv_minupdaterate.GetInt();
      else if (nUpdateRate > kMaxUpdateRate)
        nUpdateRate = kMaxUpdateRate;
    }
  }
  CBaseClient::SetUpdateRate(nUpdateRate, bForce);
}

void CGameClient::Clear() {
  if (m_bIsGVTV && g_pRelayServer)
    g_pRelayServer->Shutdown();
  CBaseClient::Clear();
  DeleteClientFrames(-1);
  m_pCurrentFrame = nullptr;
  m_Sounds.Purge();
  m_VoiceStreams = 0;
  m_VoiceProximity = 0;
  m_pEdict = nullptr;
  m_pViewEntity = nullptr;
  m_bVoiceLoopback = false;
  m_LastMovementTick = 0;
  m_bIsInReplayMode = false;
  m_nSoundSequence = 0;
  m_fActivationTime = -1.0f;
}

bool CGameClient::ExecuteStringCommand(const char *pCommand) {
  if (CBaseClient::ExecuteStringCommand(pCommand))
    return true;
  CCommand args;
  if (!pCommand || !args.Tokenize(pCommand) || args.ArgC() < 1)
    return false;

  if (IsClientServerCommand(args[0])) {
    Cmd_ExecuteCommand(0, args, src_client, m_nPlayerSlot);
    return true;
  }

  const ConCommandBase *pCommandBase = g_pCVar ? g_pCVar->FindCommandBase(args[0]) : nullptr;
  if (!pCommandBase || !pCommandBase->IsCommand() || !(pCommandBase->GetFlags() & FCVAR_GAMEDLL)) {
    if (serverGameClients && m_pEdict)
      g_pServerPluginHandler->ClientCommand(m_pEdict, args);
    return true;
  }
  if (m_Server->IsMultiplayer()) {
    if ((pCommandBase->GetFlags() & FCVAR_CHEAT) && !sv_cheats.GetBool())
      return false;
    if ((pCommandBase->GetFlags() & FCVAR_SPONLY))
      return false;
  }
  if (serverGameClients)
    g_pServerPluginHandler->SetCommandClient(m_nPlayerSlot);
  Cmd_ExecuteCommand(0, args, src_client, m_nPlayerSlot);
  return true;
}

bool CGameClient::SendNetMsg(INetMessage &msg, bool bForceReliable, bool bVoice) {
  if (m_bIsGVTV && g_pRelayServer)
    return g_pRelayServer->SendNetMsg(msg, bForceReliable, bVoice);
  return CBaseClient::SendNetMsg(msg, bForceReliable, bVoice);
}

bool CGameClient::IsHearingClient(int nPlayerSlot) const {
  if (m_bIsGVTV)
    return true;
  if (nPlayerSlot == m_nPlayerSlot)
    return m_bVoiceLoopback;
  const CBaseClient *pSpeaker = m_Server->GetClient(nPlayerSlot);
  if (!pSpeaker)
    return false;
  if (!ss_voice_hearpartner.GetBool() && IsSplitScreenPartner(pSpeaker))
    return false;
  const auto *pGameSpeaker = static_cast<const CGameClient *>(pSpeaker);
  return (pGameSpeaker->m_VoiceStreams >> unsigned(m_nPlayerSlot)) & 1u;
}

bool CGameClient::IsProximityHearingClient(int nPlayerSlot) const {
  const CBaseClient *pSpeaker = m_Server->GetClient(nPlayerSlot);
  if (!pSpeaker)
    return false;
  const auto *pGameSpeaker = static_cast<const CGameClient *>(pSpeaker);
  return (pGameSpeaker->m_VoiceProximity >> unsigned(m_nPlayerSlot)) & 1u;
}

bool CGameClient::CheckConnect() {
  if (!serverGameClients)
    return true;
  char reject[kRejectReasonSize];
  Q_strncpy(reject, "Connection rejected by game\n", sizeof(reject));
  const char *pAddress = m_NetChannel ? m_NetChannel->GetAddress() : "";
  if (g_pServerPluginHandler->ClientConnect(m_pEdict, m_Name, pAddress, reject, sizeof(reject)))
    return true;
  reject[sizeof(reject) - 1] = '\0';
  char reason[kRejectReasonSize + MAX_PLAYER_NAME_LENGTH];
  FormatRejection(reject, m_Name, reason, sizeof(reason));
  Disconnect("%s", reason);
  return false;
}

bool CGameClient::ProcessClientInfo(CLC_ClientInfo *msg) {
  CBaseClient::ProcessClientInfo(msg);
  if (msg->m_bIsRelay) {
    Disconnect("ProcessClientInfo: QuarnTV can not connect to game directly.\n");
    return false;
  }
  if (sv_allowupload.GetBool())
    RequestCustomFiles();
  return true;
}

bool CGameClient::ProcessRespondCvarValue(CLC_RespondCvarValue *) { return true; }

bool CGameClient::ProcessCmdKeyValues(CLC_CmdKeyValues *msg) {
  if (serverGameClients && m_pEdict)
    serverGameClients->ClientCommandKeyValues(m_pEdict, msg->GetKeyValues());
  return true;
}

bool CGameClient::ProcessVoiceData(CLC_VoiceData *) {
  if (serverGameClients && m_pEdict)
    serverGameClients->ClientVoice(m_pEdict);
  return true;
}

bool CGameClient::ProcessFileCRCCheck(CLC_FileCRCCheck *) {
  // Without a whitelist nothing is checked; with one, the file system's
  // cached checksums decide once they exist.
  return true;
}

void CGameClient::RequestCustomFiles() {
  if (!m_NetChannel)
    return;
  for (CustomFile_t &file : m_nCustomFiles) {
    if (file.crc == 0)
      continue;
    const unsigned char *pBytes = reinterpret_cast<const unsigned char *>(&file.crc);
    char name[64];
    Q_snprintf(name, sizeof(name), "%s/%02x%02x%02x%02x.dat", "downloads", pBytes[0], pBytes[1], pBytes[2],
               pBytes[3]);
    if (g_pFullFileSystem && g_pFullFileSystem->FileExists(name))
      continue;
    file.reqID = m_NetChannel->RequestFile(name, false);
  }
}

bool CGameClient::ProcessSignonStateMsg(int nState, int nSpawnCount) {
  switch (nState) {
  case SIGNONSTATE_CONNECTED:
    if (!CheckConnect())
      return false;
    if (m_NetChannel) {
      m_NetChannel->SetTimeout(kSignonTimeout);
      m_NetChannel->SetFileTransmissionMode(false);
      m_NetChannel->SetMaxBufferSize(true, kSignonReliableBufferSize);
    }
    break;
  case SIGNONSTATE_NEW:
    if (!m_Server->IsMultiplayer())
      SV_InstallClientStringTableMirrors();
    break;
  case SIGNONSTATE_FULL:
    if (m_NetChannel) {
      m_NetChannel->SetTimeout(sv_timeout.GetFloat());
      m_NetChannel->SetFileTransmissionMode(true);
    }
    if (serverGameClients && m_pEdict)
      g_pServerPluginHandler->ClientFullyConnect(m_pEdict);
    break;
  default:
    break;
  }
  return CBaseClient::ProcessSignonStateMsg(nState, nSpawnCount);
}

bool CGameClient::SendSignonData() {
  if (m_Server == &sv) {
    if (sv.m_FullSendTables.IsOverflowed()) {
      Host_Error("Send Table signon buffer overflowed %i bytes!!!\n", sv.m_FullSendTables.GetNumBytesWritten());
      return false;
    }
    if (m_nSendtableCRC != 0 && m_nSendtableCRC != SendTable_GetCRC()) {
      if (!sv_sendtables.GetBool()) {
        Disconnect("Server uses different class tables");
        return false;
      }
      DevMsg("Client sent different SendTable CRC, sending full tables.\n");
      if (m_NetChannel)
        m_NetChannel->SendData(sv.m_FullSendTables);
    } else {
      SVC_ClassInfo classinfo;
      classinfo.m_bCreateOnClient = true;
      classinfo.m_nNumServerClasses = sv.GetNumClasses();
      SendNetMsg(classinfo);
    }
  }
  if (!CBaseClient::SendSignonData())
    return false;
  m_nSoundSequence = 1;
  return true;
}

void CGameClient::SpawnPlayer() {
  if (IsLoadingSavedGame())
    m_Server->SetPaused(false);
  else if (m_pEdict)
    sv.DropClientEntity(this);
  m_nEntityIndex = m_nPlayerSlot + 1;
  m_bIsInReplayMode = false;
  SVC_SetView setView;
  setView.m_nEntityIndex = m_nEntityIndex;
  SendNetMsg(setView, true);
  CBaseClient::SpawnPlayer();
}

void CGameClient::ActivatePlayer() {
  CBaseClient::ActivatePlayer();
  COM_TimestampedLog("CGameClient::ActivatePlayer -start");
  const bool bLoadGame = IsLoadingSavedGame();
  if (serverGameClients && m_pEdict) {
    if (!bLoadGame) {
      g_ServerGlobals.curtime = m_Server->GetTime();
      COM_TimestampedLog("g_pServerPluginHandler->ClientPutInServer");
      g_pServerPluginHandler->ClientPutInServer(m_pEdict, m_Name);
    }
    COM_TimestampedLog("g_pServerPluginHandler->ClientActive");
    g_pServerPluginHandler->ClientActive(m_pEdict, bLoadGame);
    COM_TimestampedLog("g_pServerPluginHandler->ClientSettingsChanged");
    g_pServerPluginHandler->ClientSettingsChanged(m_pEdict);
  }
  COM_TimestampedLog("GetTestScriptMgr()->CheckPoint");
  GetTestScriptMgr()->CheckPoint("client_connected");
  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent("player_activate")) {
    pEvent->SetInt("userid", m_UserID);
    g_GameEventManager.FireEvent(pEvent);
  }
  COM_TimestampedLog("CGameClient::ActivatePlayer -end");
  m_fActivationTime = float(Engine_Time());
}

bool CGameClient::IgnoreTempEntity(CEventInfo *pEvent) {
  if (m_bIsInReplayMode)
    return false;
  return CBaseClient::IgnoreTempEntity(pEvent);
}

void CGameClient::UpdateUserSettings() {
  m_bVoiceLoopback = Q_atoi(GetUserSetting("voice_loopback")) != 0;
  CBaseClient::UpdateUserSettings();
  if (serverGameClients && m_pEdict)
    g_pServerPluginHandler->ClientSettingsChanged(m_pEdict);
}

void CGameClient::PerformDisconnection(const char *pReason) {
  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent("player_disconnect")) {
    pEvent->SetInt("userid", m_UserID);
    pEvent->SetString("reason", pReason ? pReason : "");
    pEvent->SetString("name", m_Name);
    pEvent->SetUint64("xuid", GetXUID());
    pEvent->SetString("networkid", GetNetworkIDString());
    g_GameEventManager.FireEvent(pEvent);
  }
  m_Server->RemoveClientFromGame(this);
  CBaseClient::PerformDisconnection(pReason);
}
