// Voice chat as the engine's console code sees it: the change callback of
// "voice_enable" and the start of voice it leads to.
#pragma once

class IConVar;

// Starts voice chat with the named codec module; false when it cannot.
// The voice system defines it; voice_seam.cpp stands in until then.
bool Voice_Init(const char *pCodecName);

// "voice_enable": on a change to non-zero starts voice with the codec that
// "sv_voicecodec" names ("FCVAR_NEVER_AS_STRING" when it keeps no text).
void Voice_EnableChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
