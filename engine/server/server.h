// The local game server sv: the base server plus what the game server adds.
// A stand-in for the game server's own part: the game server declares the
// full CGameServer and replaces this header and seams/server_seam.cpp.
#pragma once

#include "baseserver.h"

class CGameServer : public CBaseServer {
public:
  bool IsPausable() const override { return m_bPausable; }
  bool IsHibernating() const { return m_bHibernating; }
  // Re-evaluates hibernation and the reservation when a human connects or
  // leaves (nothing here: the stand-in never hibernates).
  void UpdateHibernationState() override;
  // A menu background map refuses remote players.
  bool IsLevelMainMenuBackground() const { return m_bIsLevelMainMenuBackground; }

  bool m_bPausable = false;
  bool m_bHibernating = false;
  bool m_bIsLevelMainMenuBackground = false;
  // The loaded map's revision: the map file layer sets it from the map's
  // header when it is still 0.
  int m_nMapRevision = 0;
};

extern CGameServer sv;
