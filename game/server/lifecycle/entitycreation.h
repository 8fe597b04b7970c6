// Creating entities by class name and spawning them: the factory
// dictionary builds the object, the entity takes its engine slot in
// PostConstructor, and the spawn dispatcher runs Spawn under the model
// cache's lock and settles global entities. Main (server) thread only.
#pragma once

class CBaseEntity;

// Creates an entity of the class through the factory dictionary; with a
// forced index the engine slot of that index is asked for first (a failure
// ends the process). With bNotify the entity list announces the creation.
// Null when no factory knows the class.
CBaseEntity *CreateEntityByName(const char *className, int iForceEdictIndex = -1, bool bNotify = true);
// Spawns the entity; -1 when it removed itself or its global state is dead.
int DispatchSpawn(CBaseEntity *pEntity, bool bRunVScripts = true);
