// Texts to players: HUD, chat and console lines.
#include "util/util_messages.h"

#include "player/player.h"
#include "recipients/recipientfilter.h"
#include "util/usermessage_send.h"

namespace {

void FillRecipients(CRecipientFilter &filter, CBasePlayer *pPlayer) {
  if (pPlayer)
    filter.AddRecipient(pPlayer);
  else
    filter.AddAllPlayers();
}

// The four optional parameters; a missing one goes as the empty string.
void WriteParams(const char *pParam1, const char *pParam2, const char *pParam3, const char *pParam4) {
  for (const char *pParam : {pParam1, pParam2, pParam3, pParam4})
    WRITE_STRING(pParam ? pParam : "");
}

int SpeakerIndex(CBasePlayer *pSpeaker) { return pSpeaker ? pSpeaker->entindex() : 0; }

} // namespace

void UTIL_HudMessage(CBasePlayer *pPlayer, const HudMessageParameters &params, const char *pText) {
  CRecipientFilter filter;
  FillRecipients(filter, pPlayer);
  filter.MakeReliable();
  UserMessageBegin(filter, "HudMsg");
  WRITE_BYTE(params.channel & 0xFF);
  WRITE_FLOAT(params.x);
  WRITE_FLOAT(params.y);
  WRITE_BYTE(params.r1);
  WRITE_BYTE(params.g1);
  WRITE_BYTE(params.b1);
  WRITE_BYTE(params.a1);
  WRITE_BYTE(params.r2);
  WRITE_BYTE(params.g2);
  WRITE_BYTE(params.b2);
  WRITE_BYTE(params.a2);
  WRITE_BYTE(params.effect);
  WRITE_FLOAT(params.fadeinTime);
  WRITE_FLOAT(params.fadeoutTime);
  WRITE_FLOAT(params.holdTime);
  WRITE_FLOAT(params.fxTime);
  WRITE_STRING(pText);
  MessageEnd();
}

void UTIL_HudMessageAll(const HudMessageParameters &params, const char *pText) {
  UTIL_HudMessage(nullptr, params, pText);
}

void UTIL_ShowMessage(const char *pText, CBasePlayer *pPlayer) {
  CRecipientFilter filter;
  FillRecipients(filter, pPlayer);
  filter.MakeReliable();
  UserMessageBegin(filter, "HudText");
  WRITE_STRING(pText);
  MessageEnd();
}

void UTIL_ShowMessageAll(const char *pText) { UTIL_ShowMessage(pText, nullptr); }

void UTIL_ClientPrintFilter(CRecipientFilter &filter, int destination, const char *pMessage,
                            const char *pParam1, const char *pParam2, const char *pParam3,
                            const char *pParam4) {
  UserMessageBegin(filter, "TextMsg");
  WRITE_BYTE(destination);
  WRITE_STRING(pMessage);
  WriteParams(pParam1, pParam2, pParam3, pParam4);
  MessageEnd();
}

void UTIL_ClientPrintAll(int destination, const char *pMessage, const char *pParam1, const char *pParam2,
                         const char *pParam3, const char *pParam4) {
  CReliableBroadcastRecipientFilter filter;
  UTIL_ClientPrintFilter(filter, destination, pMessage, pParam1, pParam2, pParam3, pParam4);
}

void ClientPrint(CBasePlayer *pPlayer, int destination, const char *pMessage, const char *pParam1,
                 const char *pParam2, const char *pParam3, const char *pParam4) {
  if (!pPlayer)
    return;
  CSingleUserRecipientFilter filter(pPlayer);
  filter.MakeReliable();
  UTIL_ClientPrintFilter(filter, destination, pMessage, pParam1, pParam2, pParam3, pParam4);
}

void UTIL_SayTextFilter(CRecipientFilter &filter, const char *pText, CBasePlayer *pSpeaker, bool bChat) {
  UserMessageBegin(filter, "SayText");
  WRITE_BYTE(SpeakerIndex(pSpeaker));
  WRITE_STRING(pText);
  WRITE_BYTE(bChat);
  MessageEnd();
}

void UTIL_SayText2Filter(CRecipientFilter &filter, CBasePlayer *pSpeaker, bool bChat, const char *pMessage,
                         const char *pParam1, const char *pParam2, const char *pParam3, const char *pParam4) {
  UserMessageBegin(filter, "SayText2");
  WRITE_BYTE(SpeakerIndex(pSpeaker));
  WRITE_BYTE(bChat);
  WRITE_STRING(pMessage);
  WriteParams(pParam1, pParam2, pParam3, pParam4);
  MessageEnd();
}
