// Stands in for the voice system: voice never starts, so it never runs or records.
#include "audio/voice.h"

bool Voice_Init(const char *) { return false; }
void Voice_Deinit() {}
bool Voice_Idle(float) { return false; }
bool Voice_IsRecording() { return false; }
bool Voice_Enabled() { return false; }
bool Voice_IsDebugOn() { return false; }
void Voice_MarkLocalPlayerHeard(int) {}
int Voice_ChannelOfEntity(int) { return -1; }
int Voice_AssignChannel(int, bool, float) { return -1; }
void Voice_AddIncomingData(int, const char *, int, int) {}
