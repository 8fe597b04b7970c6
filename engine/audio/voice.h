// Voice chat as the engine sees it: the change callback of "voice_enable",
// the start of voice it leads to, the frame's idle step and the shutdown.
// The voice system defines the rest; seams/voice_seam.cpp stands in until
// then.
#pragma once

class IConVar;

// Starts voice chat with the named codec module; false when it cannot.
bool Voice_Init(const char *pCodecName);
// Ends voice chat; the voice-engine extension of this system is empty.
void Voice_Deinit();
// Runs voice for the frame; true while voice is running.
bool Voice_Idle(float flFrameTime);
bool Voice_IsRecording();

// "voice_enable": on a change to non-zero starts voice with the codec that
// "sv_voicecodec" names ("FCVAR_NEVER_AS_STRING" when it keeps no text).
void Voice_EnableChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
