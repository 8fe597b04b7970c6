// The visibility monitor: entities that want to know when a player first
// sees them. Each frame every living player is checked against every
// watched entity; an entity is seen when it lies within its range of the
// player's eyes, inside the player's view and with no world geometry
// between. Main thread only.
#pragma once

class CBaseEntity;
class CBasePlayer;

// A player saw the entity; false stops the watch.
using VisibilityMonitorCallback = bool (*)(CBaseEntity *pVisibleEntity, CBasePlayer *pViewingPlayer);
// Whether the entity is to be watched at the moment.
using VisibilityMonitorEvaluator = bool (*)(CBaseEntity *pEntity);

// Watches the entity (again, with these settings, when it is watched
// already); a null evaluator always holds.
void VisibilityMonitor_AddEntity(CBaseEntity *pEntity, float flMinDist, VisibilityMonitorCallback pfnCallback,
                                 VisibilityMonitorEvaluator pfnEvaluator);
void VisibilityMonitor_RemoveEntity(CBaseEntity *pEntity);
int VisibilityMonitor_Count();
// The frame's check (the monitor's per-frame hook runs it).
void VisibilityMonitor_Update();
