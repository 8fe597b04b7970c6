// Removal thinks that wait: fading out (while nobody holds the entity or,
// in single player, looks at it) and vanishing once no player is near or
// facing it.
#include "entity/baseentity.h"

#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "player/player.h"
#include "seams/baseentity_seam.h"
#include "util/util.h"

#include "mathlib/mathlib.h"

#include <algorithm>

namespace {

constexpr unsigned char kRenderNormal = 0;
constexpr unsigned char kRenderTransTexture = 2;

void SetAlpha(CBaseEntity *pEntity, int alpha) {
  color32 color = pEntity->m_clrRender;
  color.a = static_cast<unsigned char>(alpha);
  pEntity->SetNetworked(pEntity->m_clrRender, color);
}

} // namespace

bool CBaseEntity::SUB_AllowedToFade() {
  if (IsEFlagSet(EFL_BEING_LIFTED) || PhysicsIntegration_IsHeldByPlayer(this))
    return false;
  // In single player nothing fades while the player looks at it.
  return !Player_LocalPlayerSees(this);
}

void CBaseEntity::SUB_StartFadeOut(float delay, bool bNotSolid) {
  ThinkSet(&CBaseEntity::SUB_FadeOut);
  SetNextThink(gpGlobals->curtime + delay);
  SetAlpha(this, 255);
  SetNetworked(m_nRenderMode, kRenderNormal);
  if (bNotSolid) {
    m_Collision.AddSolidFlags(FSOLID_NOT_SOLID);
    SetLocalAngularVelocity(QAngle(0, 0, 0));
  }
}

void CBaseEntity::SUB_StartFadeOutInstant() { SUB_StartFadeOut(0.0f, true); }

void CBaseEntity::SUB_FadeOut() {
  if (!SUB_AllowedToFade()) {
    SetNextThink(gpGlobals->curtime + 1.0f);
    SetAlpha(this, 255);
    return;
  }
  SetNetworked(m_nRenderMode, kRenderTransTexture);
  const float dt = std::min(gpGlobals->frametime, 0.1f);
  const int speed = std::max(1, int(256 * dt));
  const int alpha = std::max(0, int(m_clrRender.a) - speed);
  SetAlpha(this, alpha);
  if (alpha == 0)
    UTIL_Remove(this);
  else
    SetNextThink(gpGlobals->curtime);
}

void CBaseEntity::SUB_Vanish() {
  SetNextThink(gpGlobals->curtime + 0.1f);
  // Near players, and players farther off who face the entity, keep it.
  for (int i = 1; i <= gpGlobals->maxClients; ++i) {
    CBaseEntity *pPlayer = UTIL_PlayerByIndex(i);
    if (!pPlayer)
      continue;
    const Vector offset = WorldSpaceCenter() - pPlayer->WorldSpaceCenter();
    const float distSqr = offset.LengthSqr();
    if (distSqr < 65536.0f)
      return;
    if (distSqr < 2250000.0f) {
      Vector forward, direction = offset;
      AnglesToVectors(pPlayer->EyeAngles(), &forward);
      VectorNormalize(direction);
      if (forward.Dot(direction) > 0)
        return;
    }
  }
  SetHealth(0);
  ThinkSet(&CBaseEntity::SUB_Remove);
}
