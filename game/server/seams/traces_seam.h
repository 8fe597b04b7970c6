// Stand-ins for what the trace helpers ask of systems not built yet; each
// line names its owner. Until they land: no static props exist, the game
// rules let every pair of groups collide in a single-player game, physics
// pairs nothing off, NPCs ignore nothing and effects are not sent.
#pragma once

#include "mathlib/vector.h"

class CBaseEntity;
class IHandleEntity;
class IRecipientFilter;

// Static-prop manager: whether the handle entity is a static prop.
bool StaticPropMgr_IsStaticProp(const IHandleEntity *pHandleEntity);
// Game rules: whether two collision groups collide; multiplayer or not.
bool GameRules_ShouldCollide(int collisionGroup0, int collisionGroup1);
bool GameRules_IsMultiplayer();
// Game rules: the standing player hull of the view vectors; whether debug
// overlays skip the view cut-off (never in this game).
void GameRules_PlayerHull(Vector &mins, Vector &maxs);
bool GameRules_OverlaysSkipViewCulling();
// Physics integration: the entity collision-pair table.
bool PhysicsIntegration_EntityHasCollisionPairs(CBaseEntity *pEntity);
bool PhysicsIntegration_EntitiesArePaired(CBaseEntity *pEntity0, CBaseEntity *pEntity1);
// Physics integration: whether the physics environment exists.
bool PhysicsIntegration_EnvironmentExists();
// NPC AI core: whether the NPC ignores the other entity for collisions.
bool NPC_IgnoresCollisionWith(CBaseEntity *pNPC, CBaseEntity *pOther);
// Temporary entities (to the filter's players) and client effects.
void TE_Bubbles(IRecipientFilter &filter, const Vector &origin, const Vector &mins, const Vector &maxs,
                float height, int modelIndex, int count, float speed);
void TE_BloodStream(IRecipientFilter &filter, const Vector &origin, const Vector &direction, int r, int g,
                    int b, int a, int amount);
void TE_PlayerDecal(IRecipientFilter &filter, const Vector &origin, int player, int entity);
void Effects_Smoke(const Vector &origin, int modelIndex, float scale, float framerate);
void Effects_Sparks(const Vector &position, int magnitude, int trailLength, const Vector *pDirection);
// A client effect by name: origin, start, normal, scale (a speed or an
// amount), flags, entity index, attachment, colour and particle-system id.
struct EffectDispatch_t {
  const char *name;
  Vector origin;
  Vector start;
  Vector normal;
  float scale;
  int flags;
  int entityIndex;
  int attachmentIndex;
  int color;
  int hitBox;
};
void DispatchEffect(const EffectDispatch_t &effect);
