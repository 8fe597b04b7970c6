// What the engine frame calls of the system layer, the host, networking,
// the server library loader, sound and voice; the last three answer from
// loop_external_seam.cpp until they are built.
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
void S_Update(const void *pListenerStates);
bool Voice_Idle(float flFrameTime);
bool Voice_IsRecording();

