// Starting, broadcasting and delivering server sounds (see sv_sound.h).
#include "sv_sound.h"

#include "server.h"
#include "sv_client.h"
#include "sv_cvars.h"
#include "sv_edict.h"
#include "sv_precache.h"
#include "vengineserver_neighbours.h"

#include "audio/soundchars.h"
#include "audio/soundinfo.h"
#include "audio/vox.h"
#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "edict.h"
#include "host/host_cvars.h"
#include "irecipientfilter.h"
#include "iserverunknown.h"
#include "net/netmessages_svc.h"

#include <cstdlib>

namespace {

// The name a reliable sound is reported under.
const char *ReportedName(const SoundInfo_t &sound) {
  if (sound.bIsSentence)
    return VOX_SentenceNameFromIndex(sound.nSoundNum);
  if (sound.nFlags & SND_IGNORE_NAME)
    return "(given number)";
  return sv.LookupSoundName(sound.nSoundNum);
}

} // namespace

void SV_StartSound(IRecipientFilter &filter, edict_t *pEntity, int iChannel, const char *,
                   const char *pSample, int nSoundNum, float flVolume, int iSoundLevel, int iFlags,
                   int iPitch, const Vector *pOrigin, float flSoundTime, int nSpeakerEntity,
                   CUtlVector<Vector> *pOrigins, int nExtra) {
  SoundInfo_t sound;
  sound.nEntityIndex = pEntity && sv.edicts ? NUM_FOR_EDICT(pEntity) : 0;
  sound.nChannel = iChannel;
  sound.fVolume = flVolume;
  sound.nSoundLevel = iSoundLevel;
  sound.nFlags = iFlags;
  sound.nPitch = iPitch;
  sound.nSpeakerEntity = nSpeakerEntity;
  sound.nExtra = nExtra;

  if (pOrigin) {
    sound.vOrigin = *pOrigin;
  } else if (pEntity && (pEntity->m_fStateFlags & FL_EDICT_FULL) && pEntity->m_pUnk) {
    Vector mins, maxs;
    ICollideable *pCollide = pEntity->m_pUnk->GetCollideable();
    if (pCollide && Collideable_WorldSpaceSurroundingBounds(pCollide, mins, maxs))
      sound.vOrigin = (mins + maxs) * 0.5f;
  }
  if (pOrigins)
    pOrigins->AddToTail(sound.vOrigin);

  if (flSoundTime != 0.0f) {
    sound.fTickTime = sv.GetFinalTickTime();
    sound.fDelay = flSoundTime + sv.GetTickInterval() - sound.fTickTime;
    sound.nFlags |= SND_DELAY;
  }

  if (pSample && pSample[0] == CHAR_SENTENCE) {
    sound.bIsSentence = true;
    sound.nSoundNum = atoi(PSkipSoundChars(pSample));
    if (sound.nSoundNum >= VOX_SentenceCount()) {
      ConMsg("SV_StartSound: invalid sentence number: %s", PSkipSoundChars(pSample));
      return;
    }
  } else if (iFlags & SND_IGNORE_NAME) {
    sound.nSoundNum = nSoundNum;
  } else {
    sound.nSoundNum = pSample ? SV_SoundIndex(pSample) : 0;
    const char *pName = sound.nSoundNum ? sv.LookupSoundName(sound.nSoundNum) : nullptr;
    if (!sound.nSoundNum || !pName) {
      ConMsg("SV_StartSound: %s not precached (%d)\n", pSample ? pSample : "", sound.nSoundNum);
      return;
    }
  }
  sv.BroadcastSound(sound, filter);
}

void CGameServer::BroadcastSound(SoundInfo_t &sound, IRecipientFilter &filter) {
  if (IsPaused() && !developer.GetInt())
    return;
  const bool bReliable = filter.IsReliable();
  for (int i = 0; i < filter.GetRecipientCount(); ++i) {
    const int index = filter.GetRecipientIndex(i);
    if (index < 1 || index > GetClientCount()) {
      Msg("CGameServer::BroadcastSound:  Recipient Filter for sound (reliable: %s, init: %s) with bogus "
          "client "
          "index (%i) in list of %i clients\n",
          bReliable ? "yes" : "no", filter.IsInitMessage() ? "yes" : "no", index, filter.GetRecipientCount());
      continue;
    }
    CGameClient *pClient = static_cast<CGameClient *>(GetClient(index - 1));
    if (pClient->IsActive())
      pClient->DeliverSound(sound, bReliable);
  }
}

void CGameClient::DeliverSound(const SoundInfo_t &sound, bool bReliable) {
  if (IsFakeClient() && !IsGVTV() && !IsSplitScreenUser())
    return;
  if (m_bIsInReplayMode)
    return;
  if (!bReliable) {
    SoundInfo_t queued = sound;
    queued.nSequenceNumber = m_nSoundSequence;
    m_Sounds.AddToTail(queued);
    return;
  }

  m_nSoundSequence = NextSoundSequence(m_nSoundSequence);
  SoundInfo_t record = sound;
  record.nSequenceNumber = 0;
  unsigned char data[32];
  SVC_Sounds msg;
  msg.m_bReliableSound = true;
  msg.m_nNumSounds = 1;
  msg.m_DataOut.StartWriting(data, sizeof(data));
  const SoundInfo_t base;
  record.WriteDelta(base, msg.m_DataOut, sv.GetTime());
  if (net_showreliablesounds.GetBool()) {
    const char *pName = ReportedName(sound);
    Msg("reliable%s %s %d/%d/%d/%s\n", (sound.nFlags & SND_STOP) ? " stop" : "",
        sound.bIsSentence ? "sentence" : "sound", sound.nEntityIndex, sound.nChannel, sound.nSoundNum,
        pName ? pName : "");
  }
  SendNetMsg(msg, true);
}
