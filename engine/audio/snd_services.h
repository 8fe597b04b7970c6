// What the game server and the engine-server interface use of the sound
// system besides the sound record: the flag that keeps new sounds from
// starting while a level loads, and the choreography delay that compensates
// scripted speech for the mixer's latency. Main thread.
#pragma once

// Sets or clears the flag that keeps new sounds from starting.
void S_SetSoundBlocked(bool bBlocked);
bool S_IsSoundBlocked();

// The sound system's choreography delay: how far speech started by a scene
// lags behind, when it was last updated (milliseconds of the engine's
// millisecond clock) and whether a voice is playing now.
struct ChoreoSoundLatency_t {
  float m_flDelay = 0.0f;       // seconds
  unsigned int m_nLastUpdateMs = 0;
  bool m_bVoicePlaying = false;
};
ChoreoSoundLatency_t &ChoreoSoundLatency();

// The latency a scene should plan for: "snd_mixahead" less the current
// choreography delay. A delay left over from speech that stopped more than
// "snd_delay_for_choreo_reset_after_N_milliseconds" ago (as of nNowMs) is
// reset first, and the mix-ahead alone is answered.
float S_GetLatencyForChoreoSounds(unsigned int nNowMs);
