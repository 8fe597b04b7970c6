// Stand-ins for what the base entity asks of the entity code and systems
// around it that are not built yet: the entity list's companion lists (aim
// targets, post-client messages, touch checks), touch and ground links,
// entity data objects, the physics integration, the script VM, the game
// rules, players and the world entity. The base entity's own operations
// whose behaviour belongs to those parts are defined in baseentity_seam.cpp.
#pragma once

class CBaseEntity;
class ISaveRestoreOps;

// Entity list: the aim-target list hears of every change of the flags word;
// entities whose one-update effects are cleared after the network update.
void EntityList_ReportEntityFlagsChanged(CBaseEntity *pEntity, unsigned int flagsOld, unsigned int flagsNow);
void EntityList_AddPostClientMessageEntity(CBaseEntity *pEntity);
// Touch links: the list of entities whose ended touches are looked for.
void EntityTouch_StopCheckingUntouch(CBaseEntity *pEntity);
// Touch and ground links ended, attached data objects destroyed.
void EntityLinks_DestroyAll(CBaseEntity *pEntity);
void EntityDataObjects_DestroyAll(CBaseEntity *pEntity);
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
// The world entity while a map is loaded; null otherwise.
CBaseEntity *GetWorldEntity();
// Step simulation: the test setting that simulates stepping entities every tick.
bool StepSimulation_IsTested();
// Model information: whether the model of an index is a brush model of the map.
bool ModelInfo_IsBrushModel(const CBaseEntity *pEntity);
// Sky cameras: the first one whose area connects to the area holding the point.
CBaseEntity *SkyCamera_FindConnected(const CBaseEntity *pEntity);
// Lag compensation: entities that take part in it.
void LagCompensation_Register(CBaseEntity *pEntity);
