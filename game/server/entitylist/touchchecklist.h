// The touch-check list: entities whose touches are to be looked at for
// ones that ended (EFL_CHECK_UNTOUCH set). After all entities thought, each
// listed entity gets its untouch check. Main (server) thread only.
#pragma once

#include "entitylist/entitylist.h"

#include "basis1/utlvector.h"

class CBaseEntity;

class CEntityTouchManager : public IEntityListener {
public:
  // Appends an entity that is not being deleted.
  void AddEntity(CBaseEntity *pEntity);
  void RemoveEntity(CBaseEntity *pEntity);
  // The untouch check of every listed entity; the list is copied and
  // emptied first.
  void FrameUpdatePostEntityThink();
  void Clear() { m_updateList.RemoveAll(); }

  void OnEntityDeleted(IHandleEntity *pEntity) override;

private:
  CUtlVector<CBaseEntity *> m_updateList;
};

extern CEntityTouchManager g_TouchManager;
