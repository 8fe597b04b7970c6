// Stand-in for the user messages the voice game manager sends (client
// messages and the user-message table): "RequestState" and "VoiceMask" to
// one player. Dropped until user messages land.
#pragma once

#include <cstdint>

class CBaseEntity;

void VoiceMessages_SendRequestState(CBaseEntity *pPlayer);
// The can-hear and mute words 0 and 1, then whether the player's voice is on.
void VoiceMessages_SendVoiceMask(CBaseEntity *pPlayer, const uint32_t canHear[2], const uint32_t mute[2],
                                 bool bEnabled);
