// What the host calls of the sound system: start and stop, silence, the
// mixer controls, the audio source cache's level notices and the per-frame
// update. Answered by seams/sound_seam.cpp until the sound system lands.
#pragma once

#include <cstdint>

void S_Init();
void S_Shutdown();
void S_StopAllSounds(bool bClearBuffers);
void InitMixerControls();
void ShutdownMixerControls();
void AudioSourceCache_LevelInit(const char *pMapName);
void AudioSourceCache_LevelShutdown();
// The listeners' states for this frame, or null while not fully connected.
void S_Update(const void *pListenerStates);

// The sound of that name, made ready to play; null when none can be.
class CSfxTable;
CSfxTable *S_PrecacheSound(const char *pName);

// Starting sounds the server sent.
struct StartSoundParams_t {
  bool staticsound = false;
  int soundsource = 0; // entity
  int entchannel = 0;
  CSfxTable *pSfx = nullptr;
  float origin[3] = {};
  float fvol = 1.0f;
  int soundlevel = 75;
  int flags = 0;
  int pitch = 100;
  float delay = 0.0f;
  int speakerentity = -1;
};
// Starts a sound; the channel's guid, 0 when none started.
int S_StartSound(const StartSoundParams_t &params);
// Starts a sound-script entry by its name's hash with a random seed.
int S_StartSoundEntry(const StartSoundParams_t &params, unsigned int nEntryHash, int nSeed);
// A placeholder sound for a name that is not precached (sentences).
CSfxTable *S_DummySfx(const char *pName);
// The server's time at which a sound starts, for the mixer's clock.
void S_SyncServerStartTime(float flStartTime);
// Loads a precached sound's data ahead of its first use.
void S_PrefetchSound(const char *pName, bool bPlayOnce);
// Whether the sound was loaded after the level finished loading.
bool S_IsLateLoad(const CSfxTable *pSfx);

// The gain a sound of that level keeps at that distance.
float S_GetGainFromSoundLevel(int soundLevel, float flDistance);
// Seconds of the sound file; 0 when it cannot be read.
float AudioSource_GetSoundDuration(const char *pName);
// Makes every sentence of the group ready to speak.
void VOX_PrecacheSentenceGroup(const char *pGroupName);

// Movie recording's sound: the capture starts in stereo and, with bWav,
// writes the mix to a WAV file named for the movie; ending it patches the
// WAV header.
void SND_MovieStart(const char *pMovieName, bool bWav);
void SND_MovieEnd(bool bWav);
// Interleaved stereo 16-bit sample frames added to the movie's WAV file
// while one is being written.
void SND_RecordMovieSamples(const int16_t *pSamples, int nSampleFrames);
// The mix of the next nSampleFrames stereo sample frames at 44100 Hz for a
// movie frame; the buffer comes zeroed (silence).
void S_MixMovieSamples(int16_t *pSamples, int nSampleFrames);
