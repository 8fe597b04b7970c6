// The check client: NPCs do not test every player every frame; one client
// at a time is chosen in rotation and its PVS kept for their questions.
#include "util/util.h"

#include "collision/collisionproperty.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "gamesystems/igamesystem.h"

#include "basis1/convar.h"
#include "edict.h"
#include "eiface.h"
#include "globalvars.h"

#include <cstring>

namespace {

ConVar sv_strict_notarget("sv_strict_notarget", "0", 0,
                          "If set, notarget will cause entities to never think they are in the pvs");

constexpr int kPVSBytes = 8192;
constexpr float kCheckInterval = 0.1f;

CBaseEntity *EntityOf(edict_t *pEdict) {
  if (!pEdict || pEdict->IsFree() || !pEdict->m_pUnk)
    return nullptr;
  return pEdict->m_pUnk->GetBaseEntity();
}

edict_t *ClientEdict(int index) {
  if (!gpGlobals || !gpGlobals->pEdicts || index < 1 || index > gpGlobals->maxClients ||
      index >= gpGlobals->maxEntities)
    return nullptr;
  return &gpGlobals->pEdicts[index];
}

class CCheckClient final : public CAutoGameSystem {
public:
  CCheckClient() : CAutoGameSystem("CCheckClient") {}
  void LevelInitPreEntity() override {
    m_lastcheck = 1;
    m_lastchecktime = -1.0f;
    m_bClientPVSIsExpanded = false;
    m_checkCluster = -1;
  }

  unsigned char m_checkPVS[kPVSBytes] = {};
  unsigned char m_checkVisibilityPVS[kPVSBytes] = {};
  int m_checkCluster = -1;
  int m_lastcheck = 1;
  float m_lastchecktime = -1.0f;
  bool m_bClientPVSIsExpanded = false;
};
CCheckClient g_CheckClient;

// The PVS UTIL_NextEntityInPVSOf walks with.
unsigned char s_NextEntityPVS[kPVSBytes];

} // namespace

int UTIL_ChooseNextCheckClient(int iPrevCheckClient) {
  const int maxClients = gpGlobals ? gpGlobals->maxClients : 0;
  if (maxClients < 1)
    return iPrevCheckClient;
  if (iPrevCheckClient < 1)
    iPrevCheckClient = 1;
  if (iPrevCheckClient > maxClients)
    iPrevCheckClient = maxClients;

  int i = iPrevCheckClient == maxClients ? 1 : iPrevCheckClient + 1;
  // Once round the slots, ending on the previous client, which stays when
  // nobody else qualifies.
  for (;; i = i == maxClients ? 1 : i + 1) {
    if (i == iPrevCheckClient)
      break;
    CBaseEntity *pEntity = EntityOf(ClientEdict(i));
    if (!pEntity)
      continue;
    if (pEntity->GetFlags() & FL_NOTARGET)
      continue;
    memset(g_CheckClient.m_checkVisibilityPVS, 0, sizeof(g_CheckClient.m_checkVisibilityPVS));
    g_CheckClient.m_bClientPVSIsExpanded = false;
    break;
  }

  if (CBaseEntity *pEntity = EntityOf(ClientEdict(i)); pEntity && engine) {
    const int cluster = engine->GetClusterForOrigin(pEntity->EyePosition());
    if (cluster != g_CheckClient.m_checkCluster) {
      g_CheckClient.m_checkCluster = cluster;
      engine->GetPVSForOrigin(cluster, kPVSBytes, g_CheckClient.m_checkPVS);
    }
  }
  return i;
}

edict_t *UTIL_GetCheckClient() {
  const float now = gpGlobals ? gpGlobals->curtime : 0.0f;
  const float elapsed = now - g_CheckClient.m_lastchecktime;
  if (elapsed >= kCheckInterval || elapsed < 0.0f) {
    g_CheckClient.m_lastcheck = UTIL_ChooseNextCheckClient(g_CheckClient.m_lastcheck);
    g_CheckClient.m_lastchecktime = now;
  }
  edict_t *pEdict = ClientEdict(g_CheckClient.m_lastcheck);
  return EntityOf(pEdict) ? pEdict : nullptr;
}

void UTIL_UpdateNewlyVisibleSet(edict_t *pClient, const unsigned char *pVisibleSet, int nBytes) {
  if (!pClient || pClient != ClientEdict(g_CheckClient.m_lastcheck))
    return;
  if (nBytes > kPVSBytes)
    nBytes = kPVSBytes;
  g_CheckClient.m_bClientPVSIsExpanded = false;
  for (int i = 0; i < nBytes; ++i) {
    g_CheckClient.m_checkVisibilityPVS[i] =
        static_cast<unsigned char>(pVisibleSet[i] & ~g_CheckClient.m_checkPVS[i]);
    if (pVisibleSet[i])
      g_CheckClient.m_bClientPVSIsExpanded = true;
  }
}

bool UTIL_CheckClientHasVisibleSet() { return g_CheckClient.m_bClientPVSIsExpanded; }

edict_t *UTIL_CheckClientInPVS(edict_t *pViewerEdict, const unsigned char *pvs, int pvssize) {
  edict_t *pCheck = UTIL_GetCheckClient();
  if (!pCheck)
    return nullptr;
  CBaseEntity *pCheckEntity = EntityOf(pCheck);
  if (sv_strict_notarget.GetBool() && (!pCheckEntity || (pCheckEntity->GetFlags() & FL_NOTARGET)))
    return nullptr;
  CBaseEntity *pViewer = EntityOf(pViewerEdict);
  if (!pViewer)
    return pCheck;
  return engine && engine->CheckOriginInPVS(pViewer->EyePosition(), pvs, pvssize) ? pCheck : nullptr;
}

// The game rules' find-client-in-PVS operation is this library's default
// until rules of their own override it.
edict_t *UTIL_FindClientInPVS(edict_t *pViewerEdict) {
  return UTIL_CheckClientInPVS(pViewerEdict, g_CheckClient.m_checkPVS, kPVSBytes);
}

edict_t *UTIL_FindClientInNewlyVisiblePVS(edict_t *pViewerEdict) {
  return UTIL_CheckClientInPVS(pViewerEdict, g_CheckClient.m_checkVisibilityPVS, kPVSBytes);
}

CBaseEntity *UTIL_FindClientInPVS(const Vector &vecBoxMins, const Vector &vecBoxMaxs) {
  edict_t *pCheck = UTIL_GetCheckClient();
  if (!pCheck || !engine)
    return nullptr;
  if (!engine->CheckBoxInPVS(vecBoxMins, vecBoxMaxs, g_CheckClient.m_checkPVS, kPVSBytes))
    return nullptr;
  return EntityOf(pCheck);
}

CBaseEntity *UTIL_NextEntityInPVSOf(CBaseEntity *pPVSEntity, CBaseEntity *pStartEntity) {
  if (!pPVSEntity || !engine)
    return nullptr;
  if (!pStartEntity) {
    const int cluster = engine->GetClusterForOrigin(pPVSEntity->EyePosition());
    engine->GetPVSForOrigin(cluster, kPVSBytes, s_NextEntityPVS);
  }
  for (IHandleEntity *pHandle = gEntList.NextEnt(pStartEntity); pHandle; pHandle = gEntList.NextEnt(pHandle)) {
    CBaseEntity *pEntity = ToBaseEntity(pHandle);
    if (!pEntity || !pEntity->edict())
      continue;
    const CCollisionProperty *pCollision = pEntity->CollisionProp();
    Vector mins, maxs;
    pCollision->CollisionAABBToWorldAABB(pCollision->OBBMins(), pCollision->OBBMaxs(), &mins, &maxs);
    if (engine->CheckBoxInPVS(mins, maxs, s_NextEntityPVS, kPVSBytes))
      return pEntity;
  }
  return nullptr;
}
