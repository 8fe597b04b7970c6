// The network console's connections and line parser.
#include "sv_netconsole.h"

#include "console/cmd.h"
#include "net/net.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/commandbuffer.h"
#include "basis1/strtools.h"

#include <memory>

namespace {

std::unique_ptr<CNetConsoleMgr> s_pNetConsole;

constexpr int kReadPiece = 256;
constexpr char kPasswordNotice[] =
    "This server is password protected for console access. Must send PASS command\n\r";

void SendAll(SOCKET hSocket, const char *pData, int nLength) {
  // Errors are ignored: a dead connection is found and closed by the next read.
  while (nLength > 0) {
    const ssize_t sent = send(hSocket, pData, size_t(nLength), MSG_NOSIGNAL);
    if (sent <= 0)
      return;
    pData += sent;
    nLength -= int(sent);
  }
}

} // namespace

CNetConsoleMgr::CNetConsoleMgr() : m_Socket(this) {
  if (const char *pPassword = CommandLine()->ParmValue("-netconpassword", static_cast<const char *>(nullptr))) {
    Q_strncpy(m_Password, pPassword, sizeof(m_Password));
    m_bPasswordSet = true;
  }
  const int port = CommandLine()->ParmValue("-netconport", 0);
  if (port <= 0 || port > 0xFFFF)
    return;
  m_Address = NET_LocalAddress();
  m_Address.SetType(NA_IP);
  m_Address.SetPort(uint16(port));
  m_bActive = m_Socket.CreateListenSocket(m_Address, true);
}

void CNetConsoleMgr::OnAccepted(SOCKET hSocket, const netadr_t &, void **ppData) {
  auto *pConnection = new Connection_t;
  pConnection->hSocket = hSocket;
  pConnection->bAuthenticated = !m_bPasswordSet;
  *ppData = pConnection;
}

void CNetConsoleMgr::OnClosed(SOCKET, const netadr_t &, void *pData) { delete static_cast<Connection_t *>(pData); }

void CNetConsoleMgr::RunFrame() {
  if (!m_bActive)
    return;
  m_Socket.RunFrame();
  for (int i = m_Socket.GetAcceptedSocketCount() - 1; i >= 0; --i) {
    auto *pConnection = static_cast<Connection_t *>(m_Socket.GetAcceptedSocketData(i));
    if (!ReadConnection(pConnection))
      m_Socket.CloseAcceptedSocket(i);
    // A line's command may have closed connections: never read past the end.
    if (i > m_Socket.GetAcceptedSocketCount())
      i = m_Socket.GetAcceptedSocketCount();
  }
}

bool CNetConsoleMgr::ReadConnection(Connection_t *pConnection) {
  char peek;
  const ssize_t peeked = recv(pConnection->hSocket, &peek, 1, MSG_PEEK);
  if (peeked < 0)
    return SocketWouldBlock();
  if (peeked == 0)
    return false;
  uint32_t waiting = 0;
  if (ioctlsocket(pConnection->hSocket, FIONREAD, &waiting) != 0)
    return true;
  while (waiting > 0) {
    char piece[kReadPiece];
    const int want = waiting < uint32_t(kReadPiece) ? int(waiting) : kReadPiece;
    const ssize_t got = recv(pConnection->hSocket, piece, size_t(want), 0);
    if (got == 0)
      return false;
    if (got < 0)
      return true;
    waiting -= uint32_t(got);
    ParseInput(pConnection, piece, int(got));
  }
  return true;
}

void CNetConsoleMgr::ParseInput(Connection_t *pConnection, const char *pData, int nLength) {
  for (int i = 0; i < nLength; ++i) {
    const char c = pData[i];
    if (c != '\n' && c != '\r') {
      if (pConnection->nInputLength < kMaxLine - 1)
        pConnection->szInput[pConnection->nInputLength++] = c;
      continue;
    }
    if (pConnection->nInputLength == 0)
      continue;
    pConnection->szInput[pConnection->nInputLength] = '\0';
    RunLine(pConnection);
    pConnection->nInputLength = 0;
  }
}

void CNetConsoleMgr::RunLine(Connection_t *pConnection) {
  const char *pLine = pConnection->szInput;
  if (!Q_strncmp(pLine, "PASS ", 5)) {
    pConnection->bAuthenticated = m_bPasswordSet && !Q_strcmp(pLine + 5, m_Password);
    if (!pConnection->bAuthenticated)
      Warning("Bad password attempt from net console\n");
    return;
  }
  if (!pConnection->bAuthenticated) {
    SendAll(pConnection->hSocket, kPasswordNotice, int(sizeof(kPasswordNotice) - 1));
    return;
  }
  // The console's own entry: no restrictions on what runs; the host frame
  // executes it.
  Cbuf_AddText(0, pLine);
  Cbuf_AddText(0, "\n");
}

void CNetConsoleMgr::SendConsoleOutput(const char *pText) {
  if (!m_bActive || m_bSending || !pText)
    return;
  m_Socket.RunFrame();
  if (m_Socket.GetAcceptedSocketCount() == 0)
    return;
  m_bSending = true;
  // Every '\n' becomes "\r\n" for terminal programs.
  char converted[8192];
  int n = 0;
  for (const char *p = pText; *p && n < int(sizeof(converted)) - 2; ++p) {
    if (*p == '\n')
      converted[n++] = '\r';
    converted[n++] = *p;
  }
  for (int i = 0; i < m_Socket.GetAcceptedSocketCount(); ++i) {
    const auto *pConnection = static_cast<const Connection_t *>(m_Socket.GetAcceptedSocketData(i));
    if (pConnection->bAuthenticated && !pConnection->bInputOnly)
      SendAll(pConnection->hSocket, converted, n);
  }
  m_bSending = false;
}

void InitNetConsole() {
  if (!s_pNetConsole)
    s_pNetConsole = std::make_unique<CNetConsoleMgr>();
}

CNetConsoleMgr *NetConsole() { return s_pNetConsole.get(); }

void ShutdownNetConsole() { s_pNetConsole.reset(); }
