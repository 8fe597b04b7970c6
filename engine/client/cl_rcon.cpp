// The remote console client: requests out, responses in.
#include "client/cl_rcon.h"
#include "client/client.h"

#include "console/cmd.h"
#include "net/rcon_framing.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "basis1/zip_memory.h"
#include "filesystem.h"
#include "networkstringtabledefs.h"
#include "player_info.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16 kDefaultRConPort = 27015;
constexpr int kReadPieceBytes = 1024;
constexpr int kMaxProfilerTimes = 512;
constexpr int kMaxGroupName = 1023;
constexpr int kMaxMessage = 2047;
constexpr int kMaxBugPath = 259;
constexpr int kMaxLine = 1023;
constexpr int kMaxQuotedArg = 255;
constexpr int32_t kRefusedRequestId = -1;
constexpr int kMaxResponseBody = 0x7fffffff;

// A text from the offset to its zero, or to the end when it has none; at
// most nKeep characters kept. The offset moves past what was read.
std::string ReadTextKept(const uint8_t *pData, int nLength, int *pOffset, int nKeep) {
  if (*pOffset >= nLength)
    return {};
  const uint8_t *pStart = pData + *pOffset;
  const void *pZero = memchr(pStart, 0, size_t(nLength - *pOffset));
  const int nText = pZero ? int(static_cast<const uint8_t *>(pZero) - pStart) : nLength - *pOffset;
  *pOffset += pZero ? nText + 1 : nText;
  return std::string(reinterpret_cast<const char *>(pStart), size_t(std::min(nText, nKeep)));
}

} // namespace

bool CRConMProfExport::ReceiveGroups(const uint8_t *pData, int nBytes) {
  int32 nStart, nCount;
  if (!Rcon_ReadInt32(pData, nBytes, 0, &nStart) || !Rcon_ReadInt32(pData, nBytes, 4, &nCount))
    return false;
  if (nStart == 0)
    m_Groups.clear();
  int nOffset = 8;
  // Each group takes at least its colour and a terminator.
  if (nCount < 0 || nCount > (nBytes - nOffset) / 5)
    return false;
  for (int32 i = 0; i < nCount; ++i) {
    if (nBytes - nOffset < 5)
      return false;
    GroupInfo group;
    memcpy(group.m_Color, pData + nOffset, 4);
    nOffset += 4;
    group.m_Name = ReadTextKept(pData, nBytes, &nOffset, kMaxGroupName);
    m_Groups.push_back(std::move(group));
  }
  return true;
}

void CRConMProfExport::ReceiveTimes(const uint8_t *pData, int nBytes) {
  m_Times.resize(size_t(nBytes / 4));
  for (size_t i = 0; i < m_Times.size(); ++i) {
    int32 nBits = 0;
    Rcon_ReadInt32(pData, nBytes, int(i * 4), &nBits);
    memcpy(&m_Times[i], &nBits, sizeof(float));
  }
}

void CRConMProfExport::GetGroupTimes(std::vector<float> &out) const {
  const int nTimes = std::min(int(m_Times.size()), kMaxProfilerTimes);
  out.assign(size_t(nTimes), 0.0f);
  const int nCopied = std::min(nTimes, GetGroupCount());
  std::copy_n(m_Times.begin(), nCopied, out.begin());
}

CRConClient::CRConClient() : m_Socket(this) {}

CRConClient::~CRConClient() { CloseConnection(); }

void CRConClient::SetAddress(const netadr_t &address) {
  CloseConnection();
  m_Address = address;
  if (m_Address.GetPort() == 0)
    m_Address.SetPort(kDefaultRConPort);
}

void CRConClient::SetPassword(const char *pPassword) {
  CloseConnection();
  m_Password = pPassword ? pPassword : "";
}

void CRConClient::SetRemoteFileDirectory(const char *pFolder) {
  m_RemoteFolder = pFolder ? pFolder : "";
  m_nScreenshotNumber = 0;
  m_nConsoleLogNumber = 0;
  if (!m_RemoteFolder.empty() && g_pFullFileSystem)
    g_pFullFileSystem->CreateDirHierarchy(m_RemoteFolder.c_str(), "MOD");
}

bool CRConClient::Listen(const netadr_t &address) { return m_Socket.CreateListenSocket(address); }

void CRConClient::CloseListenSocket() { m_Socket.CloseListenSocket(); }

void CRConClient::SendCommand(const char *pCommandLine) {
  SendRequest(RCON_REQUEST_EXECCOMMAND, pCommandLine, "");
}

void CRConClient::StartProfilerData() { SendRequest(RCON_REQUEST_PROFILE_START, "", ""); }

void CRConClient::StopProfilerData() {
  // Never connects just to stop, nor sends on a connection being closed.
  if (IsConnected() && !m_bClosing)
    SendRequest(RCON_REQUEST_PROFILE_STOP, "", "");
}

void CRConClient::RequestScreenshot() { SendRequest(RCON_REQUEST_SCREENSHOT, "", ""); }

void CRConClient::RequestConsoleLog() { SendRequest(RCON_REQUEST_CONSOLE_LOG, "", ""); }

void CRConClient::RequestRemoteBug() { SendRequest(RCON_REQUEST_BUG, "", "", true); }

bool CRConClient::ShouldAccept(SOCKET, const netadr_t &) { return !IsConnected(); }

void CRConClient::OnAccepted(SOCKET, const netadr_t &, void **) {}

void CRConClient::OnClosed(SOCKET, const netadr_t &, void *) {
  m_bAuthenticated = false;
  m_nAuthRequestId = 1;
  m_nRequestId = 0;
  m_Received.clear();
  m_SendQueue.clear();
}

void CRConClient::CloseConnection() {
  // The listener hears of the close inside it and must not close again.
  if (m_bClosing)
    return;
  m_bClosing = true;
  m_Socket.CloseAllAcceptedSockets();
  m_bClosing = false;
}

bool CRConClient::ConnectIfNeeded(bool bRemoteBug) {
  if (IsConnected())
    return true;
  // A listening client waits for its peer to call; it never dials out.
  if (m_Socket.IsListening())
    return false;
  if (m_Socket.ConnectToServer(m_Address, true) >= 0)
    return true;
  Warning("Unable to connect to remote server (%s)\n", m_Address.ToString());
  if (bRemoteBug)
    Warning("Could not connect to remote machine, remote bug command failed\n");
  return false;
}

std::vector<uint8_t> CRConClient::BuildPacket(int32_t nRequestId, int32_t nType, const char *pFirst,
                                              const char *pSecond) {
  const std::vector<uint8> body = Rcon_Body(nRequestId, nType, pFirst, pSecond);
  std::vector<uint8_t> packet;
  Rcon_AppendPacket(packet, body.data(), int(body.size()));
  return packet;
}

std::string CRConClient::AuthenticationUserId() const {
  const CClientState &cl = GetBaseLocalClient();
  if (cl.m_nSignonState < SIGNONSTATE_CONNECTED || cl.m_nPlayerSlot < 0 || !cl.m_pUserInfoTable)
    return {};
  int nBytes = 0;
  const void *pData = cl.m_pUserInfoTable->GetStringUserData(cl.m_nPlayerSlot, &nBytes);
  if (!pData || nBytes < int(sizeof(player_info_t)))
    return {};
  player_info_t info;
  memcpy(&info, pData, sizeof(info));
  return std::to_string(info.userID);
}

void CRConClient::SendRequest(int32_t nType, const char *pFirst, const char *pSecond, bool bRemoteBug) {
  if (!ConnectIfNeeded(bRemoteBug))
    return;
  std::vector<uint8_t> packet = BuildPacket(m_nRequestId++, nType, pFirst, pSecond);
  if (!m_bAuthenticated) {
    const std::string userId = AuthenticationUserId();
    const std::vector<uint8_t> auth =
        BuildPacket(++m_nAuthRequestId, RCON_REQUEST_AUTH, m_Password.c_str(), userId.c_str());
    if (SendPacket(auth) == WouldBlock)
      m_SendQueue.push_back(auth);
    if (IsConnected())
      m_SendQueue.push_back(std::move(packet));
    return;
  }
  if (SendPacket(packet) == WouldBlock)
    m_SendQueue.push_back(std::move(packet));
}

CRConClient::SendResult CRConClient::SendPacket(const std::vector<uint8_t> &packet) {
  if (!IsConnected())
    return Failed;
  // Queued packets go first, so the order holds.
  if (!m_SendQueue.empty())
    return WouldBlock;
  const SOCKET hSocket = m_Socket.GetAcceptedSocketHandle(0);
  const ssize_t nSent = send(hSocket, packet.data(), packet.size(), MSG_NOSIGNAL);
  if (nSent == ssize_t(packet.size()))
    return Sent;
  if (nSent < 0 && SocketWouldBlock())
    return WouldBlock;
  Warning("Lost RCON connection, please retry command\n");
  CloseConnection();
  return Failed;
}

void CRConClient::RunFrame() {
  m_Socket.RunFrame();
  if (!IsConnected())
    return;
  const SOCKET hSocket = m_Socket.GetAcceptedSocketHandle(0);

  while (!m_SendQueue.empty()) {
    const std::vector<uint8_t> &packet = m_SendQueue.front();
    const ssize_t nSent = send(hSocket, packet.data(), packet.size(), MSG_NOSIGNAL);
    if (nSent == ssize_t(packet.size())) {
      m_SendQueue.pop_front();
      continue;
    }
    if (nSent < 0 && SocketWouldBlock())
      break;
    Warning("Lost RCON connection, please retry command.\n");
    CloseConnection();
    return;
  }

  char peek;
  const ssize_t nPeeked = recv(hSocket, &peek, 1, MSG_PEEK);
  if (nPeeked < 0) {
    const int nError = WSAGetLastError();
    if (nError == WSAEWOULDBLOCK)
      return;
    CloseConnection();
    Warning("Lost RCON connection, please retry command (%s)\n", SocketErrorString(nError));
    return;
  }
  if (nPeeked == 0) {
    CloseConnection();
    return;
  }
  uint32_t nWaiting = 0;
  if (ioctlsocket(hSocket, FIONREAD, &nWaiting) != 0 || nWaiting == 0)
    return;
  // Four bytes or fewer cannot start a packet, but they may end one whose
  // front is already here; left waiting they would hold it back until the
  // next response arrives.
  if (nWaiting <= 4 && m_Received.empty())
    return;

  bool bClose = false;
  uint8_t piece[kReadPieceBytes];
  while (nWaiting > 0) {
    const ssize_t nRead = recv(hSocket, piece, std::min<size_t>(sizeof(piece), nWaiting), 0);
    if (nRead == 0) {
      bClose = true;
      break;
    }
    if (nRead < 0) {
      const int nError = WSAGetLastError();
      if (nError != WSAEWOULDBLOCK)
        Warning("RCON Cmd: recv error (%s)\n", SocketErrorString(nError));
      break;
    }
    m_Received.insert(m_Received.end(), piece, piece + nRead);
    nWaiting -= uint32_t(nRead);
  }
  if (!ParseReceived() || bClose)
    CloseConnection();
}

bool CRConClient::ReceiveBytes(const uint8_t *pData, int nBytes) {
  if (nBytes > 0)
    m_Received.insert(m_Received.end(), pData, pData + nBytes);
  return ParseReceived();
}

bool CRConClient::ParseReceived() {
  size_t nPos = 0;
  while (m_Received.size() - nPos >= 4) {
    int nBodySize = 0;
    const RconFrame_t frame = Rcon_FrontPacket(m_Received.data() + nPos, int(m_Received.size() - nPos),
                                               kMaxResponseBody, &nBodySize);
    if (frame == RconFrame_t::Incomplete)
      break;
    int32 nRequestId, nType;
    const uint8_t *pBody = m_Received.data() + nPos + 4;
    // A size of 0 or one too short for the id and type would stall the
    // stream for good: nothing after it can be framed any more.
    if (frame != RconFrame_t::Packet || !Rcon_ReadInt32(pBody, nBodySize, 0, &nRequestId) ||
        !Rcon_ReadInt32(pBody, nBodySize, 4, &nType)) {
      Warning("Lost RCON connection, please retry command (bad packet size)\n");
      return false;
    }
    // The handler may print, run commands or close the connection, which
    // empties the buffer: it gets its own copy of the body.
    const std::vector<uint8_t> rest(pBody + 8, pBody + nBodySize);
    nPos += 4 + size_t(nBodySize);
    const size_t nBefore = m_Received.size();
    HandlePacket(nRequestId, nType, rest.data(), int(rest.size()));
    if (m_Received.size() != nBefore)
      return true;
  }
  m_Received.erase(m_Received.begin(), m_Received.begin() + std::ptrdiff_t(nPos));
  return true;
}

void CRConClient::HandlePacket(int32_t nRequestId, int32_t nType, const uint8_t *pBody, int nBodyBytes) {
  int nOffset = 0;
  switch (nType) {
  case RCON_RESPONSE_AUTH:
    if (nRequestId == kRefusedRequestId) {
      ConMsg("Bad RCON password\n");
      m_bAuthenticated = false;
    } else {
      m_bAuthenticated = true;
    }
    return;
  case RCON_RESPONSE_PROFILE:
  case RCON_RESPONSE_PROFILE_FINAL:
  case RCON_RESPONSE_SCREENSHOT:
  case RCON_RESPONSE_CONSOLE_LOG: {
    int32 nLength = 0;
    if (!Rcon_ReadInt32(pBody, nBodyBytes, 0, &nLength) || nLength < 0 || nLength > nBodyBytes - 4) {
      Warning("RCON: dropped a response whose length passes its packet\n");
      return;
    }
    const uint8_t *pData = pBody + 4;
    if (nType == RCON_RESPONSE_PROFILE)
      m_Export.ReceiveTimes(pData, nLength);
    else if (nType == RCON_RESPONSE_PROFILE_FINAL)
      m_Export.ReceiveGroups(pData, nLength);
    else if (nType == RCON_RESPONSE_SCREENSHOT)
      SaveZipEntry(pData, nLength, "screenshot.jpg", "screenshot%04d.jpg", m_nScreenshotNumber);
    else
      SaveZipEntry(pData, nLength, "console.log", "console%04d.log", m_nConsoleLogNumber);
    return;
  }
  case RCON_RESPONSE_STRING:
    ConMsg("%s", ReadTextKept(pBody, nBodyBytes, &nOffset, kMaxMessage).c_str());
    return;
  case RCON_RESPONSE_BUG: {
    const std::string path = ReadTextKept(pBody, nBodyBytes, &nOffset, kMaxBugPath);
    // The path becomes a console command: it may not break out of it.
    if (path.find_first_of("\";\r\n") != std::string::npos) {
      Warning("RCON: refused a remote bug path that holds command characters\n");
      return;
    }
    char command[kMaxBugPath + 64];
    Q_snprintf(command, sizeof(command), "bug -remotebugpath \"%s\"\n", path.c_str());
    Cbuf_AddText(1, command);
    Cbuf_Execute();
    return;
  }
  default:
    // Console output of an executed command.
    ConMsg("%s", ReadTextKept(pBody, nBodyBytes, &nOffset, nBodyBytes).c_str());
    return;
  }
}

void CRConClient::SaveZipEntry(const uint8_t *pZip, int nZipBytes, const char *pEntry, const char *pPattern,
                               int &nNumber) {
  if (!g_pFullFileSystem)
    return;
  char name[MAX_PATH];
  char fileName[64];
  for (;; ++nNumber) {
    Q_snprintf(fileName, sizeof(fileName), pPattern, nNumber);
    // Without a folder the file lands in the game folder, never at the root.
    if (m_RemoteFolder.empty())
      Q_strncpy(name, fileName, sizeof(name));
    else
      Q_snprintf(name, sizeof(name), "%s/%s", m_RemoteFolder.c_str(), fileName);
    if (!g_pFullFileSystem->FileExists(name, "MOD"))
      break;
  }
  std::vector<uint8_t> contents;
  const ZipResult result = Zip_ExtractEntry(pZip, nZipBytes, pEntry, contents);
  if (result == ZipResult::NotFound)
    return;
  if (result != ZipResult::Ok) {
    Warning("RCON: the archive holding %s is damaged\n", pEntry);
    return;
  }
  FileHandle_t file = g_pFullFileSystem->Open(name, "wb", "MOD");
  if (!file) {
    Warning("RCON: unable to write %s\n", name);
    return;
  }
  if (!contents.empty())
    g_pFullFileSystem->Write(contents.data(), int(contents.size()), file);
  g_pFullFileSystem->Close(file);
}

std::string RCon_JoinArguments(const CCommand &args) {
  std::string line;
  for (int i = 1; i < args.ArgC(); ++i) {
    std::string arg = args[i];
    if (arg.empty() || arg.find(' ') != std::string::npos)
      arg = ("\"" + arg + "\"").substr(0, kMaxQuotedArg);
    if (i > 1)
      line += ' ';
    line += arg;
  }
  if (int(line.size()) > kMaxLine)
    line.resize(kMaxLine);
  return line;
}

CRConClient &RCONClient() {
  static CRConClient s_Client;
  return s_Client;
}

void CL_RunRemoteConsoleClients() {
  RCONClient().RunFrame();
  RPTClient().RunFrame();
}

namespace {

void RemoteBug_f(const CCommand &) { RCONClient().RequestRemoteBug(); }

ConCommand remote_bug("remote_bug", RemoteBug_f,
                      "Starts a bug report with data from the currently connected rcon machine");

} // namespace
