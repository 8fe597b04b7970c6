// Puts the local game server sv back as a fresh engine has it. Client
// records a test listed in sv stay the test's: they are taken out first.
#pragma once

#include "server/server.h"

#include <new>

inline void ResetGameServer() {
  sv.m_Clients.RemoveAll();
  sv.~CGameServer();
  new (&sv) CGameServer();
}
