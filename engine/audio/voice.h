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

// Received voice, as the client's voice message handler passes it on.
// Voice chat is enabled ("voice_enable" and a started codec).
bool Voice_Enabled();
bool Voice_IsDebugOn();
// The local player's own voice came back from the server (slot 0 or 1).
void Voice_MarkLocalPlayerHeard(int nSlot);
// The channel that plays an entity's voice; -1 when none.
int Voice_ChannelOfEntity(int nEntity);
// Gives an entity a channel; -1 when every channel is busy.
int Voice_AssignChannel(int nEntity, bool bProximity, float flTimePad);
// Adds compressed voice data to a channel, in the order of the sequence.
void Voice_AddIncomingData(int nChannel, const char *pData, int nBytes, int nSequence);

// "voice_enable": on a change to non-zero starts voice with the codec that
// "sv_voicecodec" names ("FCVAR_NEVER_AS_STRING" when it keeps no text).
void Voice_EnableChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
