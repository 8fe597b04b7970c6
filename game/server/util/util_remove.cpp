// Removing entities: always through the removal chain, deleted at the
// delete list's fixed points unless removed immediately outside a deferred
// section.
#include "util/util.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"

namespace {
int s_nRemoveImmediateSemaphore = 0;
} // namespace

void UTIL_Remove(IServerNetworkable *pNetworkable) {
  if (!pNetworkable)
    return;
  CBaseEntity *pEntity = pNetworkable->GetBaseEntity();
  if (!pEntity) {
    // A networkable that is no entity has no removal chain.
    gEntList.AddToDeleteList(pNetworkable);
    return;
  }
  if (pEntity->IsEFlagSet(EFL_KILLME))
    return;
  pEntity->AddEFlags(EFL_KILLME);
  pEntity->UpdateOnRemove();
  pEntity->m_iName = NULL_STRING;
  gEntList.AddToDeleteList(pNetworkable);
}

void UTIL_Remove(CBaseEntity *pEntity) {
  if (pEntity)
    UTIL_Remove(pEntity->NetworkProp());
}

void UTIL_RemoveImmediate(CBaseEntity *pEntity) {
  if (!pEntity || pEntity->IsEFlagSet(EFL_KILLME))
    return;
  if (s_nRemoveImmediateSemaphore > 0) {
    UTIL_Remove(pEntity);
    return;
  }
  pEntity->AddEFlags(EFL_KILLME);
  pEntity->UpdateOnRemove();
  pEntity->NetworkProp()->Release();
}

void UTIL_DisableRemoveImmediate() { ++s_nRemoveImmediateSemaphore; }

void UTIL_EnableRemoveImmediate() {
  if (s_nRemoveImmediateSemaphore > 0)
    --s_nRemoveImmediateSemaphore;
}
