// Stand-ins for the trace helpers' neighbours (see traces_seam.h).
#include "seams/traces_seam.h"

bool StaticPropMgr_IsStaticProp(const IHandleEntity *) { return false; }
bool GameRules_ShouldCollide(int, int) { return true; }
bool GameRules_IsMultiplayer() { return false; }
void GameRules_PlayerHull(Vector &mins, Vector &maxs) {
  mins.Init(-16, -16, 0);
  maxs.Init(16, 16, 72);
}
bool GameRules_OverlaysSkipViewCulling() { return false; }
bool PhysicsIntegration_EntityHasCollisionPairs(CBaseEntity *) { return false; }
bool PhysicsIntegration_EntitiesArePaired(CBaseEntity *, CBaseEntity *) { return false; }
bool PhysicsIntegration_EnvironmentExists() { return false; }
bool NPC_IgnoresCollisionWith(CBaseEntity *, CBaseEntity *) { return false; }
void TE_Bubbles(IRecipientFilter &, const Vector &, const Vector &, const Vector &, float, int, int, float) {}
void TE_BloodStream(IRecipientFilter &, const Vector &, const Vector &, int, int, int, int, int) {}
void TE_PlayerDecal(IRecipientFilter &, const Vector &, int, int) {}
void Effects_Smoke(const Vector &, int, float, float) {}
void Effects_Sparks(const Vector &, int, int, const Vector *) {}
void DispatchEffect(const EffectDispatch_t &) {}
