// What the engine frame calls of the system layer, the host, networking,
// the server library loader and the server frame, sound and voice.
#pragma once

#include "basis1/interface.h"

// System layer.
#include "sys.h"

// Host start-up and levels.
#include "host.h"

bool SV_InitGameDLL();
bool SV_IsGameDLLLoaded();
void SV_Frame(bool bFinalTick);

// Networking.
#include "net/net.h"

// Sound and voice.
#include "audio/sound.h"
#include "audio/voice.h"
