// Lobby reservations: a matchmaking lobby books an empty server with an
// enciphered request before its players connect; the server then admits
// only connect requests that carry the lobby's cookie.
//
// Request (after the marker and 'n'): 32 protocol, 32 payload size (8 to
// 1024, a multiple of 8), the enciphered block (net/net_reservation.h).
// Reply: -1, 'p', 32 protocol, 1 bit granted: 10 bytes. A refusal goes to its
// requester at once and never replaces a grant still waiting for its map.
#include "baseserver.h"

#include "host/engine.h"
#include "host/host_version.h"
#include "net/net_reservation.h"
#include "sv_cvars.h"
#include "sv_gamedll.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "color.h"

#include <cstdarg>

namespace {

// Marker, cookie and settings size come before the settings.
constexpr int kReservationHeaderBytes = 16;

} // namespace

void CBaseServer::ReplyReservationRequest(const netadr_t &adr, bf_read &msg) {
  if (msg.ReadLong() != GetHostVersion())
    return;

  const double now = Engine_Time();
  if (m_nReservationCookie != 0) {
    DevMsg("Reservation request from %s rejected: server already reserved (for %d more seconds)\n",
           adr.ToString(), int(m_flReservationExpiryTime - now));
    SendReservationReply(adr, false);
    return;
  }
  if (GetNumClients() - GetNumFakeClients() >= 1) {
    DevMsg("Reservation request from %s rejected: server not empty\n", adr.ToString());
    SendReservationReply(adr, false);
    return;
  }
  const int nChallenge = GetChallengeNr(adr);
  if (nChallenge == 0) {
    DevMsg("Reservation request from unknown address %s\n", adr.ToString());
    SendReservationReply(adr, false);
    return;
  }
  // The block must be whole: a packet shorter than its stated size is as
  // bogus as a bad size.
  const int nSize = msg.ReadLong();
  if (nSize <= 0 || nSize > MAX_RESERVATION_PAYLOAD || nSize % RESERVATION_BLOCK_ALIGN != 0 ||
      msg.GetNumBytesLeft() < nSize) {
    DevMsg("ReplyReservationRequest:  Reservation request with bogus payload size from %s [%d bytes]\n",
           adr.ToString(), nSize);
    SendReservationReply(adr, false);
    return;
  }

  alignas(4) unsigned char block[MAX_RESERVATION_PAYLOAD] = {};
  msg.ReadBytes(block, nSize);
  NET_ReservationDecipher(nChallenge, block, nSize);
  bf_read payload("CBaseServer::ReplyReservationRequest", block, nSize);
  if (uint32_t(payload.ReadLong()) != NET_ReservationMarker()) {
    DevMsg("ReplyReservationRequest:  Reservation request with bogus payload data from %s [%d bytes]\n",
           adr.ToString(), nSize);
    SendReservationReply(adr, false);
    return;
  }
  const uint64_t cookie = uint64_t(payload.ReadLongLong());
  const int nSettingsSize = payload.ReadLong();
  DevMsg("Reservation request from %s accepted: server reserved with reservation cookie 0x%llx for %.1f "
         "seconds\n",
         adr.ToString(), (unsigned long long)cookie, sv_reservation_timeout.GetFloat());
  DevMsg("            settings size = %d\n", nSettingsSize);

  m_flReservationExpiryTime = now + sv_reservation_timeout.GetFloat();
  SetReservationCookie(cookie, "ReplyReservationRequest");
  m_nReservedSlots = 0;

  // Settings larger than the block holds are skipped like oversize ones.
  if (nSettingsSize > 0 && nSettingsSize <= MAX_RESERVATION_SETTINGS &&
      nSettingsSize <= nSize - kReservationHeaderBytes) {
    CUtlBuffer buffer(block + kReservationHeaderBytes, nSettingsSize, CUtlBuffer::READ_ONLY);
    KeyValues *pSettings = new KeyValues("");
    if (pSettings->ReadAsBinary(buffer)) {
      SV_GameDLLApplyGameSettings(pSettings);
      m_nReservedSlots = pSettings->GetInt("members/numSlots", 0);
      SetMaxClients(m_nReservedSlots);
    }
    pSettings->deleteThis();
  }

  // The grant goes out when the reserved map is loaded.
  m_bReservationReplyPending = true;
  m_bReservationReplyResult = true;
  m_ReservationReplyAddress = adr;
}

void CBaseServer::SendPendingReservationReply() {
  if (!m_bReservationReplyPending)
    return;
  SendReservationReply(m_ReservationReplyAddress, m_bReservationReplyResult);
  m_bReservationReplyPending = false;
}

void CBaseServer::SendReservationReply(const netadr_t &adr, bool bGranted) {
  alignas(4) unsigned char buffer[16];
  bf_write reply("CBaseServer::SendPendingReservationReply", buffer, sizeof(buffer));
  reply.WriteLong(NET_HEADER_FLAG_QUERY);
  reply.WriteByte(S2C_RESERVE_REPLY);
  reply.WriteLong(GetHostVersion());
  reply.WriteOneBit(bGranted ? 1 : 0);
  NET_SendPacket(nullptr, m_Socket, adr, reply.GetBasePointer(), reply.GetNumBytesWritten());
}

void CBaseServer::SetReservationCookie(uint64_t cookie, const char *pszReasonFormat, ...) {
  if (cookie != m_nReservationCookie) {
    char reason[256];
    va_list args;
    va_start(args, pszReasonFormat);
    Q_vsnprintf(reason, sizeof(reason), pszReasonFormat, args);
    va_end(args);
    ConColorMsg(Color(255, 0, 255, 255), "-> Reservation cookie %llx:  reason %s\n",
                (unsigned long long)cookie, reason);
  }
  m_nReservationCookie = cookie;
  RebuildTagStrings();
  sv_hosting_lobby.SetValue(cookie != 0 ? 1 : 0);
}

void CBaseServer::CheckReservationTimeout() {
  const double now = Engine_Time();
  if ((m_flReservationExpiryTime != 0.0 && m_nReservationCookie == 0) || now > m_flReservationExpiryTime) {
    m_flReservationExpiryTime = 0.0;
    UpdateHibernationState();
  }
  if (m_flTimeLastClientLeft != -1.0)
    UpdateHibernationState();
}
