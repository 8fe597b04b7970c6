// One client of the local game server as the administration commands see it:
// its identity, its connection state, its network channel's statistics, and
// the two things those commands do to it (print to its console, drop it).
// A stand-in holding plain data: the game server's client replaces it.
#pragma once

#include "basis1/utlstring.h"
#include "basis0/dbg.h"

// What the console reports of a client's network channel.
struct ClientChannelStats_t {
  float m_flTimeConnected = 0.0f; // seconds
  float m_flLatencyOut = 0.0f;    // outgoing latency, seconds
  float m_flLossIn = 0.0f;        // incoming loss, 0..1
  int m_nDataRate = 0;            // bytes per second
  CUtlString m_Address;
};

class CBaseClient {
public:
  bool IsConnected() const { return m_bConnected; }
  bool IsSpawned() const { return m_bSpawned; }
  bool IsActive() const { return m_bActive; }
  bool IsFakeClient() const { return m_bFakeClient; }
  int GetUserID() const { return m_nUserID; }
  int GetPlayerSlot() const { return m_nPlayerSlot; }
  const char *GetClientName() const { return m_Name.Get(); }
  const char *GetNetworkIDString() const { return m_NetworkID.Get(); }
  // Null for a client without a channel (a bot).
  const ClientChannelStats_t *GetNetChannel() const { return m_bHasChannel ? &m_Channel : nullptr; }
  // A split-screen player rides on its parent's connection.
  bool IsSplitScreenUser() const { return m_pSplitScreenOwner != nullptr; }
  CBaseClient *GetSplitScreenOwner() const { return m_pSplitScreenOwner; }

  // Text for this client's console.
  void ClientPrintf(const char *pFormat, ...) FMTFUNC(2, 3);
  // Drops the client with the reason shown to it.
  void Disconnect(const char *pFormat, ...) FMTFUNC(2, 3);

  bool m_bConnected = false;
  bool m_bSpawned = false;
  bool m_bActive = false;
  bool m_bFakeClient = false;
  bool m_bHasChannel = false;
  int m_nUserID = 0;
  int m_nPlayerSlot = 0;
  CUtlString m_Name;
  CUtlString m_NetworkID;
  ClientChannelStats_t m_Channel;
  CBaseClient *m_pSplitScreenOwner = nullptr;
  // What the stand-in did: the text sent and the reason of the drop.
  CUtlString m_Printed;
  CUtlString m_DisconnectReason;
};
