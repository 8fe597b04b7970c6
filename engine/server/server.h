// The local game server as the engine's console code sees it. A stand-in:
// the game server declares the full CGameServer and replaces this header and
// seams/server_seam.cpp.
#pragma once

#include "basis1/utlvector.h"
#include "sv_client.h"

// 0 dead, 1 loading, 2 active, 3 paused.
enum server_state_t { ss_dead = 0, ss_loading, ss_active, ss_paused };

class CGameServer {
public:
  server_state_t GetState() const { return m_State; }
  // A server runs once it is past loading.
  bool IsActive() const { return m_State >= ss_active; }
  bool IsPaused() const { return m_State == ss_paused; }
  int GetMaxClients() const { return m_nMaxClients; }
  // Rebuilds the tag list published to the master servers from "sv_tags".
  void RecalculateTags();

  // The client slots; a slot may hold a client that is not connected.
  int GetClientCount() const { return m_Clients.Count(); }
  CBaseClient *GetClient(int nIndex) const { return m_Clients[nIndex]; }
  int GetNumClients() const;   // connected clients
  int GetNumFakeClients() const;
  bool IsPausable() const { return m_bPausable; }
  bool IsHibernating() const { return m_bHibernating; }
  const char *GetMapName() const { return m_MapName.Get(); }
  // Pauses or resumes a running server.
  void SetPaused(bool bPaused);
  // Prints the text on every connected client's console.
  void BroadcastPrintf(const char *pFormat, ...) FMTFUNC(2, 3);

  server_state_t m_State = ss_dead;
  int m_nMaxClients = 1;
  CUtlVector<CBaseClient *> m_Clients; // not owned
  bool m_bPausable = false;
  bool m_bHibernating = false;
  CUtlString m_MapName;
  // The loaded map's revision: the map file layer sets it from the map's
  // header when it is still 0.
  int m_nMapRevision = 0;
};

extern CGameServer sv;
