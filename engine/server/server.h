// The local game server as the engine's console code sees it. A stand-in:
// the game server declares the full CGameServer and replaces this header and
// server_standin.cpp.
#pragma once

// 0 dead, 1 loading, 2 active, 3 paused.
enum server_state_t { ss_dead = 0, ss_loading, ss_active, ss_paused };

class CGameServer {
public:
  server_state_t GetState() const { return m_State; }
  // A server runs once it is past loading.
  bool IsActive() const { return m_State >= ss_active; }
  int GetMaxClients() const { return m_nMaxClients; }
  // Rebuilds the tag list published to the master servers from "sv_tags".
  void RecalculateTags();

  server_state_t m_State = ss_dead;
  int m_nMaxClients = 1;
};

extern CGameServer sv;
