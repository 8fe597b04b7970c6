#include "audio/snd_services.h"

#include "basis1/convar.h"

extern ConVar snd_mixahead;
extern ConVar snd_delay_for_choreo_enabled;
extern ConVar snd_delay_for_choreo_reset_after_N_milliseconds;

namespace {
bool s_bSoundBlocked = false;
ChoreoSoundLatency_t s_ChoreoLatency;
} // namespace

void S_SetSoundBlocked(bool bBlocked) { s_bSoundBlocked = bBlocked; }
bool S_IsSoundBlocked() { return s_bSoundBlocked; }

ChoreoSoundLatency_t &ChoreoSoundLatency() { return s_ChoreoLatency; }

float S_GetLatencyForChoreoSounds(unsigned int nNowMs) {
  const float flMixAhead = snd_mixahead.GetFloat();
  if (!snd_delay_for_choreo_enabled.GetInt())
    return flMixAhead;
  ChoreoSoundLatency_t &latency = s_ChoreoLatency;
  if (latency.m_flDelay != 0.0f && !latency.m_bVoicePlaying) {
    const unsigned int nResetMs =
        latency.m_nLastUpdateMs + unsigned(snd_delay_for_choreo_reset_after_N_milliseconds.GetInt());
    if (nResetMs < nNowMs) {
      latency.m_flDelay = 0.0f;
      return flMixAhead;
    }
  }
  return flMixAhead - latency.m_flDelay;
}
