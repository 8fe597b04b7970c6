// Lobby reservations and the lobby server's game-details reply.
//
// Reservation request (connectionless): int32 -1, byte 'n', int32 protocol
// version, int32 block length L (a multiple of 8), L enciphered bytes. The
// block before enciphering: int32 marker, int64 cookie (low word first),
// int32 settings length S (at most CL_MAX_RESERVE_SETTINGS), S bytes of the
// settings' binary key-values form, zeros up to a multiple of 8. Marker,
// key and cipher are shared with the server (net/net_reservation.h).
#include "client/cl_reservation.h"

#include "client/baseclientstate.h"
#include "client/client_local.h"
#include "host/host_version.h"
#include "net/net_reservation.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlockHeaderBytes = 16; // marker, cookie, settings length
constexpr int kMaxBlockBytes = (kBlockHeaderBytes + CL_MAX_RESERVE_SETTINGS + RESERVATION_BLOCK_ALIGN - 1) /
                               RESERVATION_BLOCK_ALIGN * RESERVATION_BLOCK_ALIGN;

void PutLE32(unsigned char *p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = uint8_t(v >> (8 * i));
}

} // namespace

uint64_t CAsyncOperation_ReserveServer::GetResult() {
  return m_eState == AOS_SUCCEEDED ? uint64_t(reinterpret_cast<uintptr_t>(m_szAddress)) : 0;
}

void CAsyncOperation_ReserveServer::Release() {
  if (m_pOwner && m_pOwner->m_pServerReservationOperation == this) {
    m_pOwner->m_pServerReservationOperation = nullptr;
    m_pOwner->m_pServerReservationCallback = nullptr;
  }
  delete this;
}

void CAsyncOperation_ReserveServer::Finish(bool bSuccess, const netadr_t &adr) {
  m_eState = bSuccess ? AOS_SUCCEEDED : AOS_FAILED;
  m_Address = adr;
  Q_strncpy(m_szAddress, adr.ToString(), sizeof(m_szAddress));
}

bool CL_WriteReservationBlock(bf_write &buf, int nChallenge, uint64_t uiCookie, KeyValues *pSettings) {
  CUtlBuffer settings;
  if (pSettings)
    pSettings->WriteAsBinary(settings);
  const int nSettings = pSettings ? settings.TellPut() : 0;
  if (nSettings > CL_MAX_RESERVE_SETTINGS)
    return false;

  unsigned char block[kMaxBlockBytes] = {};
  PutLE32(block, NET_ReservationMarker());
  PutLE32(block + 4, uint32_t(uiCookie));
  PutLE32(block + 8, uint32_t(uiCookie >> 32));
  PutLE32(block + 12, uint32_t(nSettings));
  if (nSettings > 0)
    memcpy(block + kBlockHeaderBytes, settings.Base(), size_t(nSettings));
  const int nLength = (kBlockHeaderBytes + nSettings + RESERVATION_BLOCK_ALIGN - 1) /
                      RESERVATION_BLOCK_ALIGN * RESERVATION_BLOCK_ALIGN;
  NET_ReservationEncipher(nChallenge, block, nLength);
  buf.WriteLong(nLength);
  buf.WriteBytes(block, nLength);
  return true;
}

void CBaseClientState::ReserveServer(const ServerReservationRequest &request) {
  NET_SetMultiplayer(true);
  if (IsReservationPending()) {
    netadr_t first;
    if (m_ReservationAddresses.Count())
      first = m_ReservationAddresses[0].m_Adr;
    FinishReservation(false, first);
  }

  if (request.m_ppOperation) {
    m_pServerReservationOperation = new CAsyncOperation_ReserveServer(this);
    *request.m_ppOperation = m_pServerReservationOperation;
  }

  m_pServerReservationCallback = request.m_pfnCallback;
  m_pServerReservationContext = request.m_pCallbackContext;
  m_nServerReservationCookie = request.m_uiCookie;
  if (m_pKVGameSettings)
    m_pKVGameSettings->deleteThis();
  m_pKVGameSettings = request.m_pSettings ? request.m_pSettings->MakeCopy() : nullptr;
  m_flReservationMsgSendTime = double(FLT_MIN);
  m_nReservationMsgRetryNumber = 0;
  m_bPasswordTried = false;

  m_ReservationAddresses.RemoveAll();
  ConnectAddress_Add(m_ReservationAddresses, "public",
                     request.m_pPublicAddress ? request.m_pPublicAddress : "");
  netadr_t privateAdr;
  if (request.m_pPrivateAddress && NET_StringToAdr(request.m_pPrivateAddress, &privateAdr))
    ConnectAddress_Add(m_ReservationAddresses, "private", request.m_pPrivateAddress);
  AddRememberedLobbyAddress(m_ReservationAddresses, "reservation");

  SendReservationRequests();
}

void CBaseClientState::SendReservationRequests() {
  const uint32 spacing = CL_RequestSpacingMs();
  for (int i = 0; i < m_ReservationAddresses.Count(); ++i) {
    const netadr_t &adr = m_ReservationAddresses[i].m_Adr;
    if (adr.IsValid())
      NET_OutOfBandDelayedPrintf(m_Socket, adr, uint32(i) * spacing, "%creserve0000000", 'q');
  }
  m_flReservationMsgSendTime = NET_GetTime();
}

void CBaseClientState::CheckForReservationResend() {
  if (m_bWaitingForPassword || !IsReservationPending())
    return;
  if (NET_GetTime() - m_flReservationMsgSendTime < CL_RESERVE_RESEND_SECONDS)
    return;
  if (m_nReservationMsgRetryNumber >= CL_RESERVE_MAX_RESENDS) {
    char list[512] = {};
    for (const ConnectAddress &entry : m_ReservationAddresses) {
      if (list[0])
        Q_strncat(list, ", ", sizeof(list), COPY_ALL_CHARACTERS);
      Q_strncat(list, entry.m_Address.Get(), sizeof(list), COPY_ALL_CHARACTERS);
    }
    DevMsg("Attempt to reserve server %s failed; timed out after %d attempts\n", list,
           m_nReservationMsgRetryNumber + 1);
    FinishReservation(false, m_ReservationAddresses.Count() ? m_ReservationAddresses[0].m_Adr : netadr_t());
    return;
  }
  ++m_nReservationMsgRetryNumber;
  SendReservationRequests();
}

bool CBaseClientState::CheckForReservation(const netadr_t &from, bool bSuccess) {
  if (!from.IsLoopback() && !ConnectAddress_Has(m_ReservationAddresses, from))
    return false;
  FinishReservation(bSuccess, from);
  return true;
}

void CBaseClientState::FinishReservation(bool bSuccess, const netadr_t &from) {
  auto pfnCallback = m_pServerReservationCallback;
  void *pContext = m_pServerReservationContext;
  m_pServerReservationCallback = nullptr;
  m_pServerReservationContext = nullptr;
  if (m_pKVGameSettings) {
    m_pKVGameSettings->deleteThis();
    m_pKVGameSettings = nullptr;
  }
  if (!pfnCallback)
    return;
  if (m_pServerReservationOperation)
    m_pServerReservationOperation->Finish(bSuccess, from);
  pfnCallback(m_pServerReservationOperation, pContext);
}

void CBaseClientState::HandleReserveServerChallengeResponse(int nChallenge) {
  if (!IsReservationPending())
    return;
  unsigned char data[CL_RESERVE_PACKET_SIZE];
  bf_write buf("ReserveServer", data, sizeof(data));
  buf.WriteLong(NET_HEADER_FLAG_QUERY);
  buf.WriteByte('n');
  buf.WriteLong(GetHostVersion());
  if (!CL_WriteReservationBlock(buf, nChallenge, m_nServerReservationCookie, m_pKVGameSettings)) {
    // A request without its block could only be refused: none is sent.
    FinishReservation(false, m_ReservationAddresses.Count() ? m_ReservationAddresses[0].m_Adr : netadr_t());
    return;
  }
  for (const ConnectAddress &entry : m_ReservationAddresses)
    if (entry.m_Adr.IsValid())
      NET_SendPacket(nullptr, m_Socket, entry.m_Adr, data, buf.GetNumBytesWritten());
}

void CBaseClientState::OnNetLanConnectionlessPacket(KeyValues *pEvent) {
  if (!pEvent || Q_stricmp(pEvent->GetName(), "OnNetLanConnectionlessPacket") != 0 || !m_bGameDetailsMode)
    return;
  KeyValues *pDetails = pEvent->FindKey("GameDetailsServer");
  if (!pDetails)
    return;
  const char *pServer = pDetails->GetString("ConnectServerDetailsRequest/server", "");
  if (!pServer[0])
    return;
  for (const ConnectAddress &entry : m_ConnectAddresses) {
    if (Q_stricmp(entry.m_Adr.ToString(), pServer) != 0)
      continue;
    m_bGameDetailsMode = false;
    ConMsg("Received game details information from %s...\n", entry.m_Address.Get());
    Disconnect(true);
    pDetails->SetName("settings");
    if (KeyValues *pRequest = pDetails->FindKey("ConnectServerDetailsRequest")) {
      pDetails->RemoveSubKey(pRequest);
      pRequest->deleteThis();
    }
    Disconnect(true);
    return;
  }
}
