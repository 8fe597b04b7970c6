// Talking to players through user messages: HUD texts, chat and console
// lines, screen shakes, tilts, punches and fades. Each goes to the players
// its function names, through a recipient filter; main thread only.
#pragma once

#include "color.h"

#include <cstdint>

class CBaseEntity;
class CBasePlayer;
class CRecipientFilter;
class QAngle;
class Vector;

// One HUD text's look, filled by the caller.
struct HudMessageParameters {
  float x = -1, y = -1;
  int effect = 0;
  uint8_t r1 = 255, g1 = 255, b1 = 255, a1 = 255;
  uint8_t r2 = 255, g2 = 255, b2 = 255, a2 = 255;
  float fadeinTime = 0, fadeoutTime = 0, holdTime = 0, fxTime = 0;
  int channel = 0;
};

// The payload of "Fade"; times in 1/512 s.
struct ScreenFadeRecord {
  uint16_t duration = 0;
  uint16_t holdTime = 0;
  int16_t fadeFlags = 0;
  color32 colour{0, 0, 0, 0};
};

// Texts. A null player means every player; destination bytes and chat
// flags are the client handler's business and pass through.
void UTIL_HudMessage(CBasePlayer *pPlayer, const HudMessageParameters &params, const char *pText);
void UTIL_HudMessageAll(const HudMessageParameters &params, const char *pText);
void UTIL_ShowMessage(const char *pText, CBasePlayer *pPlayer);
void UTIL_ShowMessageAll(const char *pText);
void UTIL_ClientPrintFilter(CRecipientFilter &filter, int destination, const char *pMessage,
                            const char *pParam1 = nullptr, const char *pParam2 = nullptr,
                            const char *pParam3 = nullptr, const char *pParam4 = nullptr);
void UTIL_ClientPrintAll(int destination, const char *pMessage, const char *pParam1 = nullptr,
                         const char *pParam2 = nullptr, const char *pParam3 = nullptr,
                         const char *pParam4 = nullptr);
void ClientPrint(CBasePlayer *pPlayer, int destination, const char *pMessage, const char *pParam1 = nullptr,
                 const char *pParam2 = nullptr, const char *pParam3 = nullptr, const char *pParam4 = nullptr);
void UTIL_SayTextFilter(CRecipientFilter &filter, const char *pText, CBasePlayer *pSpeaker, bool bChat);
void UTIL_SayText2Filter(CRecipientFilter &filter, CBasePlayer *pSpeaker, bool bChat, const char *pMessage,
                         const char *pParam1 = nullptr, const char *pParam2 = nullptr,
                         const char *pParam3 = nullptr, const char *pParam4 = nullptr);

// Shake commands the client knows; the others belong to its handler.
enum ShakeCommand_t { SHAKE_START = 0, SHAKE_STOP = 1 };
// The strongest shake amplitude sent.
constexpr float MAX_SHAKE_AMPLITUDE = 16.0f;

void UTIL_ScreenShakePlayer(CBasePlayer *pPlayer, float amplitude, float frequency, float duration,
                            ShakeCommand_t command);
// Every player within radius of the centre (all when radius <= 0), scaled
// down linearly with distance; airborne players only with bAirShake or a
// non-start command.
void UTIL_ScreenShake(const Vector &center, float amplitude, float frequency, float duration, float radius,
                      ShakeCommand_t command, bool bAirShake = false, CBasePlayer **pIgnore = nullptr,
                      int nIgnore = 0);
void UTIL_ScreenTiltPlayer(CBasePlayer *pPlayer, const QAngle &tiltAngle, float duration, float tiltTime,
                           ShakeCommand_t command, bool bEaseInOut);
void UTIL_ScreenTilt(const Vector &center, const QAngle &tiltAngle, float duration, float radius,
                     float tiltTime, ShakeCommand_t command, bool bEaseInOut);
void UTIL_PunchViewsNearPoint(const Vector &center, const QAngle &punchAngles, float radius, bool bInAir);
// Adds a view punch when the entity is a player.
void UTIL_AddViewPunchIfPlayer(CBaseEntity *pEntity, const QAngle &punchAngles);

void UTIL_ScreenFadeBuild(ScreenFadeRecord &fade, const color32 &colour, float fadeTime, float holdTime,
                          int flags);
void UTIL_ScreenFadeWrite(const ScreenFadeRecord &fade, CBaseEntity *pEntity);
void UTIL_ScreenFade(CBaseEntity *pEntity, const color32 &colour, float fadeTime, float holdTime, int flags);
void UTIL_ScreenFadeAll(const color32 &colour, float fadeTime, float holdTime, int flags);
