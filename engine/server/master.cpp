// The master-server object: master list, heartbeats, the masters'
// challenges and the browsers' info, player and rules queries.
//
// Master traffic (no connectionless marker unless noted):
//   heartbeat          server -> master  'q'
//   challenge          master -> server  FF FF FF FF 's' <byte> <int32 challenge>
//   heartbeat reply    server -> master  "0\n" <info string> "\n"  (no zero)
//   shutdown notice    server -> master  "b\n" and a zero
//   restart request    master -> server  FF FF FF FF 'O' <int32 challenge>
// Queries (marker and type byte): 'T' "Quarn Engine Query" -> 'I';
// 'U' [challenge] -> 'D'; 'V' [challenge] -> 'E'.
#include "master.h"

#include "baseclient.h"
#include "server.h"
#include "sv_client.h"
#include "sv_cvars.h"

#include "host/common.h"
#include "host/engine.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "host/host_version.h"
#include "host/sys_cvars.h"
#include "net/net.h"

#include "basis0/dbg.h"
#include "gvtv/gvtvserver.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"
#include "iservergamedll.h"
#include "playerstate.h"

#include <string>
#include <vector>


namespace {

constexpr int kDefaultMasterPort = 27011;
constexpr float kReplyCacheSeconds = 0.25f;
constexpr int kReplySize = 1200;
constexpr char kQueryText[] = "Quarn Engine Query";

// One "\key\value" pair appended to an info string of at most 2048 bytes.
void Info_AppendValue(std::string &info, const char *pKey, const char *pValue) {
  std::string pair = std::string("\\") + pKey + "\\" + pValue;
  if (info.size() + pair.size() < 2048)
    info += pair;
}

bool IsRelay(const CBaseServer *pServer) { return pServer->IsGVTV() || pServer->IsSecondRelay(); }

class CMaster final : public IMaster {
public:
  void Init() { m_nHeartbeatInterval = mm_heartbeat_seconds.GetInt(); }
  void Shutdown() { m_MasterList.clear(); }
  void InitConnection();

  void CheckHeartbeat(CBaseServer *pServer) override;
  void ShutdownMasterServer(CBaseServer *pServer) override;
  void ProcessConnectionlessPacket(recvpacket_t *packet, CBaseServer *pServer, CBaseServer *pGameServer) override;

  bool AddMaster(const netadr_t &adr);
  bool RemoveMaster(const netadr_t &adr);
  void RespondToHeartbeatChallenge(const netadr_t &from, int challenge, CBaseServer *pServer);
  void SetMaster_f(const CCommand &args);
  void Heartbeat_f();
  bool IsMasterServerAddress(const netadr_t &adr) const;
  bool IsCorrectMasterChallenge(const netadr_t &adr, int challenge, CBaseServer *pServer);
  bool IsRestartRequested() const { return m_bRestartRequested; }
  void SetRestartRequested(bool bRestart) { m_bRestartRequested = bRestart; }

private:
  struct ServerEntry_t {
    float challengeTime = 0.0f;
    int challenge = -1;
    float lastHeartbeat = -9999.0f;
    CBaseServer *pServer = nullptr;
  };
  struct Master_t {
    netadr_t address;
    std::vector<ServerEntry_t> servers;
  };
  struct Reply_t {
    float buildTime = 0.0f;
    bool bBuilt = false;
    unsigned char data[kReplySize] = {};
    int bits = 0;
  };

  ServerEntry_t &EntryFor(Master_t &master, CBaseServer *pServer);
  Master_t *FindMaster(const netadr_t &adr);
  bool ValidChallenge(CBaseServer *pServer, const netadr_t &adr, int challenge);
  bool ValidInfoChallenge(CBaseServer *pServer, const char *pText);
  void SendReply(CBaseServer *pServer, const netadr_t &to, Reply_t &reply);
  void BuildInfoReply(CBaseServer *pServer, bf_write &buf);
  void BuildPlayersReply(CBaseServer *pServer, bf_write &buf);
  void BuildRulesReply(bf_write &buf);
  void ProcessRestartRequest(const netadr_t &from, bf_read &msg, CBaseServer *pServer);

  std::vector<Master_t> m_MasterList;
  bool m_bNoMasters = false;
  bool m_bConnectionChecked = false;
  int m_nHeartbeatInterval = 300;
  bool m_bRestartRequested = false;
  Reply_t m_InfoReply, m_RulesReply, m_PlayersReply;
};

CMaster s_Master;

float Now() { return float(Engine_Time()); }

void CMaster::InitConnection() {
  if (m_bConnectionChecked)
    return;
  if (CommandLine()->FindParm("-nomaster")) {
    m_bConnectionChecked = true;
    ConMsg("Master server communication disabled.\n");
    m_bNoMasters = true;
  }
}

CMaster::ServerEntry_t &CMaster::EntryFor(Master_t &master, CBaseServer *pServer) {
  for (ServerEntry_t &entry : master.servers)
    if (entry.pServer == pServer)
      return entry;
  master.servers.push_back(ServerEntry_t{});
  master.servers.back().pServer = pServer;
  return master.servers.back();
}

CMaster::Master_t *CMaster::FindMaster(const netadr_t &adr) {
  for (Master_t &master : m_MasterList)
    if (master.address.CompareAdr(adr))
      return &master;
  return nullptr;
}

bool CMaster::AddMaster(const netadr_t &adr) {
  if (FindMaster(adr))
    return false;
  m_MasterList.push_back(Master_t{adr, {}});
  return true;
}

bool CMaster::RemoveMaster(const netadr_t &adr) {
  for (auto it = m_MasterList.begin(); it != m_MasterList.end(); ++it) {
    if (it->address.CompareAdr(adr)) {
      m_MasterList.erase(it);
      return true;
    }
  }
  return false;
}

bool CMaster::IsMasterServerAddress(const netadr_t &adr) const {
  for (const Master_t &master : m_MasterList)
    if (master.address.CompareAdr(adr))
      return true;
  return false;
}

bool CMaster::IsCorrectMasterChallenge(const netadr_t &adr, int challenge, CBaseServer *pServer) {
  for (Master_t &master : m_MasterList) {
    if (!master.address.CompareAdr(adr))
      continue;
    for (const ServerEntry_t &entry : master.servers)
      if (entry.pServer == pServer && entry.challenge == challenge)
        return true;
  }
  return false;
}

void CMaster::CheckHeartbeat(CBaseServer *pServer) {
  if (m_bNoMasters || !pServer || !pServer->IsActive() || !pServer->IsMultiplayer() ||
      pServer->ShouldHideFromMasters())
    return;
  InitConnection();
  const float now = Now();
  bool bAnnounced = false;
  for (Master_t &master : m_MasterList) {
    ServerEntry_t &entry = EntryFor(master, pServer);
    if (now - entry.lastHeartbeat < float(m_nHeartbeatInterval))
      continue;
    if (entry.challengeTime > 0.0f && now - entry.challengeTime < mm_heartbeat_timeout.GetFloat())
      continue;
    entry.challengeTime = now;
    entry.lastHeartbeat = now;
    if (!bAnnounced) {
      ConMsg("Sending heartbeat to master server...\n");
      bAnnounced = true;
    }
    const unsigned char heartbeat = 'q';
    NET_SendPacket(nullptr, pServer->m_Socket, master.address, &heartbeat, 1);
  }
}

void CMaster::Heartbeat_f() {
  for (Master_t &master : m_MasterList)
    for (ServerEntry_t &entry : master.servers)
      entry.lastHeartbeat = -9999.0f;
}

void CMaster::RespondToHeartbeatChallenge(const netadr_t &from, int challenge, CBaseServer *pServer) {
  if (!pServer->IsMultiplayer() || pServer->IsSinglePlayer() || pServer->ShouldHideFromMasters() ||
      m_MasterList.empty())
    return;
  Master_t *pMaster = FindMaster(from);
  if (!pMaster)
    return;
  ServerEntry_t &entry = EntryFor(*pMaster, pServer);
  if (Now() - entry.challengeTime >= mm_heartbeat_timeout_legacy.GetFloat())
    return; // too late
  entry.challengeTime = 0.0f;
  entry.challenge = challenge;
  InitConnection();

  int nHumans, nMaxPlayers, nBots;
  sv.GetMasterServerPlayerCounts(nHumans, nMaxPlayers, nBots);
  if (tv_enable.GetBool()) {
    nHumans = nHumans > 0 ? nHumans - 1 : 0;
    --nMaxPlayers;
  }
  sv.RebuildTagStrings();
  const bool bRelay = IsRelay(pServer);
  std::string info;
  Info_AppendValue(info, "protocol", "7");
  Info_AppendValue(info, "challenge", std::to_string(challenge).c_str());
  Info_AppendValue(info, "bots", std::to_string(nBots).c_str());
  Info_AppendValue(info, "players", std::to_string(nHumans).c_str());
  Info_AppendValue(info, "max", std::to_string(nMaxPlayers).c_str());
  Info_AppendValue(info, "gamedir", COM_GetModDirectory());
  Info_AppendValue(info, "map", pServer->GetMapName());
  Info_AppendValue(info, "password", pServer->GetPassword() ? "1" : "0");
  Info_AppendValue(info, "os", "w");
  Info_AppendValue(info, "lan", sv_lan.GetInt() ? "1" : "0");
  Info_AppendValue(info, "region", sv_region.GetString());
  Info_AppendValue(info, "gametype", bRelay ? "" : sv.GetTags(false));
  Info_AppendValue(info, "type", bRelay ? "p" : (pServer->IsDedicated() ? "d" : "l"));
  Info_AppendValue(info, "secure", "0");
  Info_AppendValue(info, "version", bRelay ? "1.0.0.0" : GetProductVersionString());
  Info_AppendValue(info, "product", bRelay ? "qrntv" : GetProductMakerString());

  char reply[2053];
  Q_snprintf(reply, sizeof(reply), "%c\n%s\n", '0', info.c_str());
  NET_SendPacket(nullptr, pServer->m_Socket, from, reinterpret_cast<const unsigned char *>(reply), Q_strlen(reply));
}

void CMaster::ShutdownMasterServer(CBaseServer *pServer) {
  if (!host_initialized || m_bNoMasters || !pServer || !pServer->IsMultiplayer() ||
      pServer->ShouldHideFromMasters())
    return;
  InitConnection();
  static const unsigned char kNotice[] = "b\n";
  for (Master_t &master : m_MasterList) {
    NET_SendPacket(nullptr, pServer->m_Socket, master.address, kNotice, int(sizeof(kNotice)));
    for (auto it = master.servers.begin(); it != master.servers.end(); ++it) {
      if (it->pServer == pServer) {
        master.servers.erase(it);
        break;
      }
    }
  }
}

bool CMaster::ValidChallenge(CBaseServer *pServer, const netadr_t &adr, int challenge) {
  if (!pServer->IsActive() || !pServer->IsMultiplayer())
    return false;
  if (sv_enableoldqueries.GetBool() || pServer->CheckChallengeNr(adr, challenge))
    return true;
  pServer->ReplyServerChallenge(adr);
  return false;
}

bool CMaster::ValidInfoChallenge(CBaseServer *pServer, const char *pText) {
  if (!pServer->IsActive() || !pServer->IsMultiplayer())
    return false;
  return sv_enableoldqueries.GetBool() || !Q_stricmp(pText, kQueryText);
}

void CMaster::SendReply(CBaseServer *pServer, const netadr_t &to, Reply_t &reply) {
  if (pServer->IsHiddenGame() || reply.bits <= 0)
    return;
  NET_SendPacket(nullptr, pServer->m_Socket, to, reply.data, (reply.bits + 7) / 8);
}

void CMaster::BuildInfoReply(CBaseServer *pServer, bf_write &buf) {
  buf.WriteLong(NET_HEADER_FLAG_QUERY);
  buf.WriteByte('I');
  buf.WriteByte(GetHostVersion());
  buf.WriteString(pServer->GetName());
  buf.WriteString(pServer->GetMapName());
  buf.WriteString(COM_GetModDirectory());
  buf.WriteString(SV_GameDLLGetGameDescription());
  buf.WriteWord(Host_GetPlatformAppId());
  int nHumans, nMaxPlayers, nBots;
  sv.GetMasterServerPlayerCounts(nHumans, nMaxPlayers, nBots);
  buf.WriteByte(nHumans);
  buf.WriteByte(nMaxPlayers);
  buf.WriteByte(nBots);
  buf.WriteByte(IsRelay(pServer) ? 'p' : (pServer->IsDedicated() ? 'd' : 'l'));
  buf.WriteByte('w');
  buf.WriteByte(pServer->GetPassword() ? 1 : 0);
  buf.WriteByte(0);
  char version[40];
  Q_strncpy(version, GetProductVersionString(), sizeof(version));
  buf.WriteString(version);
  int flags = 0;
  if (sv.IsLoading() || sv.IsActive() || sv.IsPaused())
    flags |= 0x80;
  if (g_pRelayServer && g_pRelayServer->IsActive())
    flags |= 0x40;
  const char *pPublicTags = sv.GetTags(true);
  if (pPublicTags && pPublicTags[0])
    flags |= 0x20;
  buf.WriteByte(flags);
  if (flags & 0x80)
    buf.WriteWord(NET_GetUDPPort(pServer->m_Socket));
  if (flags & 0x40) {
    buf.WriteWord(NET_GetUDPPort(NS_GVTV));
    buf.WriteString(g_pRelayServer->GetName());
  }
  if (flags & 0x20)
    buf.WriteString(pPublicTags);
}

void CMaster::BuildPlayersReply(CBaseServer *pServer, bf_write &buf) {
  std::vector<CBaseClient *> players;
  for (int i = 0; i < pServer->GetClientCount(); ++i) {
    CBaseClient *pClient = pServer->GetClient(i);
    if (!pClient || !pClient->IsConnected() || !pClient->IsHumanPlayer())
      continue;
    if (pServer == &sv) {
      edict_t *pEdict = static_cast<CGameClient *>(pClient)->GetEdict();
      if (!serverGameClients || !pEdict || !serverGameClients->GetPlayerState(pEdict))
        continue;
    }
    players.push_back(pClient);
  }
  buf.WriteLong(NET_HEADER_FLAG_QUERY);
  buf.WriteByte('D');
  buf.WriteByte(int(players.size()));
  for (int i = 0; i < int(players.size()); ++i) {
    CBaseClient *pClient = players[size_t(i)];
    buf.WriteByte(i);
    buf.WriteString(pClient->GetClientName());
    int frags = 0;
    if (pServer == &sv) {
      edict_t *pEdict = static_cast<CGameClient *>(pClient)->GetEdict();
      if (CPlayerState *pState = serverGameClients ? serverGameClients->GetPlayerState(pEdict) : nullptr)
        frags = pState->frags;
    }
    buf.WriteLong(frags);
    const float connected =
        pClient->IsFakeClient() || !pClient->GetNetChannel() ? -1.0f : pClient->GetNetChannel()->GetTimeConnected();
    buf.WriteFloat(connected);
  }
}

void CMaster::BuildRulesReply(bf_write &buf) {
  if (!g_pCVar || g_pCVar->CountFlaggedConVars(FCVAR_NOTIFY) == 0)
    return;
  buf.WriteLong(NET_HEADER_FLAG_QUERY);
  buf.WriteByte('E');
  buf.WriteWord(g_pCVar->CountFlaggedConVars(FCVAR_NOTIFY));
  for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i) {
    ConCommandBase *pBase = g_pCVar->GetCommandBase(i);
    if (!pBase || pBase->IsCommand() || !(pBase->GetFlags() & FCVAR_NOTIFY))
      continue;
    const ConVar *pVar = static_cast<const ConVar *>(pBase);
    buf.WriteString(pVar->GetName());
    if (pVar->IsFlagSet(FCVAR_PROTECTED)) {
      const char *pValue = pVar->GetString();
      buf.WriteString(pValue[0] && Q_stricmp(pValue, "none") ? "1" : "0");
    } else {
      buf.WriteString(pVar->IsFlagSet(FCVAR_NEVER_AS_STRING) ? "FCVAR_NEVER_AS_STRING" : pVar->GetString());
    }
  }
}

void CMaster::ProcessRestartRequest(const netadr_t &from, bf_read &msg, CBaseServer *pServer) {
  if (!IsMasterServerAddress(from))
    return;
  const int challenge = msg.ReadLong();
  if (msg.IsOverflowed() || !IsCorrectMasterChallenge(from, challenge, pServer))
    return;
  ConMsg("%cMasterRequestRestart\n", 3);
  // The file system reports no platform-updated content here.
  ConMsg("Your server is out of date.  Please update and restart.\n");
}

void CMaster::ProcessConnectionlessPacket(recvpacket_t *packet, CBaseServer *pServer, CBaseServer *pGameServer) {
  bf_read &msg = packet->message;
  const int type = msg.ReadByte();
  if (msg.IsOverflowed())
    return;
  const float now = Now();
  auto rebuild = [now](Reply_t &reply, auto build) {
    if (reply.bBuilt && now - reply.buildTime < kReplyCacheSeconds)
      return;
    bf_write buf("SVC_Reply", reply.data, sizeof(reply.data));
    build(buf);
    reply.bits = buf.GetNumBitsWritten();
    reply.buildTime = now;
    reply.bBuilt = true;
  };
  switch (type) {
  case 'T': {
    char text[62] = {};
    if (msg.GetNumBytesLeft() >= int(sizeof(kQueryText)) - 1)
      msg.ReadString(text, sizeof(text));
    if (!ValidInfoChallenge(pServer, text))
      return;
    rebuild(m_InfoReply, [this, pServer](bf_write &buf) { BuildInfoReply(pServer, buf); });
    SendReply(pServer, packet->from, m_InfoReply);
    break;
  }
  case 'U':
  case 'V': {
    const int challenge = msg.GetNumBytesLeft() >= 4 ? msg.ReadLong() : -1;
    if (!ValidChallenge(pServer, packet->from, challenge))
      return;
    if (type == 'U') {
      if (!pGameServer)
        return;
      rebuild(m_PlayersReply, [this, pGameServer](bf_write &buf) { BuildPlayersReply(pGameServer, buf); });
      SendReply(pServer, packet->from, m_PlayersReply);
    } else {
      rebuild(m_RulesReply, [this](bf_write &buf) { BuildRulesReply(buf); });
      SendReply(pServer, packet->from, m_RulesReply);
    }
    break;
  }
  case 's': {
    if (!IsMasterServerAddress(packet->from))
      return;
    msg.ReadByte();
    const int challenge = msg.ReadLong();
    if (msg.IsOverflowed())
      return;
    RespondToHeartbeatChallenge(packet->from, challenge, pServer);
    break;
  }
  case 'O':
    ProcessRestartRequest(packet->from, msg, pServer);
    break;
  default:
    break;
  }
}

void CMaster::SetMaster_f(const CCommand &args) {
  InitConnection();
  if (args.ArgC() < 2) {
    ConMsg("Usage:\nsetmaster <add | remove | enable | disable> <IP:port>\n");
    if (m_MasterList.empty()) {
      ConMsg("Current:  None\n");
    } else {
      ConMsg("Current:\n");
      for (int i = 0; i < int(m_MasterList.size()); ++i)
        ConMsg("  %i:  %s\n", i + 1, m_MasterList[size_t(i)].address.ToString());
    }
    return;
  }
  // The tokenizer splits "host:port" at the colon: join the rest again.
  char text[128] = {};
  for (int i = 2; i < args.ArgC(); ++i)
    Q_strncat(text, args[i], sizeof(text), COPY_ALL_CHARACTERS);
  netadr_t adr;
  if (text[0]) {
    if (!NET_StringToAdr(text, &adr)) {
      ConMsg(" Invalid address \"%s\", setmaster command ignored\n", text);
      return;
    }
    if (adr.GetPort() == 0)
      adr.SetPort(kDefaultMasterPort);
  }
  const char *pCommand = args[1];
  if (!Q_stricmp(pCommand, "disable")) {
    m_bNoMasters = true;
  } else if (!Q_stricmp(pCommand, "enable")) {
    m_bNoMasters = false;
  } else if (!Q_stricmp(pCommand, "add")) {
    if (AddMaster(adr))
      ConMsg("Adding master at %s\n", adr.ToString());
    else
      ConMsg("Master at %s already in list\n", adr.ToString());
    m_bNoMasters = false;
  } else if (!Q_stricmp(pCommand, "remove")) {
    if (!RemoveMaster(adr))
      ConMsg("Can't remove master %s, not in list\n", adr.ToString());
  } else {
    ConMsg("Invalid setmaster command\n");
  }
}

void SetMaster_f(const CCommand &args) { s_Master.SetMaster_f(args); }
void Heartbeat_f(const CCommand &) { s_Master.Heartbeat_f(); }

void PingServer_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  pingserver <server:ip>\n");
    return;
  }
  netadr_t adr;
  if (!NET_StringToAdr(args.ArgS(), &adr))
    return;
  ConMsg("pinging %s\n", adr.ToString());
  NET_OutOfBandPrintf(NS_CLIENT, adr, "%c%s", 'T', kQueryText);
}

ConCommand s_setmaster("setmaster", SetMaster_f, "add/remove/enable/disable master servers");
ConCommand s_heartbeat("heartbeat", Heartbeat_f, "Force heartbeat of master servers");
ConCommand s_pingserver("pingserver", PingServer_f, "Ping a server for info");

} // namespace

IMaster *g_pMaster = &s_Master;

void SetMaster(IMaster *pMaster) { g_pMaster = pMaster ? pMaster : &s_Master; }

void SV_MasterInit() { s_Master.Init(); }
void SV_MasterShutdown() { s_Master.Shutdown(); }
bool SV_MasterRestartIsDue() { return s_Master.IsRestartRequested(); }
