// The local client's state as the engine's console code sees it. A stand-in:
// the client state declares the full CClientState and replaces this header
// and seams/client_seam.cpp.
#pragma once

#include "net/netmessages_net.h" // the sign-on states

class CClientState {
public:
  bool IsConnected() const { return m_nSignonState >= SIGNONSTATE_CONNECTED; }

  int m_nSignonState = SIGNONSTATE_NONE;
  int m_nMaxClients = 1; // player slots of the game the client is in
  int m_nPlayerSlot = 0;  // the local player's slot on the server
  // The local player may pause the server (single-player and listen games).
  bool m_bPausePermission = true;
};

// The client state of split-screen slot 0.
CClientState &GetBaseLocalClient();

// The remote performance test forgets a server player slot that leaves.
void ForgetRemotePerfClient(int nPlayerSlot);
