// The entity code's name searches over the global list: target names with
// the procedural names that inputs and outputs use, and class names.
#include "entitylist/entitylist.h"

#include "entity/baseentity.h"
#include "seams/baseentity_seam.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "player/player.h"
#include "util/util.h"

CBaseEntity *CGlobalEntityList::FindEntityByName(CBaseEntity *pStart, const char *szName,
                                                 CBaseEntity *pSearchingEntity, CBaseEntity *pActivator,
                                                 CBaseEntity *pCaller) {
  if (!szName || !*szName)
    return nullptr;
  if (szName[0] == '!')
    return pStart ? nullptr : FindEntityProcedural(szName, pSearchingEntity, pActivator, pCaller);
  return ToBaseEntity(FindEntityByCachedName(pStart, szName));
}

CBaseEntity *CGlobalEntityList::FindEntityProcedural(const char *szName, CBaseEntity *pSearchingEntity,
                                                     CBaseEntity *pActivator, CBaseEntity *pCaller) {
  if (!szName || szName[0] != '!')
    return nullptr;
  const char *pName = szName + 1;
  // Without visibility sets yet, the player in view of the searcher is
  // player 1, as with no searcher at all.
  if (Q_stricmp(pName, "player") == 0 || Q_stricmp(pName, "pvsplayer") == 0)
    return UTIL_PlayerByIndex(1);
  if (Q_stricmp(pName, "activator") == 0)
    return pActivator;
  if (Q_stricmp(pName, "caller") == 0)
    return pCaller;
  // The picker search comes with the player.
  if (Q_stricmp(pName, "picker") == 0)
    return nullptr;
  if (Q_stricmp(pName, "self") == 0)
    return pSearchingEntity;
  Warning("Invalid entity search name %s\n", szName);
  return nullptr;
}

CBaseEntity *CGlobalEntityList::FindEntityByClassname(CBaseEntity *pStart, const char *szName) {
  return ToBaseEntity(FindEntityByCachedClassname(pStart, szName));
}
