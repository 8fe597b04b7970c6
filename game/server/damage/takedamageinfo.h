// The damage record: who caused a hit, with what, how much, of which kinds,
// with what push and where; the physics force helpers; and the multi-damage
// accumulator that merges the hits of one attack on one target into one
// delivery. Main thread only; g_MultiDamage is one unguarded global.
#pragma once

#include "datadesc/datadesc.h"
#include "entity/baseentity.h"
#include "handles/ehandle.h"

#include "mathlib/vector.h"

// Damage-type bits (1 << n); DebugGetDamageTypeString names them.
enum : int {
  DMG_GENERIC = 0,
  DMG_CRUSH = 1 << 0,
  DMG_BULLET = 1 << 1,
  DMG_SLASH = 1 << 2,
  DMG_BURN = 1 << 3,
  DMG_VEHICLE = 1 << 4,
  DMG_FALL = 1 << 5,
  DMG_BLAST = 1 << 6,
  DMG_CLUB = 1 << 7,
  DMG_SHOCK = 1 << 8,
  DMG_SONIC = 1 << 9,
  DMG_ENERGYBEAM = 1 << 10,
  DMG_PREVENT_PHYSICS_FORCE = 1 << 11,
  DMG_NEVERGIB = 1 << 12,
  DMG_ALWAYSGIB = 1 << 13,
  DMG_DROWN = 1 << 14,
  DMG_PARALYZE = 1 << 15,
  DMG_NERVEGAS = 1 << 16,
  DMG_POISON = 1 << 17,
  DMG_RADIATION = 1 << 18,
  DMG_DROWNRECOVER = 1 << 19,
  DMG_ACID = 1 << 20,
  DMG_SLOWBURN = 1 << 21,
  DMG_REMOVENORAGDOLL = 1 << 22,
  DMG_PHYSGUN = 1 << 23,
  DMG_PLASMA = 1 << 24,
  DMG_AIRBOAT = 1 << 25,
  DMG_DISSOLVE = 1 << 26,
  DMG_BLAST_SURFACE = 1 << 27,
  DMG_DIRECT = 1 << 28,
  DMG_BUCKSHOT = 1 << 29,
};

class CTakeDamageInfo {
public:
  DECLARE_SIMPLE_DATADESC();

  CTakeDamageInfo();
  CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, float flDamage, int bitsDamageType,
                  int iCustomDamage = 0);
  CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, const Vector &damageForce,
                  const Vector &damagePosition, float flDamage, int bitsDamageType, int iCustomDamage = 0,
                  const Vector *reportedPosition = nullptr);
  CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, CBaseEntity *pWeapon,
                  const Vector &damageForce, const Vector &damagePosition, float flDamage, int bitsDamageType,
                  int iCustomDamage = 0, const Vector *reportedPosition = nullptr);

  // Everything but the statistics tag: handles from the entities (the
  // attacker falls back on the inflictor), damage and maximum alike, base
  // damage unset, no ammo type, no radius.
  void Fill(CBaseEntity *pInflictor, CBaseEntity *pAttacker, CBaseEntity *pWeapon, const Vector &damageForce,
            const Vector &damagePosition, const Vector &reportedPosition, float flDamage, int bitsDamageType,
            int iCustomDamage);

  CBaseEntity *GetInflictor() const { return m_hInflictor.Get(); }
  CBaseEntity *GetAttacker() const { return m_hAttacker.Get(); }
  CBaseEntity *GetWeapon() const { return m_hWeapon.Get(); }
  void SetInflictor(CBaseEntity *pInflictor) { m_hInflictor = pInflictor; }
  void SetAttacker(CBaseEntity *pAttacker) { m_hAttacker = pAttacker; }
  void SetWeapon(CBaseEntity *pWeapon) { m_hWeapon = pWeapon; }

  float GetDamage() const { return m_flDamage; }
  void SetDamage(float flDamage) { m_flDamage = flDamage; }
  void AddDamage(float flAddAmount) { m_flDamage += flAddAmount; }
  float GetMaxDamage() const { return m_flMaxDamage; }
  void SetMaxDamage(float flMaxDamage) { m_flMaxDamage = flMaxDamage; }
  bool BaseDamageIsValid() const { return m_flBaseDamage != BASEDAMAGE_NOT_SPECIFIED; }
  float GetBaseDamage() const { return BaseDamageIsValid() ? m_flBaseDamage : m_flDamage; }
  // Keeps the damage as the base, then lets the game rules adjust it.
  void ApplyRulesDamageScale();

  int GetDamageType() const { return m_bitsDamageType; }
  void SetDamageType(int bitsDamageType) { m_bitsDamageType = bitsDamageType; }
  void AddDamageType(int bitsDamageType) { m_bitsDamageType |= bitsDamageType; }
  int GetDamageCustom() const { return m_iDamageCustom; }
  void SetDamageCustom(int iDamageCustom) { m_iDamageCustom = iDamageCustom; }
  int GetDamageStats() const { return m_iDamageStats; }
  void SetDamageStats(int iDamageStats) { m_iDamageStats = iDamageStats; }
  int GetAmmoType() const { return m_iAmmoType; }
  void SetAmmoType(int iAmmoType) { m_iAmmoType = iAmmoType; }
  float GetRadius() const { return m_flRadius; }
  void SetRadius(float flRadius) { m_flRadius = flRadius; }

  const Vector &GetDamageForce() const { return m_vecDamageForce; }
  void SetDamageForce(const Vector &damageForce) { m_vecDamageForce = damageForce; }
  void AddDamageForce(const Vector &damageForce) { m_vecDamageForce += damageForce; }
  const Vector &GetDamagePosition() const { return m_vecDamagePosition; }
  void SetDamagePosition(const Vector &damagePosition) { m_vecDamagePosition = damagePosition; }
  const Vector &GetReportedPosition() const { return m_vecReportedPosition; }
  void SetReportedPosition(const Vector &reportedPosition) { m_vecReportedPosition = reportedPosition; }

  // The names of the set bits, each followed by a blank, lowest first;
  // "GENERIC" for none; cut where the buffer ends.
  static void DebugGetDamageTypeString(unsigned int bitsDamageType, char *outbuf, int outbuflength);

  // The largest float: the base damage was not given.
  static constexpr float BASEDAMAGE_NOT_SPECIFIED = 3.40282347e+38f;

protected:
  Vector m_vecDamageForce{0, 0, 0};
  Vector m_vecDamagePosition{0, 0, 0};
  Vector m_vecReportedPosition{0, 0, 0};
  EHANDLE m_hInflictor;
  EHANDLE m_hAttacker;
  EHANDLE m_hWeapon;
  float m_flDamage = 0;
  float m_flMaxDamage = 0;
  float m_flBaseDamage = BASEDAMAGE_NOT_SPECIFIED;
  int m_bitsDamageType = 0;
  int m_iDamageCustom = 0;
  int m_iDamageStats = 0;
  int m_iAmmoType = -1;
  float m_flRadius = 0;
};

// The pending hits of one attack on one target.
class CMultiDamage : public CTakeDamageInfo {
public:
  DECLARE_SIMPLE_DATADESC();

  CBaseEntity *GetTarget() const { return m_hTarget.Get(); }
  bool HasTargetHandle() const { return m_hTarget.IsValid(); }
  void SetTarget(CBaseEntity *pTarget) { m_hTarget = pTarget; }
  void Init(CBaseEntity *pTarget, CBaseEntity *pInflictor, CBaseEntity *pAttacker, CBaseEntity *pWeapon,
            const Vector &damageForce, const Vector &damagePosition, const Vector &reportedPosition,
            float flDamage, int bitsDamageType, int iCustomDamage);

private:
  EHANDLE m_hTarget;
};

extern CMultiDamage g_MultiDamage;

void ClearMultiDamage();
// A hit on another target first delivers the pending one.
void AddMultiDamage(const CTakeDamageInfo &info, CBaseEntity *pEntity);
// Delivers the pending hits; nothing while the target does not resolve.
void ApplyMultiDamage();

// Physics pushes of a hit along vecForceDir, placed at vecForceOrigin.
void CalculateExplosiveDamageForce(CTakeDamageInfo *info, const Vector &vecDir, const Vector &vecForceOrigin,
                                   float flScale = 1.0f);
void CalculateBulletDamageForce(CTakeDamageInfo *info, int iBulletType, const Vector &vecForceDir,
                                const Vector &vecForceOrigin, float flScale = 1.0f);
void CalculateMeleeDamageForce(CTakeDamageInfo *info, const Vector &vecMeleeDir, const Vector &vecForceOrigin,
                               float flScale = 1.0f);
// By the damage bits: bullets, then blasts, else melee.
void GuessDamageForce(CTakeDamageInfo *info, const Vector &vecForceDir, const Vector &vecForceOrigin,
                      float flScale = 1.0f);
