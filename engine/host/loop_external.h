// What the engine frame calls of the system layer, the host, networking,
// the server library loader, sound and voice. The server library loader's
// part answers from seams/loop_external_seam.cpp until it is built.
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
