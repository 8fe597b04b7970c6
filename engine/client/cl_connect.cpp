// Finding the server: the address list, the challenge requests resent on a
// timer, the password question, and the connect packet.
//
// Connect packet (connectionless, little-endian, bit-writer order; after the
// one-bit field nothing is byte-aligned):
//   int32 -1, byte 'k', int32 protocol version, int32 challenge word 2,
//   int32 server challenge, string name, string password, byte players N,
//   N x (6-bit type 17, byte n, n x (string name, string value)),
//   1 bit low violence, int64 reservation cookie (low word first),
//   byte cross-play platform (always 1).
#include "client/baseclientstate.h"

#include "client/cl_cvarcallbacks.h"
#include "client/client_local.h"
#include "console/cmd.h"
#include "host/common.h"
#include "host/engine.h"
#include "host/host.h"
#include "host/host_convarmsg.h"
#include "host/host_neighbours.h"
#include "host/host_version.h"
#include "net/netmessages_clc.h"
#include "server/server.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "color.h"

#include <algorithm>
#include <cstring>

ConVar cl_resend("cl_resend", "6", FCVAR_BIT19,
                 "Delay in seconds before the client will resend the 'connect' attempt", true, 1.5f, true,
                 20.0f);
ConVar cl_resend_timeout("cl_resend_timeout", "60", FCVAR_BIT19,
                         "Total time allowed for the client to resend the 'connect' attempt", true, 1.5f,
                         true, 20000.0f);
ConVar cl_name("name", "unnamed",
               FCVAR_ARCHIVE | FCVAR_USERINFO | FCVAR_PRINTABLEONLY | FCVAR_SS | FCVAR_SERVER_CAN_EXECUTE,
               "Current user name", CL_NameChanged);
ConVar cl_password("password", "", FCVAR_ARCHIVE | FCVAR_DONTRECORD | FCVAR_NOQUERY,
                   "Current server access password");

namespace {

const Color kGreen(0, 255, 0, 255);

// The name the platform knows the local user by, when it knows one.
void TakePlatformName() {
  const char *pName = CL_PlatformUserName();
  if (pName && *pName)
    cl_name.SetValue(pName);
}

// A server answers on this port when the user named none.
void DefaultPort(netadr_t &adr) {
  if (adr.GetPort() == 0)
    adr.SetPort(PORT_SERVER);
}

// Takes the address the server's redirect question offers.
void AskConnectAccept_f(const CCommand &) {
  char address[256];
  if (!AskConnect_PanelAddress(address, sizeof(address)))
    return;
  char command[512];
  Q_snprintf(command, sizeof(command), "connect %s", address);
  Cbuf_AddText(GetActiveSplitScreenSlot(), command);
  AskConnect_ClosePanel();
}

ConCommand askconnect_accept("askconnect_accept", AskConnectAccept_f,
                             "Accept a redirect request by the server.", FCVAR_DONTRECORD);

} // namespace

uint32 CL_RequestSpacingMs() { return uint32(std::clamp(cl_resend.GetFloat() * 0.5f, 0.0f, 1.0f) * 1000.0f); }

void ConnectAddress_Add(ConnectAddressList &list, const char *pName, const char *pAddress) {
  for (const ConnectAddress &entry : list)
    if (!Q_stricmp(entry.m_Address.Get(), pAddress))
      return;
  ConnectAddress &entry = list[list.AddToTail()];
  entry.m_Name = pName;
  entry.m_Address = pAddress;
  if (NET_StringToAdr(pAddress, &entry.m_Adr))
    DefaultPort(entry.m_Adr);
}

bool ConnectAddress_Has(const ConnectAddressList &list, const netadr_t &adr) {
  for (const ConnectAddress &entry : list)
    if (entry.m_Adr.CompareAdr(adr))
      return true;
  return false;
}

void CBaseClientState::AddRememberedLobbyAddress(ConnectAddressList &list, const char *pPurpose) {
  if (Engine_Time() > m_flLobbyMemoryExpiry || !m_LobbyMemoryAddress.IsValid() ||
      (m_uiLobbyMemoryID != 0 && m_uiLobbyMemoryID != m_nServerReservationCookie))
    return;
  const char *pDirect = m_LobbyMemoryAddress.ToString();
  const int nBefore = list.Count();
  ConnectAddress_Add(list, "direct", pDirect);
  if (list.Count() != nBefore)
    ConColorMsg(kGreen, "Adding direct connect IP to %s %s\n", pPurpose, pDirect);
}

const char *CBaseClientState::GetClientName() { return cl_name.GetString(); }

void CBaseClientState::ConnectSplitScreen(const char *pPublicAddress, const char *pPrivateAddress,
                                          int nPlayers) {
  TakePlatformName();

  m_ConnectAddresses.RemoveAll();
  ConnectAddress_Add(m_ConnectAddresses, "public", pPublicAddress ? pPublicAddress : "");
  ConnectAddress_Add(m_ConnectAddresses, "private", pPrivateAddress ? pPrivateAddress : "");

  AddRememberedLobbyAddress(m_ConnectAddresses, "connection");

  m_nNumPlayersToConnect = nPlayers;
  SetSignonState(SIGNONSTATE_CHALLENGE, -1, nullptr);
  m_flConnectTime = -FLT_MAX;
  m_nRetryNumber = 0;
  m_nRetryMax = int(cl_resend_timeout.GetFloat() / cl_resend.GetFloat());
}

void CBaseClientState::CheckForResend(bool bForce) {
  if (m_nSignonState != SIGNONSTATE_CHALLENGE || m_bWaitingForPassword)
    return;
  const double now = NET_GetTime();
  if (!bForce && now - m_flConnectTime < double(cl_resend.GetFloat()))
    return;
  if (m_ConnectAddresses.Count() == 0)
    return;

  for (ConnectAddress &entry : m_ConnectAddresses) {
    if (!NET_StringToAdr(entry.m_Address.Get(), &entry.m_Adr)) {
      ConMsg("Bad server address %s(%s)\n", entry.m_Name.Get(), entry.m_Address.Get());
      Disconnect(true);
      return;
    }
    DefaultPort(entry.m_Adr);
  }

  if (m_nRetryNumber >= GetConnectionRetryNumber()) {
    COM_ExplainDisconnection(true, "Connection failed after %i retries.\n", GetConnectionRetryNumber());
    Disconnect(true);
    return;
  }

  m_flConnectTime = now;
  if (strncmp(m_ConnectAddresses[0].m_Address.Get(), "localhost", 9) != 0) {
    char list[1024] = {};
    for (const ConnectAddress &entry : m_ConnectAddresses) {
      char item[300];
      Q_snprintf(item, sizeof(item), "%s(%s) ", entry.m_Name.Get(), entry.m_Address.Get());
      Q_strncat(list, item, sizeof(list), COPY_ALL_CHARACTERS);
    }
    ConMsg("%s %s...\n", m_nRetryNumber == 0 ? "Connecting to" : "Retrying", list);
  }

  if (m_bGameDetailsMode) {
    for (const ConnectAddress &entry : m_ConnectAddresses)
      RequestServerDetails(entry.m_Adr);
    ++m_nRetryNumber;
    return;
  }

  char request[32];
  Q_snprintf(request, sizeof(request), "connect0x%08X", unsigned(m_nServerChallenge));
  const uint32 spacing = CL_RequestSpacingMs();
  for (int j = 0; j < m_ConnectAddresses.Count(); ++j) {
    const ConnectAddress &entry = m_ConnectAddresses[j];
    ConColorMsg(kGreen, "%.3f:  Sending UDP connect to %s IP %s\n", now, entry.m_Name.Get(),
                entry.m_Adr.ToString());
    NET_OutOfBandDelayedPrintf(m_Socket, entry.m_Adr, uint32(j) * spacing, "%c%s", 'q', request);
  }
  ++m_nRetryNumber;
}

void CBaseClientState::ContinueConnect() {
  if (!m_bConnectPending)
    return;
  m_bConnectPending = false;
  if ((!m_szLobbyType[0] && m_uiLobbyID == 0) || sv.IsActive()) {
    SendConnectPacket(m_ServerAddress, m_nServerChallenge, m_nServerChallenge2);
    return;
  }
  ConMsg("Retrying connection to %s, server requires lobby reservation but is unreserved.\n",
         m_ServerAddress.ToString());
  m_bGameDetailsMode = true;
  RequestServerDetails(m_ServerAddress);
}

// The engine UI asks for nothing here: a password reaches the state through
// OnPasswordEntered (the engine-client interface's connection password).
void CBaseClientState::OpenPasswordPrompt() {
  m_bWaitingForPassword = true;
  SCR_EndLoadingPlaque();
}

void CBaseClientState::OnPasswordEntered(const char *pPassword) {
  if (pPassword && *pPassword) {
    SCR_BeginLoadingPlaque(nullptr);
    m_bPasswordTried = true;
    // Resends go on, so that a lost connect packet is asked for again.
    m_bWaitingForPassword = false;
    cl_password.SetValue(pPassword);
    ContinueConnect();
    return;
  }
  m_bPasswordTried = false;
  ConMsg("Connection to %s failed, server requires a password\n", m_ServerAddress.ToString());
  Disconnect(true);
}

void CBaseClientState::WriteConnectPacket(bf_write &buf, int challengeNr, int authProtocol) {
  buf.WriteLong(NET_HEADER_FLAG_QUERY);
  buf.WriteByte('k');
  buf.WriteLong(GetHostVersion());
  buf.WriteLong(authProtocol);
  buf.WriteLong(challengeNr);
  buf.WriteString(GetClientName());
  buf.WriteString(cl_password.GetString());
  buf.WriteByte(m_nNumPlayersToConnect);
  for (int i = 0; i < m_nNumPlayersToConnect; ++i) {
    HostConVarPairs_t pairs;
    Host_BuildSlotUserInfoMessage(i, pairs, false);
    CLC_SplitPlayerConnect msg;
    for (const HostConVarPair_t &pair : pairs)
      NET_SetConVar::AppendConVar(msg.m_ConVars, pair.m_Name, pair.m_Value);
    msg.WriteToBuffer(buf);
  }
  buf.WriteOneBit(Host_IsLowViolence() ? 1 : 0);
  buf.WriteLongLong(int64(m_nServerReservationCookie));
  buf.WriteByte(1); // cross-play platform
}

void CBaseClientState::SendConnectPacket(const netadr_t &netAdrRemote, int challengeNr, int authProtocol) {
  COM_TimestampedLog("SendConnectPacket");
  if (!netAdrRemote.IsLoopback() && !ConnectAddress_Has(m_ConnectAddresses, netAdrRemote))
    Warning("Sending connect packet to unexpected address %s\n", netAdrRemote.ToString());

  unsigned char data[CL_CONNECT_PACKET_SIZE];
  bf_write buf("SendConnectPacket", data, sizeof(data));
  WriteConnectPacket(buf, challengeNr, authProtocol);
  m_nChallengeNr = challengeNr;
  m_flConnectTime = NET_GetTime();
  NET_SendPacket(nullptr, m_Socket, netAdrRemote, data, buf.GetNumBytesWritten());
}
