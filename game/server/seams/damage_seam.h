// Stand-ins for what damage records ask of the combat code not built yet:
// the ammo definitions (owner: the players' and weapons' ammo table), the
// game rules' damage questions (owner: the game rules) and the temporary
// entities' suppressed host (owner: the temporary-entity system).
#pragma once

class CBasePlayer;

// Ammo: the index of an ammo name, -1 when unknown; the push of a hit.
int AmmoDef_Index(const char *pName);
float AmmoDef_DamageForce(int ammoType);
// Game rules: whether these damage bits carry no physical push; the
// adjustment of player-inflicted damage (unchanged by default).
bool GameRules_DamageNoPhysicsForce(int bitsDamageType);
float GameRules_AdjustPlayerDamageInflicted(float damage);
// Temporary entities: the player whose own events are not sent to him.
CBasePlayer *TE_GetSuppressHost();
void TE_SetSuppressHost(CBasePlayer *pPlayer);
