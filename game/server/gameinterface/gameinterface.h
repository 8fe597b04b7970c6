// The server library's entry as the rest of the library sees it: the
// engine's global variables, the restoring state and the helpers of the
// library's entry unit. Main (server) thread only.
#pragma once

class CGlobalVars;
class ConVar;
class IServerGameDLL;
class IHandleEntity;
class INetworkStringTable;
struct edict_t;

// The engine's global variables, received by DLLInit; null before.
extern CGlobalVars *gpGlobals;
// The network string tables the library creates per game; null before.
extern INetworkStringTable *g_pStringTableMguiScreen;
extern INetworkStringTable *g_pStringTableParticleEffectNames;
extern INetworkStringTable *g_pStringTableEffectDispatch;
extern INetworkStringTable *g_pStringTableMaterials;
extern INetworkStringTable *g_pStringTableMovies;

// The library's IServerGameDLL singleton.
IServerGameDLL *GetServerGameDLL();

// True between BeginRestoreEntities and EndRestoreEntities.
bool IsRestoring();
void BeginRestoreEntities();
// Runs OnRestore for the restored entities (last first), the game systems'
// OnRestore, clears the restoring state and activates the level.
void EndRestoreEntities();
// Adds the entity's handle to the list of restored entities.
void AddRestoredEntity(IHandleEntity *pEntity);

// Replaces the product's step that puts a client's player into the server
// (null: the product's own again).
using ClientPutInServerOverrideFn = void (*)(edict_t *pEdict, const char *pPlayerName);
void ClientPutInServerOverride(ClientPutInServerOverrideFn fn);

// Set by the world entity; cleared by LevelInit.
void SetOverrideLoadGameEntities(bool bOverride);
// The chapter the current map belongs to, -1 when none.
int CurrentChapter();
// Refreshed from the engine every frame.
bool IsServerLogEnabled();
// The engine's "developer" variable, found at start-up; null before.
ConVar *ServerDeveloperVar();
// Whether "developer" is non-zero (false before start-up).
bool ServerDeveloperOn();
