// What the host calls of the sound system and voice chat: start and stop,
// silence, the mixer controls, and the audio source cache's level notices.
// No-ops until the sound system lands (sound_seam.cpp).
#pragma once

void S_Init();
void S_Shutdown();
void S_StopAllSounds(bool bClearBuffers);
void InitMixerControls();
void ShutdownMixerControls();
// Voice chat shutdown; the voice-engine extension of this system is empty.
void Voice_Deinit();
void AudioSourceCache_LevelInit(const char *pMapName);
void AudioSourceCache_LevelShutdown();
