// Stands in for the game server: none runs; its clients record what is printed to them and why they left.
#include "server/server.h"

#include "basis1/strtools.h"

#include <cstdarg>

CGameServer sv;

void CGameServer::RecalculateTags() {}

int CGameServer::GetNumClients() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsConnected() ? 1 : 0;
  return nCount;
}

int CGameServer::GetNumFakeClients() const {
  int nCount = 0;
  for (const CBaseClient *pClient : m_Clients)
    nCount += pClient->IsConnected() && pClient->IsFakeClient() ? 1 : 0;
  return nCount;
}

void CGameServer::SetPaused(bool bPaused) {
  if (IsActive())
    m_State = bPaused ? ss_paused : ss_active;
}

void CGameServer::BroadcastPrintf(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  for (CBaseClient *pClient : m_Clients)
    if (pClient->IsConnected())
      pClient->ClientPrintf("%s", text);
}

void CBaseClient::ClientPrintf(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  m_Printed += text;
}

void CBaseClient::Disconnect(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  m_DisconnectReason = text;
  m_bConnected = m_bSpawned = m_bActive = false;
}
