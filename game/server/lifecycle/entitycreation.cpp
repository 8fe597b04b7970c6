// Creation by class name, the spawn dispatcher and the entity's own
// creation operations.
#include "lifecycle/entitycreation.h"

#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "seams/baseentity_seam.h"
#include "seams/mdlcache_lock.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "eiface.h"

namespace {

// The engine slot a creation request forces, consumed by PostConstructor.
edict_t *s_pPendingEdict = nullptr;

edict_t *AllocateEdict(int iForceEdictIndex) {
  return engine ? engine->CreateEdict(iForceEdictIndex) : nullptr;
}

int EdictIndex(const edict_t *pEdict) {
  return gpGlobals && gpGlobals->pEdicts ? int(pEdict - gpGlobals->pEdicts) : -1;
}

} // namespace

CBaseEntity *CreateEntityByName(const char *className, int iForceEdictIndex, bool bNotify) {
  if (iForceEdictIndex != -1) {
    s_pPendingEdict = AllocateEdict(iForceEdictIndex);
    if (!s_pPendingEdict)
      Error("CreateEntityByName( %s, %d ) - CreateEdict failed.", className, iForceEdictIndex);
  }
  IServerNetworkable *pNetworkable = EntityFactoryDictionary()->Create(className);
  // A request the factory did not take (no such class) goes back.
  if (s_pPendingEdict) {
    if (engine)
      engine->RemoveEdict(s_pPendingEdict);
    s_pPendingEdict = nullptr;
  }
  CBaseEntity *pEntity = pNetworkable ? pNetworkable->GetBaseEntity() : nullptr;
  if (pEntity && bNotify)
    gEntList.NotifyCreateEntity(pEntity);
  return pEntity;
}

int DispatchSpawn(CBaseEntity *pEntity, bool bRunVScripts) {
  if (!pEntity)
    return 0;
  MDLCACHE_CRITICAL_SECTION();
  // Spawn may delete the entity outright; only its handle can tell.
  const CBaseHandle hEntity = pEntity->GetRefEHandle();
  if (bRunVScripts)
    pEntity->RunEntityScripts();
  Animating_SetSpawning(pEntity, true);
  pEntity->Spawn();
  if (gEntList.LookupEntity(hEntity) != pEntity)
    return -1;
  Animating_SetSpawning(pEntity, false);
  if (pEntity->IsEFlagSet(EFL_KILLME))
    return -1;

  if (pEntity->m_iGlobalname != NULL_STRING) {
    const char *pMap = gpGlobals ? STRING(gpGlobals->mapname) : "";
    const int globalIndex = GlobalEntity_GetIndex(STRING(pEntity->m_iGlobalname));
    if (globalIndex < 0) {
      GlobalEntity_Add(STRING(pEntity->m_iGlobalname), pMap, GLOBAL_ON);
    } else if (GlobalEntity_GetState(globalIndex) == GLOBAL_DEAD) {
      UTIL_Remove(pEntity);
      return -1;
    } else if (Q_stricmp(GlobalEntity_GetMap(globalIndex), pMap) != 0) {
      // Another level holds the live copy.
      pEntity->MakeDormant();
    }
  }
  gEntList.NotifySpawn(pEntity);
  return 0;
}

// --- The entity's creation operations

CBaseEntity *CBaseEntity::CreateNoSpawn(const char *szName, const Vector &vecOrigin, const QAngle &vecAngles,
                                        CBaseEntity *pOwner) {
  CBaseEntity *pEntity = CreateEntityByName(szName, -1, false);
  if (!pEntity)
    return nullptr;
  pEntity->SetLocalOrigin(vecOrigin);
  pEntity->SetLocalAngles(vecAngles);
  pEntity->SetOwnerEntity(pOwner);
  gEntList.NotifyCreateEntity(pEntity);
  return pEntity;
}

CBaseEntity *CBaseEntity::Create(const char *szName, const Vector &vecOrigin, const QAngle &vecAngles,
                                 CBaseEntity *pOwner) {
  CBaseEntity *pEntity = CreateNoSpawn(szName, vecOrigin, vecAngles, pOwner);
  if (pEntity)
    DispatchSpawn(pEntity);
  return pEntity;
}

void CBaseEntity::PostConstructor(const char *szClassname) {
  m_Network.SetServerClass(GetServerClass());
  if (szClassname)
    m_iClassname = AllocPooledString(szClassname);

  if (!IsEFlagSet(EFL_SERVER_ONLY) && !IsEFlagSet(EFL_NO_AUTO_EDICT_ATTACH)) {
    edict_t *pEdict = s_pPendingEdict;
    s_pPendingEdict = nullptr;
    if (!pEdict) // a class that attached its own slot (the world) keeps it
      pEdict = edict() ? edict() : AllocateEdict(RequiredEdictIndex());
    const int index = pEdict ? EdictIndex(pEdict) : -1;
    if (index >= 0) {
      m_Network.AttachEdict(pEdict);
      gEntList.AddNetworkableEntity(this, index);
    } else if (pEdict && engine) {
      engine->RemoveEdict(pEdict);
    }
  }
  // Without an engine slot the entity still needs a handle, or it could
  // never be found or removed.
  if (!m_RefEHandle.IsValid())
    gEntList.AddNonNetworkableEntity(this);
  gEntList.UpdateName(this, m_iClassname, m_iName);

  if (!IsEFlagSet(EFL_SERVER_ONLY))
    OnEdictAttached();
  UpdateThinkFlag(HasScheduledThink());
  UpdateGamePhysicsFlag();
}
