// The local client's state as the engine's console code sees it. A stand-in:
// the client state declares the full CClientState and replaces this header
// and seams/client_seam.cpp.
#pragma once

// Sign-on states: 2 connected, 6 fully connected.
enum { SIGNONSTATE_NONE = 0, SIGNONSTATE_CONNECTED = 2, SIGNONSTATE_FULL = 6 };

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
