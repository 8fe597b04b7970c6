// The remote-access service: requests, values and responses.
#include "sv_remoteaccess.h"

#include "baseclient.h"
#include "server.h"
#include "sv_filter.h"
#include "sv_rcon.h"

#include "console/cmd.h"
#include "console/console.h"
#include "host/engine.h"
#include "host/host_frame.h"
#include "host/host_neighbours.h"
#include "net/net.h"
#include "net/rcon_framing.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "icvar.h"

#include <cstring>

namespace {

CServerRemoteAccess s_ServerRemoteAccess;

// Limits of a request's two texts, their zero included.
constexpr int kValueNameLimit = 256;
constexpr int kUnauthenticatedSetLimit = 512;
constexpr int kCommandLimit = 512;
constexpr int kProfileLimit = 25;

std::string Format(const char *pFormat, ...) FMTFUNC(1, 2);
std::string Format(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  return text;
}

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CServerRemoteAccess, IGameServerData, GAMESERVERDATA_INTERFACE_VERSION,
                                  s_ServerRemoteAccess);

CServerRemoteAccess &ServerRemoteAccess() { return s_ServerRemoteAccess; }

void CServerRemoteAccess::Reset() {
  m_Listeners.clear();
  m_Responses.clear();
  m_nBytesReceived = m_nBytesSent = 0;
  m_AdminUIID = -1;
}

ra_listener_id CServerRemoteAccess::NewListener(bool bNeedsAuthentication, const netadr_t *pAddress) {
  Listener_t listener;
  listener.bAuthenticated = !bNeedsAuthentication;
  listener.bHasAddress = pAddress != nullptr;
  if (pAddress)
    listener.address = *pAddress;
  m_Listeners.push_back(listener);
  return ra_listener_id(m_Listeners.size() - 1);
}

bool CServerRemoteAccess::IsAuthenticated(ra_listener_id listener) const {
  return IsValidListener(listener) && m_Listeners[size_t(listener)].bAuthenticated;
}

int CServerRemoteAccess::GetResponseSize(ra_listener_id listener) const {
  for (const Response_t &response : m_Responses)
    if (response.listener == listener)
      return int(response.bytes.size());
  return 0;
}

int CServerRemoteAccess::ReadResponse(ra_listener_id listener, void *pBuffer, int nBufferSize) {
  for (auto it = m_Responses.begin(); it != m_Responses.end(); ++it) {
    if (it->listener != listener)
      continue;
    const int nSize = int(it->bytes.size());
    if (nSize > nBufferSize) {
      m_Responses.erase(it);
      return 0;
    }
    std::memcpy(pBuffer, it->bytes.data(), size_t(nSize));
    m_nBytesSent += nSize;
    m_Responses.erase(it);
    return nSize;
  }
  return 0;
}

void CServerRemoteAccess::Respond(ra_listener_id listener, std::vector<uint8> bytes) {
  m_Responses.push_back(Response_t{listener, std::move(bytes)});
}

void CServerRemoteAccess::RespondString(ra_listener_id listener, int32 requestId, const char *pText) {
  std::vector<uint8> body;
  Rcon_AppendInt32(body, requestId);
  Rcon_AppendInt32(body, RCON_RESPONSE_STRING);
  Rcon_AppendText(body, pText);
  Respond(listener, std::move(body));
}

void CServerRemoteAccess::SendMessageToAdminUI(ra_listener_id listener, const char *pText) {
  if (listener != m_AdminUIID)
    Warning("ServerRemoteAccess: Sending AdminUI message to non-AdminUI listener\n");
  std::vector<uint8> body;
  Rcon_AppendInt32(body, 0);
  Rcon_AppendInt32(body, RCON_RESPONSE_UPDATE);
  Rcon_AppendText(body, pText);
  Respond(listener, std::move(body));
}

void CServerRemoteAccess::LogCommand(ra_listener_id listener, const char *pText) {
  static ConVarRef s_RconLog("sv_rcon_log");
  if (!s_RconLog.IsValid() || !s_RconLog.GetBool())
    return;
  if (IsValidListener(listener) && m_Listeners[size_t(listener)].bHasAddress)
    Msg("rcon from \"%s\": %s\n", m_Listeners[size_t(listener)].address.ToString(), pText);
  else
    Msg("rcon from \"unknown\": %s\n", pText);
}

void CServerRemoteAccess::CheckPassword(CRConServer &rcon, ra_listener_id listener, int32 requestId,
                                        const char *pPassword) {
  Listener_t &record = m_Listeners[size_t(listener)];
  if (rcon.IsPassword(pPassword)) {
    record.bAuthenticated = true;
    std::vector<uint8> body = Rcon_Body(requestId, RCON_RESPONSE_AUTH, "", "");
    Respond(listener, std::move(body));
    return;
  }
  // A wrong password.
  record.bAuthenticated = false;
  const netadr_t address = record.address;
  if (record.bHasAddress && rcon.RecordFailedLogin(address)) {
    rcon.CloseListenerConnection(listener);
    return;
  }
  Respond(listener, Rcon_Body(-1, RCON_RESPONSE_AUTH, "", ""));
}

void CServerRemoteAccess::WriteRequest(ra_listener_id listener, const void *pBuffer, int nBufferSize) {
  WriteRequest(RCONServer(), listener, pBuffer, nBufferSize);
}

void CServerRemoteAccess::WriteRequest(CRConServer &rcon, ra_listener_id listener, const void *pBuffer,
                                       int nBufferSize) {
  m_nBytesReceived += nBufferSize;
  if (nBufferSize <= 8 || !IsValidListener(listener))
    return;
  const uint8 *pData = static_cast<const uint8 *>(pBuffer);
  int offset = 0;
  // Any text missing or too long, or an unknown type, drops the rest.
  while (nBufferSize - offset > 8) {
    int32 requestId, type;
    Rcon_ReadInt32(pData, nBufferSize, offset, &requestId);
    Rcon_ReadInt32(pData, nBufferSize, offset + 4, &type);
    offset += 8;
    rcon.SetLastRequestID(listener, requestId);
    const bool bAuthenticated = IsAuthenticated(listener);
    std::string first, second;
    auto readText = [&](int nLimit, std::string *pText) {
      return Rcon_ReadText(pData, nBufferSize, offset, nLimit, pText, &offset);
    };
    switch (type) {
    case RCON_REQUEST_VALUE: {
      if (!readText(kValueNameLimit, &first))
        return;
      if (bAuthenticated) {
        const std::string value = GetValue(first.c_str());
        std::vector<uint8> body;
        Rcon_AppendInt32(body, requestId);
        Rcon_AppendInt32(body, RCON_RESPONSE_VALUE);
        Rcon_AppendText(body, first.c_str());
        Rcon_AppendInt32(body, int32(value.size()));
        body.insert(body.end(), value.begin(), value.end());
        Respond(listener, std::move(body));
      }
      if (!readText(kValueNameLimit, &second))
        return;
      break;
    }
    case RCON_REQUEST_SETVALUE: {
      const int nLimit = bAuthenticated ? kValueNameLimit : kUnauthenticatedSetLimit;
      if (!readText(nLimit, &first) || !readText(nLimit, &second))
        return;
      if (bAuthenticated)
        SetValue(first.c_str(), second.c_str());
      break;
    }
    case RCON_REQUEST_EXECCOMMAND: {
      if (!readText(kCommandLimit, &first))
        return;
      if (bAuthenticated) {
        ExecuteCommand(first.c_str());
        if (listener != m_AdminUIID)
          LogCommand(listener, Format("command \"%s\"", first.c_str()).c_str());
      } else {
        LogCommand(listener, "Bad Password");
      }
      if (!readText(kCommandLimit, &second))
        return;
      break;
    }
    case RCON_REQUEST_AUTH: {
      if (!readText(kCommandLimit, &first))
        return;
      CheckPassword(rcon, listener, requestId, first.c_str());
      if (!readText(kCommandLimit, &second))
        return;
      if (IsAuthenticated(listener) && g_pCVar && g_pCVar->FindVar("mp_disable_autokick")) {
        Cbuf_AddText(0, Format("mp_disable_autokick %d\n", Q_atoi(second.c_str())).c_str());
        Cbuf_Execute();
      }
      break;
    }
    case RCON_REQUEST_PROFILE_START:
    case RCON_REQUEST_PROFILE_STOP: {
      if (!readText(kProfileLimit, &first) || !readText(kProfileLimit, &second))
        return;
      if (bAuthenticated) {
        // The profiler's export is not built: only the acknowledgement goes out.
        const char *pText =
            type == RCON_REQUEST_PROFILE_START ? "Remote MProf started!\n" : "Remote MProf finished!\n";
        LogCommand(listener, pText);
        RespondString(listener, requestId, pText);
      }
      break;
    }
    case RCON_REQUEST_SCREENSHOT:
      // No renderer takes screenshots in this build; nothing is answered.
      break;
    case RCON_REQUEST_CONSOLE_LOG:
      SendConsoleLog(listener);
      break;
    case RCON_REQUEST_BUG:
      if (!CommandLine()->FindParm("-remotebug")) {
        Warning("Received a remote bug request from rcon client, but not running with '-remotebug'. "
                "Ignoring.\n");
        RespondString(listener, 0, "Remote machine using wrong bugreporter dll. Try running with '-remotebug'\n");
        return;
      }
      if (bAuthenticated) {
        ExecuteCommand("bug -auto");
        LogCommand(listener, "Remote bug submission\n");
      }
      break;
    default:
      return;
    }
  }
}

void CServerRemoteAccess::SendConsoleLog(ra_listener_id listener) {
  // The archive writer for the console log is not built; the tool is told
  // the log could not be sent.
  LogCommand(listener, "Failed to read console log!\n");
  RespondString(listener, 0, "Failed to read console log!\n");
}

bool CServerRemoteAccess::LookUpValue(const char *pName, std::string *pValue) {
  if (g_pCVar) {
    if (const ConVar *pVar = g_pCVar->FindVar(pName)) {
      *pValue = pVar->GetString();
      return true;
    }
  }
  if (!Q_stricmp(pName, "map")) {
    *pValue = sv.GetMapName();
  } else if (!Q_stricmp(pName, "playercount")) {
    *pValue = Format("%d", sv.GetNumClients() - sv.GetNumProxies());
  } else if (!Q_stricmp(pName, "maxplayers")) {
    *pValue = Format("%d", sv.GetMaxClients());
  } else if (!Q_stricmp(pName, "gamedescription")) {
    *pValue = SV_GameDLLGetGameDescription();
  } else {
    return false;
  }
  return true;
}

std::string CServerRemoteAccess::GetStatsString() {
  float avgIn = 0.0f, avgOut = 0.0f;
  sv.GetNetStats(avgIn, avgOut);
  const float fps = host_frametime > 0.0f ? 1.0f / host_frametime : 0.0f;
  return Format("%5.2f %5.2f %5.2f %7i %5i %7.2f %7i", double(sv.GetCPUUsage() * 100.0f), double(avgIn),
                double(avgOut), int(Engine_Time() / 60.0), sv.GetSpawnCount() - 1, double(fps),
                sv.GetNumClients() - sv.GetNumProxies());
}

std::string CServerRemoteAccess::GetValue(const char *pName) {
  std::string value;
  if (LookUpValue(pName, &value))
    return value;
  if (!Q_stricmp(pName, "stats"))
    return GetStatsString();
  if (!Q_stricmp(pName, "banlist")) {
    int number = 1;
    for (int i = 0; i < g_UserFilters.Count(); ++i, ++number)
      value += Format("%i %s : %.3f min\n", number, NetworkIDText(g_UserFilters[i].userid),
                      double(g_UserFilters[i].banTime));
    for (int i = 0; i < g_IPFilters.Count(); ++i, ++number) {
      const ipfilter_t &f = g_IPFilters[i];
      value += Format("%i %i.%i.%i.%i : %.3f min\n", number, f.compare.b[0], f.compare.b[1], f.compare.b[2],
                      f.compare.b[3], double(f.banTime));
    }
    return value;
  }
  if (!Q_stricmp(pName, "playerlist")) {
    for (int i = 0; i < sv.GetClientCount(); ++i) {
      const CBaseClient *pClient = sv.GetClient(i);
      if (!pClient || !pClient->IsActive())
        continue;
      if (pClient->IsFakeClient() || !pClient->GetNetChannel()) {
        value += Format("\"%s\" %s 0 0 0 %d 0\n", pClient->GetClientName(), pClient->GetNetworkIDString(), 0);
        continue;
      }
      INetChannel *pChannel = pClient->GetNetChannel();
      value += Format("\"%s\" %s %s %d %d %d %d\n", pClient->GetClientName(), pClient->GetNetworkIDString(),
                      pChannel->GetAddress(), int(pChannel->GetAvgLatency(FLOW_OUTGOING) * 1000.0f),
                      int(pChannel->GetAvgLoss(FLOW_INCOMING)), 0, int(pChannel->GetTimeConnected()));
    }
    return value;
  }
  if (!Q_stricmp(pName, "maplist")) {
    if (!g_pFullFileSystem)
      return value;
    FileFindHandle_t handle;
    for (const char *pFile = g_pFullFileSystem->FindFirstEx("maps/*.bsp", "GAME", &handle); pFile;
         pFile = g_pFullFileSystem->FindNext(handle)) {
      char name[MAX_PATH];
      V_StripExtension(pFile, name, sizeof(name));
      value += name;
      value += "\n";
    }
    g_pFullFileSystem->FindClose(handle);
    return value;
  }
  if (!Q_stricmp(pName, "uptime")) {
    const int32 seconds = int32(Engine_Time());
    return std::string(reinterpret_cast<const char *>(&seconds), sizeof(seconds));
  }
  if (!Q_stricmp(pName, "ipaddress"))
    return Format("%s:%i", NET_LocalAddress().ToString(true), NET_GetUDPPort(NS_SERVER)).substr(0, 24);
  if (!Q_stricmp(pName, "mapcycle")) {
    static ConVarRef s_MapCycle("mapcyclefile");
    if (!s_MapCycle.IsValid() || !g_pFullFileSystem)
      return value;
    FileHandle_t file = g_pFullFileSystem->Open(s_MapCycle.GetString(), "rb", "GAME");
    if (!file)
      return value;
    const int nSize = int(g_pFullFileSystem->Size(file));
    value.resize(size_t(nSize));
    value.resize(size_t(g_pFullFileSystem->Read(value.data(), nSize, file)));
    g_pFullFileSystem->Close(file);
    return value;
  }
  return value;
}

void CServerRemoteAccess::SetValue(const char *pName, const char *pValue) {
  if (!Q_stricmp(pName, "map")) {
    ExecuteCommand(Format("changelevel %s", pValue).c_str());
    return;
  }
  if (!Q_stricmp(pName, "mapcycle")) {
    static ConVarRef s_MapCycle("mapcyclefile");
    if (!s_MapCycle.IsValid() || !g_pFullFileSystem)
      return;
    FileHandle_t file = g_pFullFileSystem->Open(s_MapCycle.GetString(), "wt", "GAME");
    if (!file) {
      ConMsg("Couldn't write to read-only file %s, using file _temp_mapcycle.txt instead.\n",
             s_MapCycle.GetString());
      s_MapCycle.SetValue("_temp_mapcycle.txt");
      file = g_pFullFileSystem->Open(s_MapCycle.GetString(), "wt", "GAME");
    }
    if (file) {
      g_pFullFileSystem->Write(pValue, Q_strlen(pValue) + 1, file);
      g_pFullFileSystem->Close(file);
    }
    return;
  }
  ExecuteCommand(Format("%s %s", pName, pValue).c_str());
}

void CServerRemoteAccess::ExecuteCommand(const char *pCommand) {
  Cbuf_AddText(0, pCommand);
  Cbuf_AddText(0, "\n");
  Cbuf_Execute();
}

void SV_NotifyRemoteAdminUpdatePlayers() { ServerRemoteAccess().SendMessageToAdminUIIfSet("UpdatePlayers"); }

void SV_NotifyRemoteAdminUpdateMap() { ServerRemoteAccess().SendMessageToAdminUIIfSet("UpdateMap"); }

namespace {

void Stats_f(const CCommand &) {
  ConMsg("CPU   In    Out   Uptime  Users   FPS    Players\n%s\n", ServerRemoteAccess().GetStatsString().c_str());
}

ConCommand s_stats("stats", Stats_f, "Prints server performance variables");

} // namespace
