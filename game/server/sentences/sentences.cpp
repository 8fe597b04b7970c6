#include "sentences/sentences.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "recipients/recipientfilter.h"
#include "seams/speech_seam.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "edict.h"
#include "eiface.h"
#include "ienginesound.h"
#include "mstdlib/random.h"

ConVar suitvolume("suitvolume", "0.25", FCVAR_ARCHIVE);

namespace {

bool s_bSentencesInitialised = false;

constexpr int CHAN_VOICE = 2;
constexpr int SNDLVL_SUIT = 75;

int EntityIndex(edict_t *pEdict) {
  CBaseEntity *pEntity = pEdict ? CBaseEntity::Instance(pEdict) : nullptr;
  return pEntity ? pEntity->entindex() : 0;
}

// Emits the picked sentence to the players who can hear it from the entity.
int EmitPicked(edict_t *pEdict, const char *pName, float volume, int soundlevel, int flags, int pitch) {
  const int sentenceIndex = SENTENCEG_Lookup(pName);
  CBaseEntity *pEntity = pEdict ? CBaseEntity::Instance(pEdict) : nullptr;
  CPASAttenuationFilter filter(pEntity, soundlevel);
  enginesound->EmitSentenceByIndex(filter, EntityIndex(pEdict), CHAN_VOICE, sentenceIndex, volume, soundlevel,
                                   0, flags, pitch, nullptr, nullptr, nullptr, true, 0.0f, -1);
  return sentenceIndex;
}

int PlaySuit(edict_t *pEdict, const char *pGroupName, int groupIndex) {
  float volume = suitvolume.GetFloat();
  int pitch = 100;
  if (RandomInt(0, 1))
    pitch = RandomInt(0, 6) + 98;
  // Hushed while an ally of the player holds the talk semaphore.
  CBaseEntity *pHolder = Speech_AllyTalkSemaphoreHolder();
  if (pHolder && pHolder != (pEdict ? CBaseEntity::Instance(pEdict) : nullptr))
    volume *= 0.3f;
  if (volume <= 0.05f)
    return -1;
  return pGroupName ? SENTENCEG_PlayRndSz(pEdict, pGroupName, volume, SNDLVL_SUIT, 0, pitch)
                    : SENTENCEG_PlayRndI(pEdict, groupIndex, volume, SNDLVL_SUIT, 0, pitch);
}

} // namespace

void SENTENCEG_Init() {
  if (s_bSentencesInitialised)
    return;
  engine->PrecacheSentenceFile("scripts/sentences.txt");
  s_bSentencesInitialised = true;
}

void SENTENCEG_Shutdown() { s_bSentencesInitialised = false; }

int SENTENCEG_Lookup(const char *pSentenceName) {
  // Names in groups carry a one-character prefix the engine does not know.
  if (!pSentenceName || !pSentenceName[0])
    return -1;
  return engine->SentenceIndexFromName(pSentenceName + 1);
}

int SENTENCEG_GetIndex(const char *pGroupName) { return engine->SentenceGroupIndexFromName(pGroupName); }

int SENTENCEG_PlayRndI(edict_t *pEdict, int groupIndex, float volume, int soundlevel, int flags, int pitch) {
  if (!s_bSentencesInitialised)
    return -1;
  char name[64] = {};
  if (engine->SentenceGroupPick(groupIndex, name, sizeof(name)) <= 0)
    return -1;
  return EmitPicked(pEdict, name, volume, soundlevel, flags, pitch);
}

int SENTENCEG_PlayRndSz(edict_t *pEdict, const char *pGroupName, float volume, int soundlevel, int flags,
                        int pitch) {
  if (!s_bSentencesInitialised)
    return -1;
  const int groupIndex = SENTENCEG_GetIndex(pGroupName);
  if (groupIndex < 0) {
    Warning("No such sentence group %s\n", pGroupName ? pGroupName : "");
    return -1;
  }
  char name[64] = {};
  if (engine->SentenceGroupPick(groupIndex, name, sizeof(name)) < 0 || !name[0])
    return -1;
  return EmitPicked(pEdict, name, volume, soundlevel, flags, pitch);
}

int SENTENCEG_PlaySequentialSz(edict_t *pEdict, const char *pGroupName, float volume, int soundlevel,
                               int flags, int pitch, int pickPosition, bool bReset) {
  if (!s_bSentencesInitialised)
    return -1;
  const int groupIndex = SENTENCEG_GetIndex(pGroupName);
  if (groupIndex < 0)
    return -1;
  char name[64] = {};
  if (engine->SentenceGroupPickSequential(groupIndex, name, sizeof(name), pickPosition, bReset) < 0 ||
      !name[0])
    return -1;
  return EmitPicked(pEdict, name, volume, soundlevel, flags, pitch);
}

int EMIT_GROUPID_SUIT(edict_t *pEdict, int groupIndex) { return PlaySuit(pEdict, nullptr, groupIndex); }
int EMIT_GROUPNAME_SUIT(edict_t *pEdict, const char *pGroupName) { return PlaySuit(pEdict, pGroupName, -1); }
