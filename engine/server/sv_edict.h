// The game server's edicts: the engine's fixed slots for networked server
// entities, addressed by index on the wire, in snapshots and in the
// engine-server interface. The array lives in the game server sv (edicts,
// num_edicts, max_edicts) from SV_AllocateEdicts at a spawn until the server
// is cleared. A freed slot is not handed out again for a second of server
// time, so that clients drop the old entity before a new one takes its
// index. Allocation and freeing: main thread only; a packing job touches only
// the flags and accessor of the slot it packs.
#pragma once

#include "basehandle.h"
#include "edict.h"

struct trace_t;

// Allocates maxEdicts zero-filled edicts and their change-info accessors
// for a spawn and clears the free times: sv.edicts, sv.edictchangeinfo,
// sv.max_edicts, and sv.num_edicts = maxClients + 1 (the world and the
// player slots, which the spawn hands out itself).
void SV_AllocateEdicts(int maxEdicts, int maxClients);
// Drops the array (the server is cleared): sv.edicts null, counts 0.
void SV_FreeEdicts();

// A slot: the forced one (a free slot below num_edicts) or, with -1, the
// lowest reusable slot above the player slots, else a new one. Null for a
// bad or occupied forced slot. Running out of slots is fatal.
edict_t *ED_Alloc(int iForceEdictIndex = -1);
// Takes a slot back; player slots are never freed. Fatal after the server
// dropped its edicts.
void ED_Free(edict_t *ed);
// Makes a slot fresh: flags cleared, no change info, no entity, serial -1.
void ED_ResetEdict(edict_t *ed);
// Sets the slot's free time to 0.
void InitializeEntityDLLFields(edict_t *pEdict);
// At each spawn: every free time 0 and the lowest-free hint 0.
void ED_ClearFreeTimes();
// The server library asked to reuse freed slots at once: every free slot
// above the player slots gets free time 0.
void ED_AllowImmediateReuse();
// The time the slot was freed (0: reusable at once).
float ED_GetFreeTime(int index);

edict_t *EDICT_NUM(int n);
int NUM_FOR_EDICT(const edict_t *e);
// The edict of the entity a trace hit; null when it hit none.
edict_t *TraceHitEdict(const trace_t *pTrace);
IChangeInfoAccessor *ChangeInfoOf(const edict_t *e);
// The class name of slot n's entity for messages: "[unknown]" outside
// [0, num_edicts), "" for a slot without an entity.
const char *EdictClassName(int n);

// The engine-wide change-info block handed to the server library.
CSharedEdictChangeInfo *SV_GetSharedEdictChangeInfo();
// After each tick's packing: a new serial (from 65535 back to 1, clearing
// every accessor), no records in use.
void SV_InvalidateSharedEdictChangeInfos();
