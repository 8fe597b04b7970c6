// Stands in for the sound system: no sound plays, so every call returns at once.
#include "audio/sound.h"

void S_Init() {}
void S_Shutdown() {}
void S_StopAllSounds(bool) {}
void InitMixerControls() {}
void ShutdownMixerControls() {}
void AudioSourceCache_LevelInit(const char *) {}
void AudioSourceCache_LevelShutdown() {}
void S_Update(const void *) {}
CSfxTable *S_PrecacheSound(const char *) { return nullptr; }
int S_StartSound(const StartSoundParams_t &) { return 0; }
int S_StartSoundEntry(const StartSoundParams_t &, unsigned int, int) { return 0; }
CSfxTable *S_DummySfx(const char *) { return nullptr; }
void S_SyncServerStartTime(float) {}
void S_PrefetchSound(const char *, bool) {}
bool S_IsLateLoad(const CSfxTable *) { return false; }
// Without the gain curves, every level keeps the full gain ("snd_gain"'s
// default); without the sound source readers no file has a length.
float S_GetGainFromSoundLevel(int, float) { return 1.0f; }
float AudioSource_GetSoundDuration(const char *) { return 0.0f; }
void VOX_PrecacheSentenceGroup(const char *) {}
// Nothing plays: the movie's mix stays silent.
void S_MixMovieSamples(int16_t *, int) {}
