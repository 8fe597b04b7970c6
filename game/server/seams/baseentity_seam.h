// Stand-ins for what the base entity asks of the entity code and systems
// around it that are not built yet: the entity list's companion lists (aim
// targets), animating entities, the physics
// integration, step simulation, the watch list, trigger touches, the
// script VM, the game rules, players and the world entity. The base entity's own operations
// whose behaviour belongs to those parts are defined in baseentity_seam.cpp.
#pragma once

class CBaseEntity;
class ISaveRestoreOps;
class QAngle;
class Vector;
struct matrix3x4_t;

// Entity list: the aim-target list hears of every change of the flags word;
void EntityList_ReportEntityFlagsChanged(CBaseEntity *pEntity, unsigned int flagsOld, unsigned int flagsNow);
// Physics integration: the record kept for the entity, and the save
// operations of physics objects by kind.
void PhysicsIntegration_ReleaseEntity(CBaseEntity *pEntity);
ISaveRestoreOps *GetPhysObjSaveRestoreOps(int kind);
// Script VM: the entity's scope.
void EntityScripts_ReleaseScope(CBaseEntity *pEntity);
// Game rules: the auto-aim mode (2 widens the radius); 0 without rules.
int GameRules_AutoAimMode();
// Players: the no-interpolation parity a player's effects advance.
void Player_AdvanceNoInterpParity(CBaseEntity *pPlayer);
// Whether an entity is the world (its class name, until the world's class
// answers it).
bool IsWorldEntity(const CBaseEntity *pEntity);
// Model information: whether the model of an index is a brush model of the map.
bool ModelInfo_IsBrushModel(const CBaseEntity *pEntity);
// Sky cameras: the first one whose area connects to the area holding the point.
CBaseEntity *SkyCamera_FindConnected(const CBaseEntity *pEntity);
// Lag compensation: entities that take part in it.
void LagCompensation_Register(CBaseEntity *pEntity);
// Animating entities: the world matrix of an attachment (1-based) of the
// entity's model, false when it has none; an attachment's index by name, 0
// for none; the bone cache marked stale.
bool Animating_GetAttachmentMatrix(CBaseEntity *pEntity, int iAttachment, matrix3x4_t &matrix);
int Animating_LookupAttachment(CBaseEntity *pEntity, const char *szName);
void Animating_InvalidateBoneCache(CBaseEntity *pEntity);
// Animating entities: the networked forced bone cleared (a new model); the
// spawning mark set around Spawn.
void Animating_ResetForceBone(CBaseEntity *pEntity);
void Animating_SetSpawning(CBaseEntity *pEntity, bool bSpawning);
// Animating entities: whether the client animates the entity itself.
bool Animating_ClientSideAnimation(CBaseEntity *pEntity);
// Physics integration, for an entity with a physics object: the object
// moved to the entity's absolute placement (as a teleport or a move); the
// velocity added to every object; the object's velocities read; parenting
// a static object (its constraints broken, a shadow in its place);
// teleport motion switched off (the state before returned) and back on.
void PhysicsIntegration_MoveObjectToEntity(CBaseEntity *pEntity, bool bTeleport);
void PhysicsIntegration_AddVelocity(CBaseEntity *pEntity, const Vector &velocity);
void PhysicsIntegration_GetVelocity(CBaseEntity *pEntity, Vector *pVelocity, Vector *pAngVelocity);
void PhysicsIntegration_OnParentSet(CBaseEntity *pEntity);
bool PhysicsIntegration_BeginTeleport(CBaseEntity *pEntity);
void PhysicsIntegration_EndTeleport(CBaseEntity *pEntity, bool bMotionWasEnabled, const Vector *pNewVelocity);
// Step simulation: stored positions carried into the new parent's space
// (world space without one); the step data cleared.
void StepSimulation_ParentChanged(CBaseEntity *pEntity, CBaseEntity *pOldParent);
void StepSimulation_Clear(CBaseEntity *pEntity);
// The entity list's watch list hears of a teleport, with the old placement.
void NotifyList_ReportTeleport(CBaseEntity *pEntity, const Vector &oldOrigin, const QAngle &oldAngles);
// Players: the eye angles snap to a teleport's angles.
void Player_SnapEyeAngles(CBaseEntity *pPlayer, const QAngle &angles);
// Touch links: triggers the entity's box now overlaps are touched.
void PhysicsTouchTriggers(CBaseEntity *pEntity, const Vector *pPrevAbsOrigin);
// Players: a player's time base (its tick base in seconds).
float Player_TimeBase(CBaseEntity *pPlayer);
// Single player: whether the entity's centre is in the local player's view
// cone (false without a player or with several).
bool Player_LocalPlayerSees(CBaseEntity *pEntity);
// Physics integration: whether the entity's physics object is held by the
// player.
bool PhysicsIntegration_IsHeldByPlayer(CBaseEntity *pEntity);
