// What the engine-server interface and the server frame call of systems
// around the game server that are not built yet: the save system and its
// memory, pure-server file rules, paint, single-player shared memory,
// title texts, the engine-client interface's shared answers, the server
// plugins and the world's spatial links. Each name is the one its owner
// will give; seams/vengineserver_neighbours_seam.cpp answers for all of
// them until they land. Server-frame thread.
#pragma once

#include "basis1/utlvector.h"
#include "mathlib/vector.h"

#include <cstddef>
#include <cstdint>

class ICollideable;
class IScratchPad3D;
class ISPSharedMemory;
struct client_textmessage_t;
struct edict_t;
struct model_t;

// Save system: the level-state load, transitions, the save folder, and the
// save memory stack (null when it cannot grow; FreeAll empties it).
bool SaveRestore_LoadGameState(const char *pMapName, bool bCreatePlayers);
void SaveRestore_LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName);
void SaveRestore_ClearSaveDir();
void SaveRestore_ClearSaveDirAfterClientLoad();
const char *SaveRestore_GetSaveFileName();
bool SaveRestore_IsOverrideLoadGameEntsOn();
void *SaveRestore_AllocMemory(size_t nBytes);
void SaveRestore_FreeAllMemory();
ISPSharedMemory *SaveRestore_GetSinglePlayerSharedMemorySpace(const char *pName, int entNum);

// Pure-server file rules: consistency kind 1 exact file, 2 simple material;
// enforced model bounds.
void PureServer_ForceFile(const char *pFileName, int nConsistencyKind);
void PureServer_ForceModelBounds(const char *pModelName, const Vector &mins, const Vector &maxs);

// Paint data of the map.
bool Paint_SphereSurface(const model_t *pModel, const Vector &centre, float flRadius, unsigned char colour,
                         float flStrength);
void Paint_SphereTraceSurface(const model_t *pModel, const Vector &centre, const Vector &normal,
                              float flRadius, CUtlVector<unsigned char> &colours);
void Paint_RemoveAll();
void Paint_PaintAllSurfaces(unsigned char colour);
void Paint_Remove(const model_t *pModel);
void Paint_GetMapDataRLE(CUtlVector<uint32_t> &data);
void Paint_LoadMapDataRLE(const CUtlVector<uint32_t> &data);

// Title texts of the game folder.
client_textmessage_t *TextMessageGet(const char *pName);

// The engine-client interface's shared answers.
int EngineClient_GetAppID();
bool EngineClient_IsActiveApp();

// Server plugins: edict notices.
void SV_PluginsOnEdictAllocated(edict_t *pEdict);
void SV_PluginsOnEdictFreed(const edict_t *pEdict);

// The world's spatial links, and the world's surfaces drawn for debugging.
void SV_SolidMoved(edict_t *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                   bool bTestSurroundingBoundsOnly);
void SV_TriggerMoved(edict_t *pTriggerEnt, bool bTestSurroundingBoundsOnly);
void R_DrawWorldToScratchPad(IScratchPad3D *pPad);

// The game server's own platform identity; null while it has none.
class CPlexoID;
const CPlexoID *SV_GameServerPlexoID();

// Host file helpers: a copy into the game folder; the modification times of
// two files compared (-1 older, 0 equal, 1 newer), false when unreadable.
bool COM_CopyFile(const char *pSource, const char *pDestination);
bool COM_CompareFileTime(const char *pFileName1, const char *pFileName2, int *pCompare);

// The collideable's world-space surrounding box; false while collideables
// do not report one.
bool Collideable_WorldSpaceSurroundingBounds(ICollideable *pCollide, Vector &mins, Vector &maxs);

// The engine UI asks a single-player game to pause (a modal menu is open).
bool EngineMGui_ShouldPause();

// The server library's ear position of a player; false while the library's
// client interface does not offer it.
bool ServerGameClients_EarPosition(edict_t *pPlayer, Vector &ear);

// A player connection's record of its previous transmit check; null until
// connections keep one.
class CBaseClient;
class CCheckTransmitInfo;
const CCheckTransmitInfo *GameClient_PrevCheckTransmitInfo(CBaseClient *pClient);

// The loaded world's leaves as the renderer's world data holds them: the
// count (0 without a world) and each leaf's centre, half-size, solid flag
// and cluster.
int WorldLeafCount();
void WorldLeafBounds(int leaf, Vector &centre, Vector &halfSize, bool &bSolid, int &cluster);
