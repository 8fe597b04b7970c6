#include "damage/takedamageinfo.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "seams/damage_seam.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "mstdlib/random.h"

#include <algorithm>

BEGIN_SIMPLE_DATADESC(CTakeDamageInfo)
DEFINE_FIELD(m_vecDamageForce, FIELD_VECTOR), DEFINE_FIELD(m_vecDamagePosition, FIELD_POSITION_VECTOR),
    DEFINE_FIELD(m_vecReportedPosition, FIELD_POSITION_VECTOR), DEFINE_FIELD(m_hInflictor, FIELD_EHANDLE),
    DEFINE_FIELD(m_hAttacker, FIELD_EHANDLE), DEFINE_FIELD(m_hWeapon, FIELD_EHANDLE),
    DEFINE_FIELD(m_flDamage, FIELD_FLOAT), DEFINE_FIELD(m_flMaxDamage, FIELD_FLOAT),
    DEFINE_FIELD(m_flBaseDamage, FIELD_FLOAT), DEFINE_FIELD(m_bitsDamageType, FIELD_INTEGER),
    DEFINE_FIELD(m_iDamageCustom, FIELD_INTEGER), DEFINE_FIELD(m_iDamageStats, FIELD_INTEGER),
    DEFINE_FIELD(m_iAmmoType, FIELD_INTEGER), DEFINE_FIELD(m_flRadius, FIELD_FLOAT),
    END_DATADESC()

        BEGIN_SIMPLE_DATADESC_(CMultiDamage, CTakeDamageInfo) DEFINE_FIELD(m_hTarget, FIELD_EHANDLE),
    END_DATADESC()

        CMultiDamage g_MultiDamage;

namespace {

// Names of bits 0-29; bits 30 and 31 have none.
constexpr const char *kDamageTypeNames[] = {
    "CRUSH",     "BULLET",       "SLASH",    "BURN",          "VEHICLE",         "FALL",
    "BLAST",     "CLUB",         "SHOCK",    "SONIC",         "ENERGYBEAM",      "PREVENT_PHYSICS_FORCE",
    "NEVERGIB",  "ALWAYSGIB",    "DROWN",    "PARALYZE",      "NERVEGAS",        "POISON",
    "RADIATION", "DROWNRECOVER", "ACID",     "SLOWBURN",      "REMOVENORAGDOLL", "PHYSGUN",
    "PLASMA",    "AIRBOAT",      "DISSOLVE", "BLAST_SURFACE", "DIRECT",          "BUCKSHOT"};
static_assert(std::size(kDamageTypeNames) == 30);

ConVar phys_pushscale("phys_pushscale", "1", FCVAR_REPLICATED);
float PushScale() { return phys_pushscale.GetFloat(); }

Vector Normalised(const Vector &v) {
  Vector out = v;
  out.NormalizeInPlace();
  return out;
}

// The warnings about a hit without push are given this many times per run.
int s_nMissingForceWarnings = 0;
constexpr int kMaxMissingForceWarnings = 9;

} // namespace

CTakeDamageInfo::CTakeDamageInfo() = default;

CTakeDamageInfo::CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, float flDamage,
                                 int bitsDamageType, int iCustomDamage) {
  Fill(pInflictor, pAttacker, nullptr, vec3_origin, vec3_origin, vec3_origin, flDamage, bitsDamageType,
       iCustomDamage);
}

CTakeDamageInfo::CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, const Vector &damageForce,
                                 const Vector &damagePosition, float flDamage, int bitsDamageType,
                                 int iCustomDamage, const Vector *reportedPosition) {
  Fill(pInflictor, pAttacker, nullptr, damageForce, damagePosition,
       reportedPosition ? *reportedPosition : vec3_origin, flDamage, bitsDamageType, iCustomDamage);
}

CTakeDamageInfo::CTakeDamageInfo(CBaseEntity *pInflictor, CBaseEntity *pAttacker, CBaseEntity *pWeapon,
                                 const Vector &damageForce, const Vector &damagePosition, float flDamage,
                                 int bitsDamageType, int iCustomDamage, const Vector *reportedPosition) {
  Fill(pInflictor, pAttacker, pWeapon, damageForce, damagePosition,
       reportedPosition ? *reportedPosition : vec3_origin, flDamage, bitsDamageType, iCustomDamage);
}

void CTakeDamageInfo::Fill(CBaseEntity *pInflictor, CBaseEntity *pAttacker, CBaseEntity *pWeapon,
                           const Vector &damageForce, const Vector &damagePosition,
                           const Vector &reportedPosition, float flDamage, int bitsDamageType,
                           int iCustomDamage) {
  m_hInflictor = pInflictor;
  m_hAttacker = pAttacker ? pAttacker : pInflictor;
  m_hWeapon = pWeapon;
  m_flDamage = flDamage;
  m_flMaxDamage = flDamage;
  m_flBaseDamage = BASEDAMAGE_NOT_SPECIFIED;
  m_bitsDamageType = bitsDamageType;
  m_iDamageCustom = iCustomDamage;
  m_vecDamageForce = damageForce;
  m_vecDamagePosition = damagePosition;
  m_vecReportedPosition = reportedPosition;
  m_iAmmoType = -1;
  m_flRadius = 0;
}

void CTakeDamageInfo::ApplyRulesDamageScale() {
  m_flBaseDamage = m_flDamage;
  m_flDamage = GameRules_AdjustPlayerDamageInflicted(m_flDamage);
}

void CTakeDamageInfo::DebugGetDamageTypeString(unsigned int bitsDamageType, char *outbuf, int outbuflength) {
  if (!outbuf || outbuflength <= 0)
    return;
  outbuf[0] = '\0';
  if (bitsDamageType == 0) {
    Q_strncpy(outbuf, "GENERIC", outbuflength);
    return;
  }
  int used = 0;
  for (int bit = 0; bit < int(std::size(kDamageTypeNames)) && used < outbuflength - 1; ++bit) {
    if (!(bitsDamageType & (1u << bit)))
      continue;
    Q_strncat(outbuf, kDamageTypeNames[bit], outbuflength);
    Q_strncat(outbuf, " ", outbuflength);
    used = int(strlen(outbuf));
  }
}

void CMultiDamage::Init(CBaseEntity *pTarget, CBaseEntity *pInflictor, CBaseEntity *pAttacker,
                        CBaseEntity *pWeapon, const Vector &damageForce, const Vector &damagePosition,
                        const Vector &reportedPosition, float flDamage, int bitsDamageType,
                        int iCustomDamage) {
  m_hTarget = pTarget;
  Fill(pInflictor, pAttacker, pWeapon, damageForce, damagePosition, reportedPosition, flDamage,
       bitsDamageType, iCustomDamage);
}

void ClearMultiDamage() {
  g_MultiDamage.Init(nullptr, nullptr, nullptr, nullptr, vec3_origin, vec3_origin, vec3_origin, 0, 0, 0);
  g_MultiDamage.SetAmmoType(-1);
}

void ApplyMultiDamage() {
  if (!g_MultiDamage.HasTargetHandle())
    return;
  CBaseEntity *pTarget = g_MultiDamage.GetTarget();
  if (!pTarget)
    return;
  // The victim's own events go to him too while the damage lands.
  CBasePlayer *pOldSuppress = TE_GetSuppressHost();
  TE_SetSuppressHost(nullptr);
  pTarget->TakeDamage(g_MultiDamage);
  TE_SetSuppressHost(pOldSuppress);
  ClearMultiDamage();
}

void AddMultiDamage(const CTakeDamageInfo &info, CBaseEntity *pEntity) {
  if (!pEntity)
    return;
  if (pEntity != g_MultiDamage.GetTarget()) {
    ApplyMultiDamage();
    g_MultiDamage.Init(pEntity, info.GetInflictor(), info.GetAttacker(), info.GetWeapon(), vec3_origin,
                       vec3_origin, vec3_origin, 0, info.GetDamageType(), info.GetDamageCustom());
  }
  g_MultiDamage.AddDamageType(info.GetDamageType());
  g_MultiDamage.AddDamage(info.GetDamage());
  g_MultiDamage.AddDamageForce(info.GetDamageForce());
  g_MultiDamage.SetDamagePosition(info.GetDamagePosition());
  g_MultiDamage.SetReportedPosition(info.GetReportedPosition());
  g_MultiDamage.SetMaxDamage(std::max(g_MultiDamage.GetMaxDamage(), info.GetDamage()));
  g_MultiDamage.SetAmmoType(info.GetAmmoType());

  if (GameRules_DamageNoPhysicsForce(info.GetDamageType()) || g_MultiDamage.GetDamageType() == 0)
    return;
  const bool bNoForce = g_MultiDamage.GetDamageForce() == vec3_origin;
  const bool bNoPosition = g_MultiDamage.GetDamagePosition() == vec3_origin;
  if ((bNoForce || bNoPosition) && s_nMissingForceWarnings++ < kMaxMissingForceWarnings) {
    if (bNoForce)
      Warning("AddMultiDamage:  g_MultiDamage.GetDamageForce() == vec3_origin\n");
    if (bNoPosition)
      Warning("AddMultiDamage:  g_MultiDamage.GetDamagePosition() == vec3_origin\n");
  }
}

namespace {
float ForceDamage(const CTakeDamageInfo &info) { return info.GetBaseDamage(); }
} // namespace

void CalculateExplosiveDamageForce(CTakeDamageInfo *info, const Vector &vecDir, const Vector &vecForceOrigin,
                                   float flScale) {
  info->SetDamagePosition(vecForceOrigin);
  float flForceScale = std::min(ForceDamage(*info) * 300.0f, 30000.0f);
  flForceScale *= g_pEngineRandom ? g_pEngineRandom->RandomFloat(0.85f, 1.15f) : 1.0f;
  info->SetDamageForce(Normalised(vecDir) * flForceScale * PushScale() * flScale);
}

void CalculateBulletDamageForce(CTakeDamageInfo *info, int iBulletType, const Vector &vecForceDir,
                                const Vector &vecForceOrigin, float flScale) {
  info->SetDamagePosition(vecForceOrigin);
  info->SetDamageForce(Normalised(vecForceDir) * AmmoDef_DamageForce(iBulletType) * PushScale() * flScale);
}

void CalculateMeleeDamageForce(CTakeDamageInfo *info, const Vector &vecMeleeDir, const Vector &vecForceOrigin,
                               float flScale) {
  info->SetDamagePosition(vecForceOrigin);
  info->SetDamageForce(Normalised(vecMeleeDir) * ForceDamage(*info) * 300.0f * PushScale() * flScale);
}

void GuessDamageForce(CTakeDamageInfo *info, const Vector &vecForceDir, const Vector &vecForceOrigin,
                      float flScale) {
  if (info->GetDamageType() & DMG_BULLET)
    CalculateBulletDamageForce(info, AmmoDef_Index("SMG1"), vecForceDir, vecForceOrigin, flScale);
  else if (info->GetDamageType() & DMG_BLAST)
    CalculateExplosiveDamageForce(info, vecForceDir, vecForceOrigin, flScale);
  else
    CalculateMeleeDamageForce(info, vecForceDir, vecForceOrigin, flScale);
}
