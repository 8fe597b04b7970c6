// The global state: named on/off/dead states with counters that survive
// level changes through the save game, so that maps can coordinate across
// levels (entities' "globalname", the global-state entities). Names are
// case-sensitive. Between a level's pre-entity and post-entity shutdown no
// state or counter change is accepted. Main (server) thread only.
#pragma once

enum GLOBALESTATE { GLOBAL_OFF = 0, GLOBAL_ON = 1, GLOBAL_DEAD = 2 };

// The index of the named entry, appending {name, map, state, counter 0}
// when there is none (an existing entry is returned unchanged).
int GlobalEntity_Add(const char *pGlobalname, const char *pMapName, GLOBALESTATE state);
int GlobalEntity_GetNumGlobals();
// -1 when no entry has the name.
int GlobalEntity_GetIndex(const char *pGlobalname);
// Out-of-range indices give neutral results: off, 0, null.
GLOBALESTATE GlobalEntity_GetState(int globalIndex);
int GlobalEntity_GetCounter(int globalIndex);
const char *GlobalEntity_GetMap(int globalIndex);
const char *GlobalEntity_GetName(int globalIndex);
// Ignored while updates are disabled or for an index out of range.
void GlobalEntity_SetState(int globalIndex, GLOBALESTATE state);
void GlobalEntity_SetCounter(int globalIndex, int counter);
// The new counter; 0 and no change while disabled or out of range.
int GlobalEntity_AddToCounter(int globalIndex, int delta);
// Not affected by the updates-disabled flag; a null map is the empty text.
void GlobalEntity_SetMap(int globalIndex, const char *pMapName);
void GlobalEntity_EnableStateUpdates(bool bEnable);
// Empties the table (game start and shutdown, and before a restore).
void ResetGlobalState();

class CSaveRestoreData;
// Writes the table into a save as the block "GLOBAL".
void SaveGlobalState(CSaveRestoreData *pSaveData);
// Empties the table and reads the block "GLOBAL" back; false (and an empty
// table) when the read fails.
bool RestoreGlobalState(CSaveRestoreData *pSaveData);
