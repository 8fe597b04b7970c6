// Stand-ins for the ammo table, the game rules' damage questions and the
// temporary entities' suppressed host (owners named in damage_seam.h).
#include "seams/damage_seam.h"

#include "damage/takedamageinfo.h"

namespace {
CBasePlayer *s_pSuppressHost = nullptr;
} // namespace

int AmmoDef_Index(const char *) { return -1; }
float AmmoDef_DamageForce(int) { return 0; }

bool GameRules_DamageNoPhysicsForce(int bitsDamageType) {
  // The default rules' set: crushing, burning, falling, the explicit
  // no-force bit, drowning, the physics gun and plasma, plus the
  // time-based kinds.
  constexpr int kNoForce = DMG_CRUSH | DMG_BURN | DMG_FALL | DMG_PREVENT_PHYSICS_FORCE | DMG_DROWN |
                           DMG_PHYSGUN | DMG_PLASMA | DMG_PARALYZE | DMG_NERVEGAS | DMG_POISON |
                           DMG_RADIATION | DMG_DROWNRECOVER | DMG_ACID | DMG_SLOWBURN;
  return (bitsDamageType & kNoForce) != 0;
}

float GameRules_AdjustPlayerDamageInflicted(float damage) { return damage; }

CBasePlayer *TE_GetSuppressHost() { return s_pSuppressHost; }
void TE_SetSuppressHost(CBasePlayer *pPlayer) { s_pSuppressHost = pPlayer; }
