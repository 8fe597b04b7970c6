// The connectionless packets a client accepts before (and beside) its
// channel. Each begins, after the int32 -1 the socket layer took, with a
// type byte:
//   0    LAN packet, nothing read
//   '9'  rejected: string reason
//   'A'  challenge reply: int32 challenge, int32 word 2, 16, 64 and 8 bits
//        skipped, string kind (the request's text echoed); for a kind
//        beginning "connect": int32 protocol, string lobby type, byte
//        requires-password, int64 lobby id
//   'B'  accepted, the rest ignored
//   'I'  server information (see PrintServerInfoReply)
//   'i'  ping, answered 'j'; 'j' acknowledgement
//   'l'  string for the console
//   'p'  reservation reply: int32 protocol, 1 bit success
//   't'  accepted and ignored
// Everything read from the packet is checked before use: a short packet is
// refused, never read past.
#include "client/baseclientstate.h"
#include "client/client_local.h"

#include "host/common.h"
#include "host/host_version.h"
#include "server/server.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

ConVar cl_failremoteconnections("cl_failremoteconnections", "0", FCVAR_NOCONSOLE,
                                "Force connection attempts to time out");

namespace {

constexpr int kReasonSize = 1200;
constexpr int kKindSize = 256;
constexpr int kInfoTextSize = 1024;

bool BeginsWith(const char *pText, const char *pPrefix) {
  return !Q_strnicmp(pText, pPrefix, Q_strlen(pPrefix));
}

const char *ServerTypeName(int c) {
  switch (c) {
  case 'd':
    return "dedicated";
  case 'l':
    return "listen";
  case 'p':
    return "proxy";
  default:
    return "???";
  }
}

const char *OSName(int c) {
  switch (c) {
  case 'l':
    return "Linux";
  case 'w':
    return "Windows";
  default:
    return "???";
  }
}

} // namespace

bool CBaseClientState::ProcessConnectionlessPacket(recvpacket_t *packet) {
  bf_read &msg = packet->message;
  const int type = msg.ReadByte();
  if (msg.IsOverflowed())
    return false;

  switch (type) {
  case 0:
    return true;

  case '9': {
    if (m_nSignonState != SIGNONSTATE_CHALLENGE)
      return true;
    char reason[kReasonSize];
    msg.ReadString(reason, sizeof(reason));
    COM_ExplainDisconnection(true, "%s", reason);
    Disconnect(true);
    return true;
  }

  case 'A':
    return HandleChallengeReply(packet);

  case 'B': {
    if (m_nSignonState != SIGNONSTATE_CHALLENGE)
      return true;
    // Only the server we asked may accept us: a stray acceptance from
    // elsewhere would hand the connection to a stranger.
    if (!packet->from.IsLoopback() && !packet->from.CompareAdr(m_ServerAddress) &&
        !ConnectAddress_Has(m_ConnectAddresses, packet->from)) {
      ConDMsg("Ignoring connection acceptance from %s.\n", packet->from.ToString());
      return true;
    }
    FullConnect(packet->from);
    return true;
  }

  case 'I':
    PrintServerInfoReply(packet);
    return true;

  case 'i':
    NET_OutOfBandPrintf(m_Socket, packet->from, "%c00000000000000", 'j');
    return true;

  case 'j':
    ConMsg("A2A_ACK from %s\n", packet->from.ToString());
    return true;

  case 'l': {
    char text[kReasonSize];
    if (msg.ReadString(text, sizeof(text)))
      ConMsg("%s\n", text);
    return true;
  }

  case 'p': {
    const int protocol = msg.ReadLong();
    if (msg.IsOverflowed() || protocol != GetHostVersion())
      return true;
    const bool bSuccess = msg.ReadOneBit() != 0;
    if (msg.IsOverflowed())
      return true;
    CheckForReservation(packet->from, bSuccess);
    return true;
  }

  case 't':
    return true;

  default:
    ConDMsg("Bad connectionless packet ( CL '%c') from %s.\n", type, packet->from.ToString());
    return false;
  }
}

bool CBaseClientState::HandleChallengeReply(recvpacket_t *packet) {
  const netadr_t &from = packet->from;
  if (!from.IsLocalhost() && !from.IsLoopback() && cl_failremoteconnections.GetInt() != 0)
    return true;

  // Only a server we asked may answer: a stray challenge from elsewhere
  // would take over the connection (and with it the acceptance check below).
  if (!from.IsLoopback() && !from.CompareAdr(m_ServerAddress) && !ConnectAddress_Has(m_ConnectAddresses, from) &&
      !ConnectAddress_Has(m_ReservationAddresses, from)) {
    ConDMsg("Ignoring challenge from %s.\n", from.ToString());
    return true;
  }

  bf_read &msg = packet->message;
  m_bConnectPending = false;
  m_ServerAddress = from;
  m_nServerChallenge = msg.ReadLong();
  m_nServerChallenge2 = msg.ReadLong();
  msg.ReadWord();
  msg.ReadLongLong();
  msg.ReadByte();
  if (msg.IsOverflowed()) {
    ConMsg("Invalid challenge packet.\n");
    Disconnect(true);
    return false;
  }

  char kind[kKindSize];
  msg.ReadString(kind, sizeof(kind));
  if (BeginsWith(kind, "reserve")) {
    HandleReserveServerChallengeResponse(m_nServerChallenge);
    return true;
  }
  if (!BeginsWith(kind, "connect"))
    return true;
  if (m_nSignonState != SIGNONSTATE_CHALLENGE)
    return false;

  m_bConnectPending = true;
  const int protocol = msg.ReadLong();
  if (protocol != GetHostVersion()) {
    ConMsg("Invalid GetHostVersion(), expecting %d, got %d\n", GetHostVersion(), protocol);
    Disconnect(true);
    return false;
  }
  msg.ReadString(m_szLobbyType, sizeof(m_szLobbyType));
  m_bLobbyRequiresPassword = msg.ReadByte() == 1;
  m_uiLobbyID = uint64_t(msg.ReadLongLong());
  // A reply cut inside the lobby fields is as broken as one cut earlier.
  if (msg.IsOverflowed()) {
    m_bConnectPending = false;
    ConMsg("Invalid challenge packet.\n");
    Disconnect(true);
    return false;
  }
  ConMsg("Server using '%s' lobbies, requiring pw %s, lobby id %llx\n",
         m_szLobbyType[0] ? m_szLobbyType : "<none>", m_bLobbyRequiresPassword ? "yes" : "no",
         (unsigned long long)m_uiLobbyID);
  RememberIPAddressForLobby(m_uiLobbyID, from);

  const bool bLobby = m_szLobbyType[0] != '\0';
  const bool bUnreservedRemote = !sv.IsActive() && m_uiLobbyID == 0;

  if (!bLobby && m_uiLobbyID == 0 && m_bLobbyRequiresPassword) {
    const bool bNoPasswordText =
        !cl_password.IsFlagSet(FCVAR_NEVER_AS_STRING) && cl_password.GetString()[0] == '\0';
    if (!m_bPasswordTried || bNoPasswordText) {
      OpenPasswordPrompt();
      return true;
    }
  }
  if (bLobby && bUnreservedRemote && m_nServerReservationCookie != 0) {
    Warning("Server error - failed to handle reservation request.\n");
    Disconnect(true);
    return false;
  }
  if (BeginsWith(kind, "connect-retry") && bLobby && bUnreservedRemote) {
    ConMsg("Grace request retry for unreserved server...\n");
    CheckForResend(true);
    return true;
  }
  if (!BeginsWith(kind, "connect-granted") && bLobby) {
    if (bUnreservedRemote) {
      ConMsg("Server did not approve grace request, retrying...\n");
      CheckForResend(true);
      return true;
    }
  } else if (bLobby && bUnreservedRemote) {
    ConMsg("Server approved grace request...\n");
  }
  ContinueConnect();
  return true;
}

void CBaseClientState::PrintServerInfoReply(recvpacket_t *packet) {
  bf_read &msg = packet->message;
  char text[kInfoTextSize];

  ConMsg("Responder   : %s\n", packet->from.ToString());
  ConMsg("Protocol    : %d\n", msg.ReadByte());
  msg.ReadString(text, sizeof(text));
  ConMsg("Hostname    : %s\n", text);
  msg.ReadString(text, sizeof(text));
  ConMsg("Map         : %s\n", text);
  msg.ReadString(text, sizeof(text));
  ConMsg("Game        : %s\n", text);
  msg.ReadString(text, sizeof(text));
  ConMsg("Description : %s\n", text);
  ConMsg("AppID       : %u\n", unsigned(msg.ReadWord()));
  ConMsg("Players      : %u\n", unsigned(msg.ReadByte()));
  ConMsg("MaxPlayers   : %u\n", unsigned(msg.ReadByte()));
  ConMsg("Bots         : %u\n", unsigned(msg.ReadByte()));
  ConMsg("Server Type  : %s\n", ServerTypeName(msg.ReadByte()));
  ConMsg("OS    Type   : %s\n", OSName(msg.ReadByte()));
  ConMsg("Password     : %s\n", msg.ReadByte() > 0 ? "yes" : "no");
  msg.ReadByte();
  msg.ReadString(text, sizeof(text));
  ConMsg("Version      : %s\n", text);

  if (msg.IsOverflowed() || msg.GetNumBitsLeft() < 8)
    return;
  const int flags = msg.ReadByte();
  if (flags & 0x80)
    ConMsg("Game Port    : %u\n", unsigned(msg.ReadWord()));
  if (flags & 0x40) {
    ConMsg("Spectator Port: %u\n", unsigned(msg.ReadWord()));
    msg.ReadString(text, sizeof(text));
    ConMsg("SpectatorName : %s\n", text);
  }
  if (flags & 0x20) {
    msg.ReadString(text, sizeof(text));
    ConMsg("Public Tags   : %s\n", text);
  }
}
