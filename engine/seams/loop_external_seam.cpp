// Stand-ins for the system layer, host start-up, networking, sound and voice
// functions the engine frame calls, until those land: nothing loads, nothing
// is sent, no sound plays.
#include "host/loop_external.h"


bool SV_InitGameDLL() { return false; }
bool SV_IsGameDLLLoaded() { return false; }
void SV_Frame(bool) {}


void S_Update(const void *) {}
bool Voice_Idle(float) { return false; }
bool Voice_IsRecording() { return false; }

