// Voice chat on the game server: relaying a speaker's voice data to the
// players who hear it, and the voice server the server library steers that
// with ("VoiceServer002", public/ivoiceserver.h). Server-frame thread.
#pragma once

#include <cstdint>

class CGameClient;

// Sends the speaker's data to every active player who hears it; the
// speaker gets an empty message when it cannot hear itself. Nothing while
// "sv_voiceenable" is 0. The 64-bit value travels with the data where the
// message carries one.
void SV_RelayVoiceData(CGameClient *pSender, int nBytes, const char *pData, uint64_t nValue);
