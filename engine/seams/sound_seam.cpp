// No sound yet: every call returns at once.
#include "audio/sound.h"

void S_Init() {}
void S_Shutdown() {}
void S_StopAllSounds(bool) {}
void InitMixerControls() {}
void ShutdownMixerControls() {}
void Voice_Deinit() {}
void AudioSourceCache_LevelInit(const char *) {}
void AudioSourceCache_LevelShutdown() {}
