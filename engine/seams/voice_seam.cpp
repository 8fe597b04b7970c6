// Stands in for the voice system: voice never starts, so it never runs or records.
#include "audio/voice.h"

bool Voice_Init(const char *) { return false; }
void Voice_Deinit() {}
bool Voice_Idle(float) { return false; }
bool Voice_IsRecording() { return false; }
