// Starting a sound on the game server: the record is filled from the
// caller's arguments, checked against the sentence and sound tables, and
// broadcast to the filter's players (CGameServer::BroadcastSound), each of
// whom gets it reliably at once or with the next snapshot
// (CGameClient::DeliverSound). Server-frame thread.
#pragma once

#include "basis1/utlvector.h"
#include "mathlib/vector.h"

class IRecipientFilter;
struct edict_t;

// Sound flags the server reads besides those the record carries.
constexpr int SND_IGNORE_NAME = 1 << 10; // the sound number is given directly

void SV_StartSound(IRecipientFilter &filter, edict_t *pEntity, int iChannel, const char *pSoundEntry,
                   const char *pSample, int nSoundNum, float flVolume, int iSoundLevel, int iFlags,
                   int iPitch, const Vector *pOrigin, float flSoundTime, int nSpeakerEntity,
                   CUtlVector<Vector> *pOrigins, int nExtra);
