// Admission of a connect request: protocol and challenge, the refusals of a
// listen server, the password, slot limits, a reserved server's session
// cookie, the channel, and the extra split-screen players of the request.
#include "baseserver.h"
#include "baseserver_local.h"

#include "baseclient.h"
#include "host/engine.h"
#include "host/host_version.h"
#include "net/net_chan.h"
#include "net/netmessages_clc.h"
#include "server.h"
#include "sv_cvars.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kSnapshotInterval = 0.05; // seconds until the first packet

// A reserved server admits only players whose first settings carry its
// session cookie as "cl_session" "$<hex>".
bool HasSessionCookie(const netadr_t &adr, const SplitPlayerList &players, uint64_t cookie) {
  if (players.Count() < 1 || players[0]->m_ConVars.Count() < 1)
    return false;
  for (const NET_SetConVar::cvar_t &setting : players[0]->m_ConVars) {
    if (Q_stricmp(setting.name, "cl_session"))
      continue;
    unsigned long long parsed = 0;
    if (sscanf(setting.value, "$%llx", &parsed) != 1) {
      Warning("failed to parse session id %s\n", setting.value);
      continue;
    }
    if (parsed == cookie)
      return true;
    Warning("mismatching cookie from %s, client %llx, server %llx!\n", adr.ToString(), parsed,
            (unsigned long long)cookie);
  }
  return false;
}

} // namespace

bool CBaseServer::CheckProtocol(const netadr_t &adr, int nProtocol) {
  const int nServerProtocol = GetHostVersion();
  if (nProtocol == nServerProtocol)
    return true;
  if (nProtocol > nServerProtocol)
    RejectConnection(adr, "This server is using an older protocol ( %i ) than your client ( %i ).\n",
                     nServerProtocol, nProtocol);
  else
    RejectConnection(adr, "This server is using a newer protocol ( %i ) than your client ( %i ).\n",
                     nServerProtocol, nProtocol);
  DevMsg("Protocol error from %s\n", adr.ToString());
  return false;
}

bool CBaseServer::CheckPassword(const netadr_t &adr, const char *password, const char *) {
  if (m_nReservationCookie != 0)
    return true;
  const char *pServerPassword = GetPassword();
  if (!pServerPassword || IsLocalAddress(adr))
    return true;
  return strcmp(password, pServerPassword) == 0;
}

bool CBaseServer::CheckIPRestrictions(const netadr_t &adr, int) {
  if (adr.IsLoopback() || sv_lan.GetInt() == 0)
    return true;
  if (adr.CompareAdr(NET_LocalAddress(), true))
    return true;
  return adr.IsReservedAdr();
}

IClient *CBaseServer::ConnectClient(const netadr_t &adr, int protocol, int challenge, int, const char *name,
                                    const char *password, const char *, int, SplitPlayerList &splitPlayers,
                                    bool isClientLowViolence, int nCrossPlayPlatform) {
  COM_TimestampedLog("CBaseServer::ConnectClient");
  if (!IsActive()) {
    DevMsg("Server not active, ignoring %s\n", adr.ToString());
    return nullptr;
  }
  if (!CheckProtocol(adr, protocol))
    return nullptr;
  if (!CheckChallengeNr(adr, challenge)) {
    RejectConnection(adr, "Bad challenge.\n");
    return nullptr;
  }
  if (!IsDedicated() && !IsLocalAddress(adr)) {
    if (sv.IsLevelMainMenuBackground()) {
      RejectConnection(adr, "#Morvane_Reject_Background_Map");
      return nullptr;
    }
    if (IsSinglePlayer()) {
      RejectConnection(adr, "#Morvane_Reject_Single_Player");
      return nullptr;
    }
    if (IsHiddenGame()) {
      RejectConnection(adr, "#Morvane_Reject_Hidden_Game");
      return nullptr;
    }
  }
  if (!IsGVTV() && !IsSecondRelay() && !CheckPassword(adr, password, name)) {
    ConMsg("%s:  password failed.\n", adr.ToString());
    RejectConnection(adr, "#Morvane_Reject_Bad_Password");
    return nullptr;
  }
  if (m_nReservedSlots != 0 &&
      splitPlayers.Count() + GetNumClients() - GetNumFakeClients() > m_nReservedSlots) {
    RejectConnection(adr, "#Morvane_Reject_Server_Full");
    return nullptr;
  }

  COM_TimestampedLog("CBaseServer::ConnectClient:  GetFreeClient");
  CBaseClient *pClient = GetFreeClient(adr);
  if (!pClient) {
    RejectConnection(adr, "#Morvane_Reject_Server_Full");
    return nullptr;
  }
  const int nNextUserID = GetNextUserID();
  if (m_nReservationCookie != 0 && !HasSessionCookie(adr, splitPlayers, m_nReservationCookie)) {
    RejectConnection(adr, "Invalid user info.\n");
    return nullptr;
  }

  COM_TimestampedLog("CBaseServer::ConnectClient:  NET_CreateNetChannel");
  INetChannel *pChannel = NET_CreateNetChannel(m_Socket, &adr, name, pClient, true);
  if (!pChannel) {
    RejectConnection(adr, "Failed to create net channel.\n");
    return nullptr;
  }
  pChannel->SetChallengeNr(unsigned(challenge));

  COM_TimestampedLog("CBaseServer::ConnectClient:  client->Connect");
  pClient->Connect(name, nNextUserID, pChannel, false, nCrossPlayPlatform,
                   splitPlayers.Count() > 0 ? &splitPlayers[0]->m_ConVars : nullptr);
  pClient->m_bLowViolence = isClientLowViolence;
  m_nUserID = nNextUserID;
  pClient->m_fSnapshotInterval = float(kSnapshotInterval);
  pClient->m_fNextMessageTime = NET_GetTime() + kSnapshotInterval;
  pClient->m_nDeltaTick = -1;
  pClient->m_nSignonTick = 0;
  pClient->m_nStringTableAckTick = 0;
  // The record came through GetFreeClient and Clear, which released its
  // last snapshot.

  NET_OutOfBandPrintf(m_Socket, adr, "%c00000000000000", S2C_CONNECTION);

  // A further player with no split-screen slot left drops the whole
  // connection, channel and all.
  for (int i = 1; i < splitPlayers.Count() && pClient->IsConnected(); ++i) {
    ConMsg("Processing Split Screen connection packet.\n");
    pClient->ProcessSplitPlayerConnect(splitPlayers[i]);
  }
  if (!pClient->IsConnected() || !pClient->m_NetChannel)
    return nullptr;
  if (!pClient->m_NetChannel->IsLoopback())
    ConMsg("Client \"%s\" connected (%s).\n", pClient->GetClientName(), pClient->m_NetChannel->GetAddress());

  m_flReservationExpiryTime = 0.0;
  m_flTimeLastClientLeft = -1.0;
  return pClient;
}
