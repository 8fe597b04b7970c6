// Stand-ins for the movement code the simulation pass dispatches to: the
// pushers (their step and the deferred trigger and shadow updates), the
// toss, fly and step moves with their water checks, and the physics
// environment's deferred deletions (server physics integration).
#pragma once

class CBaseEntity;
class Vector;

void Pusher_Simulate(CBaseEntity *pEntity);
void Pushers_RunDeferredUpdates();
void StepMove_Simulate(CBaseEntity *pEntity);
void TossMove_Simulate(CBaseEntity *pEntity);
void WaterMove_UpdateWaterLevel(CBaseEntity *pEntity);
void WaterMove_CheckTransition(CBaseEntity *pEntity);
// Moves the entity by delta with a trace and checks its velocity; true
// when the trace was all solid.
bool PushMove_PushEntity(CBaseEntity *pEntity, const Vector &delta);
void PhysicsEnvironment_CleanupDeleteList();
