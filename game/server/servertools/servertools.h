// The server tools ("VSERVERTOOLS001", public/iservertools.h) and the
// editing respawns they queue. Main (server) thread only.
#pragma once

#include "iservertools.h"

class CBaseEntity;

// The first entity in list order with the editor id, or null.
CBaseEntity *EntityByForgelID(int nForgelID);

// Queues each entity for re-creation from its key-value text, removing (at
// the end of the frame) the entity that has its editor id now.
void QueueCastworkRespawns(const CastworkRespawnInfo_t *pInfos, int nCount);
int CastworkRespawnCount();
// Re-creates the queued entities, once per server frame after the delete
// list's clean-up; nothing when none is queued.
void HandleCastworkEntitySpawnRecords();
