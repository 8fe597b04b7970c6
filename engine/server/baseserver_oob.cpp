// The base server's connectionless protocol: dispatch by type byte, the
// challenge table that proves a client owns its address, the challenge and
// ping replies, rejections, and reading the connect request.
//
// Packets (after the -1 marker; bit-buffer order, little-endian):
//   'i' ping            -> 'j' "00000000000000" and a zero (20 bytes in all)
//   'q' text            -> 'A' 32 challenge, 32 type, 16 = 1, 64 = 0, 8 = 0,
//                          the text; when it starts with "connect" also
//                          32 protocol, "", 8 password needed, 64 cookie
//   'W'                 -> 'A' 32 challenge (9 bytes in all)
//   '8' 32 protocol, 64, 64: printed only
//   'k' connect request: 32 protocol, 32 reserved, 32 challenge, name,
//       password, 8 N, N x (6 type + user settings), 1 low violence (from
//       here on nothing is byte-aligned), 64 cookie, 8 platform code
//   'n' reservation request (baseserver_reserve.cpp)
//   0, 'l', 't' ignored; any other byte goes to the master-server object.
#include "baseserver.h"
#include "baseserver_local.h"

#include "iclient.h"

#include "host/engine.h"
#include "host/host_frame.h"
#include "host/host_version.h"
#include "master.h"
#include "net/netmessages_clc.h"
#include "server.h"
#include "sv_ratelimit.h"

#include "basis1/strtools.h"
#include "mstdlib/random.h"

#include <cstdarg>
#include <memory>

namespace {

// The connection-type word of the challenge reply; admission does not
// depend on it.
constexpr int kChallengeType = 2;

// Owns the split-player records read from one connect request.
struct SplitPlayerListOwner {
  SplitPlayerList list;
  ~SplitPlayerListOwner() { list.PurgeAndDeleteElements(); }
};

} // namespace

bool CBaseServer::ProcessConnectionlessPacket(recvpacket_t *packet) {
  bf_read &msg = packet->message;
  const int nTypeBit = msg.GetNumBitsRead();
  const int c = msg.ReadByte();

  if (!SV_CheckConnectionlessRateLimit(packet->from))
    return false;
  if (!IsActive() || !Host_SingleStepAllowsTick())
    return true;

  switch (c) {
  case A2A_PING_REQUEST:
    NET_OutOfBandPrintf(m_Socket, packet->from, "%c00000000000000", A2A_ACK);
    break;
  case A2A_ACK:
    Msg("A2A_ACK from %s\n", packet->from.ToString());
    break;
  case C2S_CHALLENGE_REQUEST:
    ReplyChallenge(packet->from, msg);
    break;
  case A2S_SERVER_CHALLENGE_REQUEST:
    ReplyServerChallenge(packet->from);
    break;
  case C2S_VALIDATE_SESSION: {
    const int nProtocol = msg.ReadLong();
    const uint64_t first = uint64_t(msg.ReadLongLong());
    const uint64_t second = uint64_t(msg.ReadLongLong());
    Msg("C2S_VALIDATE_SESSION from %llx, session %llx, protocol %d.\n", (unsigned long long)first,
        (unsigned long long)second, nProtocol);
    break;
  }
  case C2S_CONNECT_REQUEST:
    ProcessConnectRequest(packet->from, msg);
    break;
  case C2S_RESERVE_REQUEST:
    ReplyReservationRequest(packet->from, msg);
    break;
  case 0:
  case 'l':
  case 't':
    break;
  default:
    // The master-server object reads the type byte itself.
    msg.Seek(nTypeBit);
    g_pMaster->ProcessConnectionlessPacket(packet, this, IsGVTV() || IsSecondRelay() ? nullptr : &sv);
    break;
  }
  return true;
}

void CBaseServer::ProcessConnectRequest(const netadr_t &adr, bf_read &msg) {
  const int nProtocol = msg.ReadLong();
  const int nReserved = msg.ReadLong();
  const int nChallenge = msg.ReadLong();
  char name[MAX_PLAYER_NAME_REQUEST];
  msg.ReadString(name, sizeof(name));
  char password[MAX_PLAYER_NAME_REQUEST];
  msg.ReadString(password, sizeof(password));

  // Each record's settings list is bounded by the bits left in the packet.
  SplitPlayerListOwner players;
  const int nPlayers = msg.ReadByte();
  for (int i = 0; i < nPlayers && !msg.IsOverflowed(); ++i) {
    msg.ReadUBitLong(NETMSG_TYPE_BITS); // the record's message type, not checked
    auto *pRecord = new CLC_SplitPlayerConnect;
    pRecord->ReadFromBuffer(msg);
    players.list.AddToTail(pRecord);
  }
  const bool bLowViolence = msg.ReadOneBit() != 0;
  const uint64_t cookie = uint64_t(msg.ReadLongLong());
  const int nPlatform = msg.ReadByte();

  // A truncated request reads zeros from here on and fails these checks.
  if (nPlatform < CROSSPLAY_PLATFORM_FIRST || nPlatform > CROSSPLAY_PLATFORM_LAST) {
    DevMsg("Rejecting connection request from %s, client's cross-play platform is unrecognized.\n",
           adr.ToString());
    RejectConnection(adr, "Invalid cross-play platform id\n");
    return;
  }
  if ((IsDedicated() || !IsLocalAddress(adr)) && m_nReservationCookie != 0 &&
      cookie != m_nReservationCookie) {
    DevMsg("Rejecting connection request from %s (reservation cookie 0x%llx), server is reserved with "
           "reservation cookie 0x%llx for %.1f more seconds\n",
           adr.ToString(), (unsigned long long)cookie, (unsigned long long)m_nReservationCookie,
           m_flReservationExpiryTime - Engine_Time());
    RejectConnection(adr, "#Morvane_Reject_Reserved_For_Lobby");
    return;
  }
  ConnectClient(adr, nProtocol, nChallenge, nReserved, name, password, nullptr, 0, players.list, bLowViolence,
                nPlatform);
}

int CBaseServer::GetChallengeNr(const netadr_t &adr) {
  const double now = Engine_Time();
  int nOldest = -1;
  for (int i = 0; i < m_ServerQueryChallenges.Count(); ++i) {
    challenge_t &record = m_ServerQueryChallenges[i];
    if (record.adr.CompareAdr(adr, true)) {
      record.time = now;
      return record.challenge;
    }
    if (nOldest < 0 || record.time < m_ServerQueryChallenges[nOldest].time)
      nOldest = i;
  }
  if (m_ServerQueryChallenges.Count() > MAX_CHALLENGES && nOldest >= 0)
    m_ServerQueryChallenges.FastRemove(nOldest);

  challenge_t record;
  record.adr = adr;
  record.challenge = (RandomInt(0, 0x0FFF) << 16) | RandomInt(0, 0xFFFF);
  record.time = now;
  m_ServerQueryChallenges.AddToTail(record);
  return record.challenge;
}

int CBaseServer::GetChallengeType(const netadr_t &) { return kChallengeType; }

bool CBaseServer::CheckChallengeNr(const netadr_t &adr, int nChallengeValue) {
  if (adr.IsLoopback())
    return true;
  const double now = Engine_Time();
  for (int i = 0; i < m_ServerQueryChallenges.Count();) {
    challenge_t &record = m_ServerQueryChallenges[i];
    const bool bExpired = now - record.time > CHALLENGE_LIFETIME;
    if (record.adr.CompareAdr(adr, true)) {
      if (record.challenge != nChallengeValue)
        return false;
      if (!bExpired)
        return true;
      m_ServerQueryChallenges.FastRemove(i);
      Msg("Old challenge from %s.\n", adr.ToString());
      return false;
    }
    if (bExpired) {
      m_ServerQueryChallenges.FastRemove(i); // the last record moved here: look at it next
      continue;
    }
    ++i;
  }
  if (nChallengeValue != -1)
    DevMsg("No challenge from %s.\n", adr.ToString());
  return false;
}

void CBaseServer::ReplyChallenge(const netadr_t &adr, bf_read &msg) {
  char request[MAX_PLAYER_NAME_REQUEST];
  msg.ReadString(request, sizeof(request));

  alignas(4) unsigned char buffer[512];
  bf_write reply("CBaseServer::ReplyChallenge", buffer, sizeof(buffer));
  reply.WriteLong(NET_HEADER_FLAG_QUERY);
  reply.WriteByte(S2C_CHALLENGE_REPLY);
  reply.WriteLong(GetChallengeNr(adr));
  reply.WriteLong(GetChallengeType(adr));
  reply.WriteShort(1);
  reply.WriteLongLong(0);
  reply.WriteByte(0);
  reply.WriteString(request);
  if (Q_strnicmp(request, "connect", 7) == 0) {
    reply.WriteLong(GetHostVersion());
    reply.WriteString(""); // lobby type: none on this server
    reply.WriteByte(GetPassword() && !IsLocalAddress(adr) ? 1 : 0);
    reply.WriteLongLong(int64(m_nReservationCookie));
  }
  NET_SendPacket(nullptr, m_Socket, adr, reply.GetBasePointer(), reply.GetNumBytesWritten());
}

void CBaseServer::ReplyServerChallenge(const netadr_t &adr) {
  alignas(4) unsigned char buffer[16];
  bf_write reply("CBaseServer::ReplyServerChallenge", buffer, sizeof(buffer));
  reply.WriteLong(NET_HEADER_FLAG_QUERY);
  reply.WriteByte(S2A_SERVER_CHALLENGE_REPLY);
  reply.WriteLong(GetChallengeNr(adr));
  NET_SendPacket(nullptr, m_Socket, adr, reply.GetBasePointer(), reply.GetNumBytesWritten());
}

void CBaseServer::RejectConnection(const netadr_t &adr, const char *fmt, ...) {
  char reason[1024];
  va_list args;
  va_start(args, fmt);
  Q_vsnprintf(reason, sizeof(reason), fmt, args);
  va_end(args);
  NET_OutOfBandPrintf(m_Socket, adr, "%c%s", S2C_CONNECT_REJECT, reason);
  Warning("RejectConnection: %s - %s\n", adr.ToString(), reason);
}
