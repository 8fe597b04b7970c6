// Sentence groups of the engine's sentence file played on an entity's
// voice channel: random or next sentence of a group, and the quieter suit
// voice of the player. Every play returns the sentence index, or -1 while
// the sentences are not loaded (before the world's first precache) or
// nothing played. Main thread only.
#pragma once

class ConVar;
struct edict_t;

// The volume of the suit voice.
extern ConVar suitvolume;

// Loads "scripts/sentences.txt" once per library lifetime.
void SENTENCEG_Init();
// The engine's index of a sentence name given with its one-character prefix.
int SENTENCEG_Lookup(const char *pSentenceName);
// The engine's index of a group; negative when unknown.
int SENTENCEG_GetIndex(const char *pGroupName);
int SENTENCEG_PlayRndI(edict_t *pEdict, int groupIndex, float volume, int soundlevel, int flags, int pitch);
int SENTENCEG_PlayRndSz(edict_t *pEdict, const char *pGroupName, float volume, int soundlevel, int flags,
                        int pitch);
int SENTENCEG_PlaySequentialSz(edict_t *pEdict, const char *pGroupName, float volume, int soundlevel,
                               int flags, int pitch, int pickPosition, bool bReset);
// The suit voice: "suitvolume", quieter while an ally of the player talks.
int EMIT_GROUPID_SUIT(edict_t *pEdict, int groupIndex);
int EMIT_GROUPNAME_SUIT(edict_t *pEdict, const char *pGroupName);
// Forgets the loaded state (library shutdown and tests).
void SENTENCEG_Shutdown();
