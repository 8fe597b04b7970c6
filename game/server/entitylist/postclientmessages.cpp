// Entities whose one-update effect (no interpolation) must be cleared once
// the engine has sent the update that carries it. Kept by slot index, so an
// entity removed meanwhile is skipped.
#include "entitylist/entitylist.h"

#include "entity/baseentity.h"

#include "basis1/utlvector.h"

namespace {
CUtlVector<unsigned short> s_PostClientMessageEntities;
}

void EntityList_AddPostClientMessageEntity(CBaseEntity *pEntity) {
  const int index = pEntity ? pEntity->entindex() : -1;
  if (index >= 0)
    s_PostClientMessageEntities.AddToTail(static_cast<unsigned short>(index));
}

void EntityList_PostClientMessagesSent() {
  for (int i = s_PostClientMessageEntities.Count() - 1; i >= 0; --i) {
    CBaseEntity *pEntity = CBaseEntity::Instance(s_PostClientMessageEntities[i]);
    if (pEntity && (pEntity->GetEffects() & EF_NOINTERP))
      pEntity->RemoveEffects(EF_NOINTERP);
  }
  s_PostClientMessageEntities.RemoveAll();
}

void EntityList_ClearPostClientMessages() { s_PostClientMessageEntities.RemoveAll(); }
