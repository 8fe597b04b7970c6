// Stand-in for the voice user messages (see voice_messages_seam.h).
#include "seams/voice_messages_seam.h"

void VoiceMessages_SendRequestState(CBaseEntity *) {}
void VoiceMessages_SendVoiceMask(CBaseEntity *, const uint32_t[2], const uint32_t[2], bool) {}
