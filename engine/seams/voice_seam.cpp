// Stand-in for the voice system until it exists: voice never starts.
#include "audio/voice.h"

bool Voice_Init(const char *) { return false; }
