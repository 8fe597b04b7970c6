// Screen shakes, tilts, view punches and fades.
#include "util/util.h"
#include "util/util_messages.h"

#include "gameinterface/gameinterface.h"
#include "player/player.h"
#include "recipients/recipientfilter.h"
#include "util/usermessage_send.h"

#include "globalvars.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#include <algorithm>

namespace {

int MaxClients() { return gpGlobals ? gpGlobals->maxClients : 0; }

// Seconds as the fade's 1/512 s units, truncated and held to 16 bits.
uint16_t FadeUnits(float seconds) {
  const float units = seconds * 512.0f;
  if (!(units > 0)) // also NaN
    return 0;
  return units >= 65535.0f ? 65535 : uint16_t(units);
}

} // namespace

void UTIL_ScreenShakePlayer(CBasePlayer *pPlayer, float amplitude, float frequency, float duration,
                            ShakeCommand_t command) {
  if (!pPlayer)
    return;
  if (amplitude > 0 && command == SHAKE_STOP)
    amplitude = 0;
  if (amplitude <= 0) {
    if (command != SHAKE_STOP)
      return;
    amplitude = 0;
  }
  CSingleUserRecipientFilter filter(pPlayer);
  filter.MakeReliable();
  UserMessageBegin(filter, "Shake");
  WRITE_BYTE(command);
  WRITE_FLOAT(amplitude);
  WRITE_FLOAT(frequency);
  WRITE_FLOAT(duration);
  MessageEnd();
}

void UTIL_ScreenShake(const Vector &center, float amplitude, float frequency, float duration, float radius,
                      ShakeCommand_t command, bool bAirShake, CBasePlayer **pIgnore, int nIgnore) {
  amplitude = std::min(amplitude, MAX_SHAKE_AMPLITUDE);
  for (int i = 1; i <= MaxClients(); ++i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(i);
    if (!pPlayer)
      continue;
    if (!bAirShake && command == SHAKE_START && !(pPlayer->GetFlags() & FL_ONGROUND))
      continue;
    if (pIgnore && std::find(pIgnore, pIgnore + nIgnore, pPlayer) != pIgnore + nIgnore)
      continue;
    float localAmplitude = amplitude;
    if (radius > 0) {
      const float distance = center.DistTo(pPlayer->WorldSpaceCenter());
      if (distance > radius)
        continue;
      localAmplitude = (1.0f - distance / radius) * amplitude;
    }
    UTIL_ScreenShakePlayer(pPlayer, localAmplitude, frequency, duration, command);
  }
}

void UTIL_ScreenTiltPlayer(CBasePlayer *pPlayer, const QAngle &tiltAngle, float duration, float tiltTime,
                           ShakeCommand_t command, bool bEaseInOut) {
  if (!pPlayer)
    return;
  CSingleUserRecipientFilter filter(pPlayer);
  filter.MakeReliable();
  UserMessageBegin(filter, "Tilt");
  WRITE_BYTE(command);
  WRITE_BYTE(bEaseInOut);
  WRITE_FLOAT(tiltAngle.x);
  WRITE_FLOAT(tiltAngle.y);
  WRITE_FLOAT(tiltAngle.z);
  WRITE_FLOAT(duration);
  WRITE_FLOAT(tiltTime);
  MessageEnd();
}

void UTIL_ScreenTilt(const Vector &center, const QAngle &tiltAngle, float duration, float radius,
                     float tiltTime, ShakeCommand_t command, bool bEaseInOut) {
  for (int i = 1; i <= MaxClients(); ++i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(i);
    if (pPlayer && (radius == 0 || center.DistTo(pPlayer->WorldSpaceCenter()) <= radius))
      UTIL_ScreenTiltPlayer(pPlayer, tiltAngle, duration, tiltTime, command, bEaseInOut);
  }
}

void UTIL_AddViewPunchIfPlayer(CBaseEntity *pEntity, const QAngle &punchAngles) {
  if (CBasePlayer *pPlayer = ToBasePlayer(pEntity))
    pPlayer->ViewPunch(punchAngles);
}

void UTIL_PunchViewsNearPoint(const Vector &center, const QAngle &punchAngles, float radius, bool bInAir) {
  for (int i = 1; i <= MaxClients(); ++i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(i);
    if (!pPlayer || (!bInAir && !(pPlayer->GetFlags() & FL_ONGROUND)))
      continue;
    if (radius <= 0) {
      UTIL_AddViewPunchIfPlayer(pPlayer, punchAngles);
      continue;
    }
    const float distance = center.DistTo(pPlayer->GetAbsOrigin());
    if (distance <= radius)
      UTIL_AddViewPunchIfPlayer(pPlayer, punchAngles * (1.0f - distance / radius));
  }
}

void UTIL_ScreenFadeBuild(ScreenFadeRecord &fade, const color32 &colour, float fadeTime, float holdTime,
                          int flags) {
  fade.duration = FadeUnits(fadeTime);
  fade.holdTime = FadeUnits(holdTime);
  fade.fadeFlags = int16_t(flags);
  fade.colour = colour;
}

void UTIL_ScreenFadeWrite(const ScreenFadeRecord &fade, CBaseEntity *pEntity) {
  if (!pEntity || !pEntity->IsNetClient())
    return;
  CBasePlayer *pPlayer = ToBasePlayer(pEntity);
  if (!pPlayer || pPlayer->CheckMessageSentOnce("Fade"))
    return;
  CSingleUserRecipientFilter filter(pPlayer);
  filter.MakeReliable();
  UserMessageBegin(filter, "Fade");
  WRITE_SHORT(fade.duration);
  WRITE_SHORT(fade.holdTime);
  WRITE_SHORT(fade.fadeFlags);
  WRITE_BYTE(fade.colour.r);
  WRITE_BYTE(fade.colour.g);
  WRITE_BYTE(fade.colour.b);
  WRITE_BYTE(fade.colour.a);
  MessageEnd();
}

void UTIL_ScreenFade(CBaseEntity *pEntity, const color32 &colour, float fadeTime, float holdTime, int flags) {
  ScreenFadeRecord fade;
  UTIL_ScreenFadeBuild(fade, colour, fadeTime, holdTime, flags);
  UTIL_ScreenFadeWrite(fade, pEntity);
}

void UTIL_ScreenFadeAll(const color32 &colour, float fadeTime, float holdTime, int flags) {
  ScreenFadeRecord fade;
  UTIL_ScreenFadeBuild(fade, colour, fadeTime, holdTime, flags);
  for (int i = 1; i <= MaxClients(); ++i)
    UTIL_ScreenFadeWrite(fade, UTIL_PlayerByIndex(i));
}
