// Entity helpers of the server library used across its areas. Main
// (server) thread only.
#pragma once

class CBaseEntity;
class Vector;

// Sets the entity's local origin; with bFireTriggers the triggers its box
// now overlaps are touched.
void UTIL_SetOrigin(CBaseEntity *pEntity, const Vector &vecOrigin, bool bFireTriggers = false);

class IServerNetworkable;

// Marks the entity for removal, runs its removal chain at once and queues
// it on the delete list; null and entities already marked are ignored.
void UTIL_Remove(CBaseEntity *pEntity);
void UTIL_Remove(IServerNetworkable *pNetworkable);
// The same, deleting the entity at once unless removals are deferred.
void UTIL_RemoveImmediate(CBaseEntity *pEntity);
// A section (nesting) in which immediate removals are queued instead.
void UTIL_DisableRemoveImmediate();
void UTIL_EnableRemoveImmediate();
