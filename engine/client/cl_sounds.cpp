// The received-sound queue and the start of each sound.
#include "client/cl_sounds.h"

#include "client/client.h"

#include "audio/sound.h"
#include "audio/soundinfo.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/host_systems.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int SOUND_STATIC_CHANNEL = 6;
constexpr int SND_SKIP_SURVIVES = 1 << 2; // started even while a demo skips ahead
constexpr int SND_SCRIPT_ENTRY = 1 << 10; // the sound number is a sound-script entry's hash
constexpr int kSoundNameSize = 96;

std::vector<SoundInfo_t> s_SoundQueue;

} // namespace

void CL_QueueReceivedSound(const SoundInfo_t &sound) {
  // After every equal sequence number: equal ones keep their arrival order.
  const auto at = std::upper_bound(
      s_SoundQueue.begin(), s_SoundQueue.end(), sound.nSequenceNumber,
      [](int nSequence, const SoundInfo_t &queued) { return nSequence < queued.nSequenceNumber; });
  s_SoundQueue.insert(at, sound);
}

int CL_QueuedSoundCount() { return int(s_SoundQueue.size()); }

const SoundInfo_t &CL_QueuedSound(int nIndex) { return s_SoundQueue.at(size_t(nIndex)); }

void CL_PlayQueuedSounds() {
  std::vector<SoundInfo_t> sounds;
  sounds.swap(s_SoundQueue);
  for (const SoundInfo_t &sound : sounds)
    CL_PlayReceivedSound(sound);
}

StartSoundParams_t CL_StartParamsOfReceivedSound(const SoundInfo_t &sound) {
  StartSoundParams_t params;
  params.staticsound = sound.nChannel == SOUND_STATIC_CHANNEL;
  params.soundsource = sound.nEntityIndex;
  params.entchannel = sound.nChannel;
  params.origin[0] = sound.vOrigin.x;
  params.origin[1] = sound.vOrigin.y;
  params.origin[2] = sound.vOrigin.z;
  params.fvol = sound.fVolume;
  params.soundlevel = sound.nSoundLevel;
  params.flags = sound.nFlags;
  params.pitch = sound.nPitch;
  params.delay = sound.fDelay;
  params.speakerentity = sound.nSpeakerEntity;
  return params;
}

bool CL_ShouldStartReceivedSound(const SoundInfo_t &sound, bool bSkipping) {
  return sound.nChannel == SOUND_STATIC_CHANNEL || !bSkipping || (sound.nFlags & SND_SKIP_SURVIVES);
}

bool CL_ReceivedSoundStartTime(const SoundInfo_t &sound, float flLastServerTickTime, int nTicksThisFrame,
                               float flTickInterval, float *pStartTime) {
  if (!(sound.nFlags & SND_DELAY) || std::fabs(sound.fDelay) >= 0.1f)
    return false;
  *pStartTime = flLastServerTickTime + sound.fDelay - float(nTicksThisFrame - 1) * flTickInterval;
  return true;
}

void CL_PlayReceivedSound(const SoundInfo_t &sound) {
  CClientState &cl = GetBaseLocalClient();
  const float flInterval = host_state.interval_per_tick;
  float flStartTime = 0.0f;
  if (CL_ReceivedSoundStartTime(sound, float(cl.m_nServerTick) * flInterval, g_ClientGlobalVariables.simTicksThisFrame,
                                flInterval, &flStartTime))
    S_SyncServerStartTime(flStartTime);

  StartSoundParams_t params = CL_StartParamsOfReceivedSound(sound);
  if (sound.nFlags & SND_SCRIPT_ENTRY) {
    // The record keeps no random seed: entries start with seed 0.
    S_StartSoundEntry(params, unsigned(sound.nSoundNum), 0);
    return;
  }

  char name[kSoundNameSize] = {};
  if (sound.bIsSentence) {
    // Sentences are not built: every index names none.
    Q_strncpy(name, "!", sizeof(name));
    params.pSfx = S_DummySfx(name);
  } else {
    params.pSfx = cl.GetSound(sound.nSoundNum);
    if (params.pSfx && S_IsLateLoad(params.pSfx))
      ConDMsg("    Entity '%d' created the late load.\n", sound.nEntityIndex);
    Q_strncpy(name, cl.GetSoundEntryName(sound.nSoundNum), sizeof(name));
  }

  const ConVar *pShow = g_pCVar ? g_pCVar->FindVar("snd_show") : nullptr;
  if (pShow && pShow->GetInt() >= 2)
    ConMsg("%i (seq %i) %s : src %d : ch %d : %d dB : vol %.2f : time %.3f (%.4f delay) @%.1f %.1f %.1f\n",
           g_ClientGlobalVariables.framecount, sound.nSequenceNumber, name, sound.nEntityIndex, sound.nChannel,
           sound.nSoundLevel, double(sound.fVolume), double(cl.GetTime()), double(sound.fDelay),
           double(sound.vOrigin.x), double(sound.vOrigin.y), double(sound.vOrigin.z));

  if (CL_ShouldStartReceivedSound(sound, HostSystems().DemoIsFastForwarding()))
    S_StartSound(params);
}
