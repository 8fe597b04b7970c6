// Stand-ins for the movement code (see movement_seam.h): each move runs the
// entity's thinks, as the real ones do at their own point, and moves
// nothing; the push of a custom move moves the entity without a trace.
#include "seams/movement_seam.h"

#include "entity/baseentity.h"

void Pusher_Simulate(CBaseEntity *pEntity) { pEntity->RunThinkFunctions(0); }
void Pushers_RunDeferredUpdates() {}
void StepMove_Simulate(CBaseEntity *pEntity) { pEntity->RunThinkFunctions(0); }
void TossMove_Simulate(CBaseEntity *pEntity) { pEntity->RunThinkFunctions(0); }
void WaterMove_UpdateWaterLevel(CBaseEntity *) {}
void WaterMove_CheckTransition(CBaseEntity *) {}
bool PushMove_PushEntity(CBaseEntity *pEntity, const Vector &delta) {
  pEntity->SetAbsOrigin(pEntity->GetAbsOrigin() + delta);
  return false;
}
void PhysicsEnvironment_CleanupDeleteList() {}
