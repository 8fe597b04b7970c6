// What the host calls of the sound system: start and stop, silence, the
// mixer controls, the audio source cache's level notices and the per-frame
// update. Answered by seams/sound_seam.cpp until the sound system lands.
#pragma once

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
