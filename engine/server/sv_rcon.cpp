// The remote console server's connections, framing, failed logins and the
// console output redirect.
#include "sv_rcon.h"

#include "baseclient.h"
#include "server.h"
#include "sv_cvarcallbacks.h"
#include "sv_cvars.h"
#include "sv_filter.h"

#include "client/splitscreen.h"
#include "console/cmd.h"
#include "console/console.h"
#include "host/common.h"
#include "host/host_admin.h"
#include "net/net.h"
#include "net/net_local.h"
#include "net/rcon_framing.h"
#include "server/sv_netconsole.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <cerrno>
#include <cmath>

namespace {

constexpr int kReadPiece = 1024;
constexpr int kRedirectSize = 4096;

struct Redirect_t {
  redirect_t kind = RD_NONE;
  netadr_t address;
  std::string text;
  bool bFlushing = false;
} s_Redirect;

} // namespace

CRConServer &RCONServer() {
  static CRConServer s_Server(false);
  return s_Server;
}

CRConServer &RPTServer() {
  static CRConServer s_Server(true);
  return s_Server;
}

CRConServer::CRConServer(bool bPerfTest) : m_bPerfTest(bPerfTest), m_Socket(this) {
  m_Address.SetType(NA_IP);
  m_Address.SetIP(0u);
  m_Address.SetPort(0);
}

CRConServer::~CRConServer() { m_Socket.CloseAllAcceptedSockets(); }

bool CRConServer::SetAddress(const char *pAddress) {
  netadr_t adr;
  if (!NET_StringToAdr(pAddress, &adr))
    return false;
  if (adr.GetPort() == 0)
    adr.SetPort(27015);
  m_Address = adr;
  return true;
}

bool CRConServer::CreateListenSocket() { return m_Socket.CreateListenSocket(m_Address); }

bool CRConServer::ConnectToTool(const netadr_t &adr) {
  if (m_Socket.ConnectToServer(adr, false) < 0) {
    ConMsg("Unable to connect to remote client (%s)\n", adr.ToString());
    return false;
  }
  return true;
}

void CRConServer::SetPassword(const char *pPassword) {
  m_Socket.CloseAllAcceptedSockets();
  m_Password = pPassword ? pPassword : "";
}

bool CRConServer::IsPassword(const char *pPassword) const {
  return HasPassword() && pPassword && m_Password == pPassword;
}

bool CRConServer::ShouldAccept(SOCKET, const netadr_t &netAdr) { return !Filter_ShouldDiscard(netAdr); }

void CRConServer::OnAccepted(SOCKET, const netadr_t &netAdr, void **ppData) {
  auto *pConnection = new Connection_t;
  pConnection->listener = ServerRemoteAccess().NewListener(true, &netAdr);
  *ppData = pConnection;
  if (m_bPerfTest) {
    Cmd_SetRptActive(true);
    ConDMsg("Remote performance test connected (%s)\n", netAdr.ToString());
  }
}

void CRConServer::OnClosed(SOCKET, const netadr_t &, void *pData) {
  m_bSocketsClosed = true;
  if (m_bPerfTest)
    Cmd_SetRptActive(false);
  delete static_cast<Connection_t *>(pData);
}

int CRConServer::FindConnection(const Connection_t *pConnection) {
  for (int i = 0; i < m_Socket.GetAcceptedSocketCount(); ++i)
    if (ConnectionAt(i) == pConnection)
      return i;
  return -1;
}

void CRConServer::SetLastRequestID(ra_listener_id listener, int32 id) {
  for (int i = 0; i < m_Socket.GetAcceptedSocketCount(); ++i) {
    if (ConnectionAt(i)->listener == listener) {
      ConnectionAt(i)->requestId = id;
      return;
    }
  }
}

bool CRConServer::CloseListenerConnection(ra_listener_id listener) {
  for (int i = 0; i < m_Socket.GetAcceptedSocketCount(); ++i) {
    if (ConnectionAt(i)->listener == listener) {
      m_Socket.CloseAcceptedSocket(i);
      return true;
    }
  }
  return false;
}

bool CRConServer::SendToConnection(int index, const uint8 *pData, int nLength, bool bFromQueue) {
  if (index < 0 || index >= m_Socket.GetAcceptedSocketCount())
    return false;
  Connection_t *pConnection = ConnectionAt(index);
  if (!bFromQueue && !pConnection->sendQueue.empty()) {
    if (int(pConnection->sendQueue.size()) > kMaxQueuedBuffers) {
      m_Socket.CloseAcceptedSocket(index);
      return false;
    }
    pConnection->sendQueue.emplace_back(pData, pData + nLength);
    return true;
  }
  const SOCKET hSocket = m_Socket.GetAcceptedSocketHandle(index);
  int nSent = 0;
  while (nSent < nLength) {
    const ssize_t n = send(hSocket, pData + nSent, size_t(nLength - nSent), MSG_NOSIGNAL);
    if (n > 0) {
      nSent += int(n);
      continue;
    }
    if (n < 0 && SocketWouldBlock()) {
      if (bFromQueue)
        pConnection->frontSent += size_t(nSent);
      else
        pConnection->sendQueue.emplace_back(pData + nSent, pData + nLength);
      return false;
    }
    m_Socket.CloseAcceptedSocket(index);
    return false;
  }
  return true;
}

void CRConServer::RunFrame() {
  m_Socket.RunFrame();
  m_bSocketsClosed = false;
  for (int i = m_Socket.GetAcceptedSocketCount() - 1; i >= 0; --i) {
    if (!ProcessConnection(i))
      return;
    // Leave the frame when the list changed under this connection.
    if (m_Socket.GetAcceptedSocketCount() == 0 || i > m_Socket.GetAcceptedSocketCount())
      return;
  }
}

bool CRConServer::ProcessConnection(int index) {
  Connection_t *pConnection = ConnectionAt(index);
  const netadr_t address = m_Socket.GetAcceptedSocketAddress(index);

  // Whatever the socket did not take last time, oldest first.
  while (!pConnection->sendQueue.empty()) {
    const std::vector<uint8> &front = pConnection->sendQueue.front();
    const size_t offset = pConnection->frontSent;
    if (!SendToConnection(index, front.data() + offset, int(front.size() - offset), true))
      break;
    pConnection->sendQueue.pop_front();
    pConnection->frontSent = 0;
  }
  if (FindConnection(pConnection) != index)
    return true;

  // Responses waiting in the service.
  while (ServerRemoteAccess().GetResponseSize(pConnection->listener) > 0) {
    std::vector<uint8> response(size_t(ServerRemoteAccess().GetResponseSize(pConnection->listener)));
    const int nSize = ServerRemoteAccess().ReadResponse(pConnection->listener, response.data(), int(response.size()));
    std::vector<uint8> packet;
    Rcon_AppendPacket(packet, response.data(), nSize);
    SendToConnection(index, packet.data(), int(packet.size()), false);
    if (FindConnection(pConnection) != index)
      return true;
  }

  // Incoming bytes.
  const SOCKET hSocket = m_Socket.GetAcceptedSocketHandle(index);
  char peek;
  const ssize_t peeked = recv(hSocket, &peek, 1, MSG_PEEK);
  if (peeked < 0 && SocketWouldBlock())
    return true;
  if (peeked <= 0) {
    m_Socket.CloseAcceptedSocket(index);
    return true;
  }
  uint32_t waiting = 0;
  if (ioctlsocket(hSocket, FIONREAD, &waiting) != 0 || waiting <= 4)
    return true; // not even a size and a byte yet
  while (waiting > 0) {
    uint8 piece[kReadPiece];
    const int want = waiting < uint32_t(kReadPiece) ? int(waiting) : kReadPiece;
    const ssize_t got = recv(hSocket, piece, size_t(want), 0);
    if (got == 0) {
      m_Socket.CloseAcceptedSocket(index);
      return true;
    }
    if (got < 0) {
      if (!SocketWouldBlock())
        Warning("RCON Cmd: recv error (%s)\n", SocketErrorString(WSAGetLastError()));
      break;
    }
    pConnection->received.insert(pConnection->received.end(), piece, piece + got);
    waiting -= uint32_t(got);
  }

  // Whole packets, in order; an incomplete one waits for more bytes.
  std::vector<uint8> &received = pConnection->received;
  size_t consumed = 0;
  for (;;) {
    int nBody = 0;
    const RconFrame_t frame = Rcon_FrontPacket(received.data() + consumed, int(received.size() - consumed),
                                               RCON_MAX_REQUEST_BODY, &nBody);
    if (frame == RconFrame_t::Oversized) {
      RecordFailedLogin(address);
      if (FindConnection(pConnection) >= 0)
        m_Socket.CloseAcceptedSocket(FindConnection(pConnection));
      return true;
    }
    if (frame == RconFrame_t::Empty) {
      consumed += 4;
      break;
    }
    if (frame == RconFrame_t::Incomplete)
      break;
    // A copy: the request may close this connection, and its buffers with it.
    const std::vector<uint8> body(received.begin() + long(consumed) + 4,
                                  received.begin() + long(consumed) + 4 + nBody);
    SV_BeginOutputRedirect(RD_SOCKET, address);
    ServerRemoteAccess().WriteRequest(*this, pConnection->listener, body.data(), nBody);
    SV_EndOutputRedirect();
    if (m_bSocketsClosed)
      return false;
    consumed += 4 + size_t(nBody);
  }
  received.erase(received.begin(), received.begin() + long(consumed));
  return true;
}

bool CRConServer::RecordFailedLogin(const netadr_t &adr) {
  const float now = sv.GetTime();
  int index = -1;
  for (int i = 0; i < int(m_FailedLogins.size()); ++i) {
    if (m_FailedLogins[i].address.CompareAdr(adr, true)) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    if (int(m_FailedLogins.size()) >= kMaxFailureRecords) {
      // Push out the record whose latest failure is the oldest.
      int oldest = 0;
      long oldestTime = 0;
      for (int i = 0; i < int(m_FailedLogins.size()); ++i) {
        const std::vector<float> &times = m_FailedLogins[i].times;
        const long latest = times.empty() ? 0 : long(times.back());
        if (i == 0 || latest < oldestTime) {
          oldest = i;
          oldestTime = latest;
        }
      }
      m_FailedLogins.erase(m_FailedLogins.begin() + oldest);
    }
    m_FailedLogins.push_back(FailedLogin_t{0, adr, {}});
    index = int(m_FailedLogins.size()) - 1;
  }
  FailedLogin_t &record = m_FailedLogins[index];
  ++record.count;
  record.times.push_back(now);
  while (int(record.times.size()) > kMaxFailureTimes)
    record.times.erase(record.times.begin());

  if (sv_rcon_minfailures.GetInt() > sv_rcon_maxfailures.GetInt()) {
    const int nMin = sv_rcon_minfailures.GetInt();
    sv_rcon_minfailures.SetValue(sv_rcon_maxfailures.GetInt());
    sv_rcon_maxfailures.SetValue(nMin);
  }
  if (record.count <= sv_rcon_maxfailures.GetInt()) {
    int recent = 0;
    for (float t : record.times)
      if (now <= t + sv_rcon_minfailuretime.GetFloat())
        ++recent;
    if (recent <= sv_rcon_minfailures.GetInt())
      return false;
  }
  ConMsg("Banning %s for rcon hacking attempts\n", adr.ToString(true));
  Cbuf_AddText(SplitScreen().GetActiveSplitScreenPlayerSlot(),
               va("addip %i %s\n", sv_rcon_banpenalty.GetInt(), adr.ToString(true)));
  Cbuf_Execute();
  return true;
}

void CRConServer::SendRedirectedOutput(const char *pText, const netadr_t &adr) {
  for (int i = m_Socket.GetAcceptedSocketCount() - 1; i >= 0; --i) {
    if (!m_Socket.GetAcceptedSocketAddress(i).CompareAdr(adr))
      continue;
    std::vector<uint8> body;
    Rcon_AppendInt32(body, ConnectionAt(i)->requestId);
    Rcon_AppendInt32(body, RCON_RESPONSE_VALUE);
    Rcon_AppendText(body, pText);
    Rcon_AppendText(body, "");
    std::vector<uint8> packet;
    Rcon_AppendPacket(packet, body.data(), int(body.size()));
    SendToConnection(i, packet.data(), int(packet.size()), false);
  }
}

void SV_BeginOutputRedirect(redirect_t kind, const netadr_t &adr) {
  s_Redirect.kind = kind;
  s_Redirect.address = adr;
  s_Redirect.text.clear();
  Con_SetRedirect(SV_AddRedirectedText);
}

void SV_FlushOutputRedirect() {
  if (s_Redirect.text.empty() || s_Redirect.bFlushing)
    return;
  s_Redirect.bFlushing = true;
  const std::string text = std::move(s_Redirect.text);
  s_Redirect.text.clear();
  switch (s_Redirect.kind) {
  case RD_CLIENT:
    if (CBaseClient *pClient = Host_RequestingClient())
      pClient->ClientPrintf("%s", text.c_str());
    break;
  case RD_PACKET:
    NET_OutOfBandPrintf(NS_SERVER, s_Redirect.address, "%c%s", 'l', text.c_str());
    break;
  case RD_SOCKET:
    // The request came over one of the two servers' connections; each sends
    // only to its own connections from that address and port.
    RCONServer().SendRedirectedOutput(text.c_str(), s_Redirect.address);
    RPTServer().SendRedirectedOutput(text.c_str(), s_Redirect.address);
    break;
  default:
    break;
  }
  s_Redirect.bFlushing = false;
}

void SV_EndOutputRedirect() {
  SV_FlushOutputRedirect();
  s_Redirect.kind = RD_NONE;
  Con_SetRedirect(nullptr);
}

bool SV_IsOutputRedirected() { return s_Redirect.kind != RD_NONE; }

void SV_AddRedirectedText(const char *pText) {
  if (!pText || s_Redirect.bFlushing)
    return;
  size_t nLength = strlen(pText);
  // The buffer holds 4095 characters; a longer text goes in pieces.
  while (nLength > 0) {
    if (s_Redirect.text.size() + nLength > size_t(kRedirectSize - 1))
      SV_FlushOutputRedirect();
    const size_t room = size_t(kRedirectSize - 1) - s_Redirect.text.size();
    const size_t take = nLength < room ? nLength : room;
    s_Redirect.text.append(pText, take);
    pText += take;
    nLength -= take;
  }
}

void NET_StartRemoteConsole() {
  if (!NET_IsDedicated() && !CommandLine()->FindParm("-usercon"))
    return;
  char address[64];
  Q_snprintf(address, sizeof(address), "%s:%i", NET_LocalAddress().ToString(true), NET_GetUDPPort(NS_SERVER));
  if (RCONServer().SetAddress(address))
    RCONServer().CreateListenSocket();
}

void SV_RconPasswordChanged(IConVar *pConVar, const char *, float) {
  ConVarRef var(pConVar);
  RCONServer().SetPassword(var.GetString());
}

void NET_RunRemoteConsoleFrames() {
  RCONServer().RunFrame();
  RPTServer().RunFrame();
  if (CNetConsoleMgr *pNetConsole = NetConsole())
    pNetConsole->RunFrame();
}
