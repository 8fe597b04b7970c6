// The touch-check list.
#include "entitylist/touchchecklist.h"

#include "entity/baseentity.h"

CEntityTouchManager g_TouchManager;

void CEntityTouchManager::AddEntity(CBaseEntity *pEntity) {
  if (pEntity && !pEntity->IsEFlagSet(EFL_KILLME))
    m_updateList.AddToTail(pEntity);
}

void CEntityTouchManager::RemoveEntity(CBaseEntity *pEntity) { m_updateList.FindAndFastRemove(pEntity); }

void CEntityTouchManager::FrameUpdatePostEntityThink() {
  CUtlVector<CBaseEntity *> entities(m_updateList);
  m_updateList.RemoveAll();
  for (int i = 0; i < entities.Count(); ++i) {
    if (entities[i]->IsEFlagSet(EFL_CHECK_UNTOUCH))
      entities[i]->PhysicsCheckForEntityUntouch();
  }
}

void CEntityTouchManager::OnEntityDeleted(IHandleEntity *pHandle) {
  CBaseEntity *pEntity = ToBaseEntity(pHandle);
  if (pEntity && pEntity->IsEFlagSet(EFL_CHECK_UNTOUCH))
    RemoveEntity(pEntity);
}
