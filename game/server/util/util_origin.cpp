// Placing an entity.
#include "util/util.h"

#include "entity/baseentity.h"
#include "seams/baseentity_seam.h"

void UTIL_SetOrigin(CBaseEntity *pEntity, const Vector &vecOrigin, bool bFireTriggers) {
  pEntity->SetLocalOrigin(vecOrigin);
  if (bFireTriggers)
    PhysicsTouchTriggers(pEntity, nullptr);
}
