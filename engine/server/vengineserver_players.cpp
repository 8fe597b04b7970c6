// Engine-server operations on players, edicts and memory: identities,
// loading progress, net info, edict allocation, entity and save memory,
// client settings, split-screen players and platform identities.
#include "vengineserver_local.h"

#include "baseclient.h"
#include "server.h"
#include "sv_cvars.h"
#include "sv_edict.h"
#include "vengineserver_neighbours.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "host/host.h"
#include "player_info.h"
#include "plexoid.h"

#include <cstring>

namespace {

// Save memory blocks handed out and not yet returned; the stack is emptied
// when the last one comes back.
int s_nSaveBlocksOut = 0;

constexpr size_t kSaveAlignment = 16;

} // namespace

CBaseClient *VEngineServer_ClientOfIndex(int playerIndex) {
  if (playerIndex < 1 || playerIndex > sv.GetClientCount())
    return nullptr;
  return sv.GetClient(playerIndex - 1);
}

CBaseClient *VEngineServer_ClientOfEdict(const edict_t *pEdict) {
  if (!pEdict || !sv.edicts)
    return nullptr;
  return VEngineServer_ClientOfIndex(NUM_FOR_EDICT(pEdict));
}

bool VEngineServer_ServerRunning() { return sv.GetState() >= ss_active; }

int CVEngineServer::GetPlayerUserId(const edict_t *pEdict) {
  if (!VEngineServer_ServerRunning() || !pEdict)
    return -1;
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  return pClient ? pClient->GetUserID() : -1;
}

const char *CVEngineServer::GetPlayerNetworkIDString(const edict_t *pEdict) {
  if (!VEngineServer_ServerRunning() || !pEdict)
    return nullptr;
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  return pClient ? pClient->GetNetworkIDString() : nullptr;
}

bool CVEngineServer::IsUserIDInUse(int userID) {
  if (!VEngineServer_ServerRunning())
    return false;
  for (int i = 0; i < sv.GetClientCount(); ++i)
    if (sv.GetClient(i)->GetUserID() == userID)
      return true;
  return false;
}

int CVEngineServer::GetLoadingProgressForUserID(int userID) {
  if (!VEngineServer_ServerRunning())
    return 0;
  for (int i = 0; i < sv.GetClientCount(); ++i)
    if (sv.GetClient(i)->GetUserID() == userID)
      return sv.GetClient(i)->m_nLoadingProgress;
  return -1;
}

int CVEngineServer::GetEntityCount() { return sv.num_edicts; }

INetChannelInfo *CVEngineServer::GetPlayerNetInfo(int playerIndex) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  if (!pClient || pClient->IsFakeClient())
    return nullptr;
  return pClient->m_NetChannel;
}

edict_t *CVEngineServer::CreateEdict(int iForceEdictIndex) {
  edict_t *pEdict = ED_Alloc(iForceEdictIndex);
  if (pEdict)
    SV_PluginsOnEdictAllocated(pEdict);
  return pEdict;
}

void CVEngineServer::RemoveEdict(edict_t *pEdict) {
  SV_PluginsOnEdictFreed(pEdict);
  ED_Free(pEdict);
}

void *CVEngineServer::PvAllocEntPrivateData(size_t nBytes) {
  void *pBlock = g_pMemAlloc->Alloc(nBytes);
  if (pBlock)
    memset(pBlock, 0, nBytes);
  return pBlock;
}

void CVEngineServer::FreeEntPrivateData(void *pBlock) {
  if (pBlock)
    g_pMemAlloc->Free(pBlock);
}

void *CVEngineServer::SaveAllocMemory(size_t nCount, size_t nSize) {
  ++s_nSaveBlocksOut; // counted even when the stack cannot grow
  if (nSize && nCount > SIZE_MAX / nSize)
    return nullptr;
  size_t nBytes = nCount * nSize;
  if (nBytes < kSaveAlignment)
    nBytes = kSaveAlignment;
  if (nBytes > SIZE_MAX - kSaveAlignment)
    return nullptr;
  nBytes = (nBytes + kSaveAlignment - 1) & ~(kSaveAlignment - 1);
  return SaveRestore_AllocMemory(nBytes);
}

void CVEngineServer::SaveFreeMemory(void *) {
  if (--s_nSaveBlocksOut == 0)
    SaveRestore_FreeAllMemory();
}

const char *CVEngineServer::GetClientConVarValue(int clientIndex, const char *pName) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(clientIndex);
  if (!pClient) {
    DevMsg(1, "GetClientConVarValue: player invalid index %i\n", clientIndex);
    return "";
  }
  return pClient->GetUserSetting(pName);
}

edict_t *CVEngineServer::CreateFakeClient(const char *pName) {
  IClient *pClient = sv.CreateFakeClient(pName);
  if (!pClient)
    return nullptr;
  return EDICT_NUM(static_cast<CBaseClient *>(pClient)->m_nEntityIndex);
}

void CVEngineServer::SetFakeClientConVarValue(edict_t *pEdict, const char *pName, const char *pValue) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient)
    Host_Error("DLL_SetView: not a client");
  else if (pClient->IsFakeClient()) {
    pClient->SetUserCVar(pName, pValue);
    pClient->m_bConVarsChanged = true;
  }
}

bool CVEngineServer::IsAnyClientLowViolence() {
  for (int i = 0; i < sv.GetClientCount(); ++i)
    if (sv.GetClient(i)->IsLowViolenceClient())
      return true;
  return false;
}

bool CVEngineServer::GetPlayerInfo(int playerIndex, player_info_t *pInfo) {
  return sv.GetPlayerInfo(playerIndex - 1, pInfo);
}

bool CVEngineServer::IsClientReservedFlagSet(edict_t *) { return false; }

bool CVEngineServer::IsSplitScreenPlayer(int playerIndex) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  return pClient && pClient->IsSplitScreenUser();
}

edict_t *CVEngineServer::GetSplitScreenPlayerAttachToEdict(int playerIndex) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  if (!pClient || !pClient->IsSplitScreenUser() || !pClient->GetSplitScreenOwner())
    return nullptr;
  return EDICT_NUM(pClient->GetSplitScreenOwner()->m_nEntityIndex);
}

int CVEngineServer::GetNumSplitScreenUsersAttachedToEdict(int playerIndex) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  if (!pClient || pClient->IsSplitScreenUser() || MAX_SPLITSCREEN_CLIENTS <= 1)
    return 0;
  int count = 0;
  for (int slot = 1; slot < MAX_SPLITSCREEN_CLIENTS; ++slot)
    if (pClient->m_SplitScreenUsers[slot])
      ++count;
  return count;
}

edict_t *CVEngineServer::GetSplitScreenPlayerForEdict(int playerIndex, int slot) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  if (!pClient || pClient->IsSplitScreenUser() || slot < 1 || slot >= MAX_SPLITSCREEN_CLIENTS)
    return nullptr;
  CBaseClient *pChild = pClient->m_SplitScreenUsers[slot];
  return pChild ? EDICT_NUM(pChild->m_nEntityIndex) : nullptr;
}

const CPlexoID *CVEngineServer::GetClientPlexoID(const edict_t *pPlayerEdict) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pPlayerEdict);
  if (!pClient || !pClient->GetPlexoID().IsValid())
    return nullptr;
  return &pClient->GetPlexoID();
}

const CPlexoID *CVEngineServer::GetGameServerPlexoID() { return SV_GameServerPlexoID(); }

uint64_t CVEngineServer::GetClientXUID(edict_t *pPlayerEdict) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pPlayerEdict);
  return pClient ? pClient->GetXUID() : 0;
}

int CVEngineServer::GetClientCrossPlayPlatform(int playerIndex) {
  CBaseClient *pClient = VEngineServer_ClientOfIndex(playerIndex);
  return pClient ? pClient->GetCrossPlayPlatform() : 0;
}
