// Engine-server operations on sounds and sentences: ambient sounds, client
// volume fades, sentence picks and lookups, and the latency scenes plan for.
#include "vengineserver_local.h"

#include "baseclient.h"
#include "server.h"
#include "sv_precache.h"
#include "sv_recipientfilter.h"
#include "sv_sound.h"

#include "audio/snd_services.h"
#include "audio/soundchars.h"
#include "audio/soundinfo.h"
#include "audio/vox.h"
#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "host/sys.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A sound started during the sign-on goes into the sign-on data, so every
// client that connects later hears it.
void WriteSignonSound(const SoundInfo_t &sound) {
  unsigned char data[32];
  SVC_Sounds msg;
  msg.m_bReliableSound = true;
  msg.m_nNumSounds = 1;
  msg.m_DataOut.StartWriting(data, sizeof(data));
  SoundInfo_t base;
  SoundInfo_t record = sound;
  record.WriteDelta(base, msg.m_DataOut, sv.GetFinalTickTime());
  if (!msg.WriteToBuffer(sv.m_Signon))
    Sys_Error("EmitAmbientSound: Init message would overflow signon buffer!\n");
}

} // namespace

void CVEngineServer::EmitAmbientSound(int entIndex, const Vector &origin, const char *pSample, float flVolume,
                                      int soundLevel, int fFlags, int pitch, float flSoundTime) {
  SoundInfo_t sound;
  sound.nEntityIndex = entIndex;
  sound.vOrigin = origin;
  sound.fVolume = flVolume;
  sound.nSoundLevel = soundLevel;
  sound.nFlags = fFlags;
  sound.nPitch = pitch;
  sound.nChannel = SOUND_DEFAULT_CHANNEL;
  sound.bIsAmbient = true;
  sound.bIsSentence = false;
  if (flSoundTime != 0.0f) {
    sound.nFlags |= SND_DELAY;
    sound.fDelay = flSoundTime - sv.GetTime();
    // The delay counts from now: without this anchor the record's delay
    // would be rebased from time 0 when it is written.
    sound.fTickTime = sv.GetTime();
  }

  if (TestSoundChar(pSample, CHAR_SENTENCE)) {
    sound.bIsSentence = true;
    const char *pNumber = PSkipSoundChars(pSample);
    sound.nSoundNum = atoi(pNumber);
    if (sound.nSoundNum >= VOX_SentenceCount()) {
      ConMsg("EmitAmbientSound: invalid sentence number: %s", pNumber);
      return;
    }
  } else {
    sound.nSoundNum = SV_SoundIndex(pSample);
    if (sound.nSoundNum < 1) {
      ConMsg("EmitAmbientSound:  sound not precached: %s\n", pSample);
      return;
    }
  }

  if ((fFlags & SND_SPAWNING) && sv.allowsignonwrites) {
    WriteSignonSound(sound);
    return;
  }
  if (fFlags & SND_SPAWNING)
    DevMsg("EmitAmbientSound: warning, broadcasting sound labled as SND_SPAWNING.\n");
  CEngineRecipientFilter filter;
  filter.AddAllPlayers();
  filter.MakeReliable();
  sv.BroadcastSound(sound, filter);
}

void CVEngineServer::FadeClientVolume(const edict_t *pEdict, float flFadePercent, float flFadeOutSeconds,
                                      float flHoldTime, float flFadeInSeconds) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient) {
    ConMsg("tried to DLL_FadeClientVolume a non-client\n");
    return;
  }
  char command[128];
  snprintf(command, sizeof(command), "soundfade\t%.1f %.1f %.1f %.1f", flFadePercent, flHoldTime,
           flFadeOutSeconds, flFadeInSeconds);
  NET_StringCmd msg(command);
  pClient->SendNetMsg(msg);
}

int CVEngineServer::SentenceGroupPick(int groupIndex, char *pName, int nNameLength) {
  if (!pName)
    Sys_Error("SentenceGroupPick with NULL name\n");
  return VOX_GroupPick(groupIndex, pName, nNameLength);
}

int CVEngineServer::SentenceGroupPickSequential(int groupIndex, char *pName, int nNameLength,
                                                int sentenceIndex, int reset) {
  if (!pName)
    Sys_Error("SentenceGroupPickSequential with NULL name\n");
  return VOX_GroupPickSequential(groupIndex, pName, nNameLength, sentenceIndex, reset);
}

int CVEngineServer::SentenceIndexFromName(const char *pSentenceName) {
  if (!pSentenceName)
    Sys_Error("SentenceIndexFromName with NULL pSentenceName\n");
  int index = -1;
  VOX_LookupString(pSentenceName, &index);
  return index;
}

const char *CVEngineServer::SentenceNameFromIndex(int sentenceIndex) {
  return VOX_SentenceNameFromIndex(sentenceIndex);
}

int CVEngineServer::SentenceGroupIndexFromName(const char *pGroupName) {
  if (!pGroupName)
    Sys_Error("SentenceGroupIndexFromName with NULL pGroupName\n");
  return VOX_GroupIndexFromName(pGroupName);
}

const char *CVEngineServer::SentenceGroupNameFromIndex(int groupIndex) {
  return VOX_GroupNameFromIndex(groupIndex);
}

float CVEngineServer::SentenceLength(int sentenceIndex) { return VOX_SentenceLength(sentenceIndex); }

float CVEngineServer::GetLatencyForChoreoSounds() {
  return S_GetLatencyForChoreoSounds(static_cast<unsigned int>(Plat_MSTime()));
}
