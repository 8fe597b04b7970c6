// Effects that act on a trace's result or a point: water levels, bubbles,
// decals, impacts, blood, smoke and tracers.
#include "util/util_trace.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "recipients/recipientfilter.h"
#include "seams/traces_seam.h"

#include "basis1/convar.h"
#include "edict.h"
#include "eiface.h"
#include "mstdlib/random.h"

#include <algorithm>

int g_sModelIndexBubbles = 0;
int g_sModelIndexSmoke = 0;

namespace {

ConVar violence_hblood("violence_hblood", "1", 0, "Draw human blood");
ConVar violence_hgibs("violence_hgibs", "1", 0, "Show human gib entities");
ConVar violence_ablood("violence_ablood", "1", 0, "Draw alien blood");
ConVar violence_agibs("violence_agibs", "1", 0, "Show alien gib entities");

constexpr int kMaskWater = 0x4030;
constexpr int kSurfSky = 0x4;
constexpr int kTracerFlagWhiz = 0x1;
constexpr int kTracerFlagUseAttachment = 0x2;

bool IsWet(const Vector &point) {
  return enginetrace && (enginetrace->GetPointContents(point, kMaskWater) & kMaskWater) != 0;
}

float EngineRandomFloat(float lo, float hi) {
  return g_pEngineRandom ? g_pEngineRandom->RandomFloat(lo, hi) : lo;
}
int EngineRandomInt(int lo, int hi) { return g_pEngineRandom ? g_pEngineRandom->RandomInt(lo, hi) : lo; }

} // namespace

float UTIL_WaterLevel(const Vector &position, float minz, float maxz) {
  Vector midUp = position;
  midUp.z = minz;
  if (!IsWet(midUp))
    return minz;
  midUp.z = maxz;
  if (IsWet(midUp))
    return maxz;
  float diff = maxz - minz;
  while (diff > 1.0f) {
    midUp.z = minz + diff / 2.0f;
    if (IsWet(midUp))
      minz = midUp.z;
    else
      maxz = midUp.z;
    diff = maxz - minz;
  }
  return midUp.z;
}

void UTIL_EmitBubbles(const Vector &mins, const Vector &maxs, int count) {
  const Vector mid = (mins + maxs) * 0.5f;
  const float flHeight = UTIL_WaterLevel(mid, mid.z, mid.z + 1024.0f) - mins.z;
  CPASFilter filter(mid);
  TE_Bubbles(filter, mid, mins, maxs, flHeight, g_sModelIndexBubbles, count, 8.0f);
}

void UTIL_DecalTrace(trace_t *pTrace, const char *decalName) {
  if (pTrace->fraction == 1.0f)
    return;
  if (CBaseEntity *pEntity = ToBaseEntity(pTrace->entity))
    pEntity->DecalTrace(pTrace, decalName);
}

void UTIL_ImpactTrace(trace_t *pTrace, int iDamageType, const char *pCustomImpactName) {
  CBaseEntity *pEntity = ToBaseEntity(pTrace->entity);
  if (!pEntity || !pEntity->edict() || pEntity->edict()->IsFree())
    return;
  if (pTrace->surface.flags & kSurfSky)
    return;
  if (pTrace->fraction == 1.0f)
    return;
  pEntity->ImpactTrace(pTrace, iDamageType, pCustomImpactName);
}

void UTIL_PlayerDecalAtTrace(trace_t *pTrace, int playernum) {
  if (pTrace->fraction == 1.0f)
    return;
  CBaseEntity *pEntity = ToBaseEntity(pTrace->entity);
  const int entityIndex = pEntity && pEntity->edict() ? pEntity->entindex() : 0;
  CBroadcastRecipientFilter filter;
  TE_PlayerDecal(filter, pTrace->endPos, playernum, entityIndex);
}

bool UTIL_IsLowViolence() {
  if (!violence_hblood.GetBool() || !violence_ablood.GetBool() || !violence_hgibs.GetBool() ||
      !violence_agibs.GetBool())
    return true;
  return engine && engine->IsLowViolence();
}

bool UTIL_IsBloodShown(int color) {
  if (color == DONT_BLEED)
    return false;
  if (color == BLOOD_COLOR_RED)
    return violence_hblood.GetBool();
  return violence_ablood.GetBool();
}

const char *UTIL_BloodDecalName(int color) {
  if (color == BLOOD_COLOR_RED)
    return "Blood";
  if (color == BLOOD_COLOR_GREEN)
    return "GreenBlood";
  return "YellowBlood";
}

void UTIL_BloodDecalTrace(trace_t *pTrace, int bloodColor) {
  if (!UTIL_IsBloodShown(bloodColor) || pTrace->fraction == 1.0f)
    return;
  UTIL_DecalTrace(pTrace, UTIL_BloodDecalName(bloodColor));
}

void UTIL_SprayBloodStream(const Vector &origin, const Vector &direction, int color, int amount) {
  if (!UTIL_IsBloodShown(color))
    return;
  CPVSFilter filter(origin);
  TE_BloodStream(filter, origin, direction, 247, 63, 14, 255, std::min(amount, 255));
}

void UTIL_EmitBloodDrips(const Vector &origin, const Vector &direction, int color, int amount) {
  if (!UTIL_IsBloodShown(color) || amount == 0)
    return;
  if (GameRules_IsMultiplayer())
    amount *= 5;
  if (color == BLOOD_COLOR_MECH) {
    Effects_Sparks(origin, 1, 1, nullptr);
    if (EngineRandomFloat(0, 2) >= 1)
      UTIL_Smoke(origin, float(EngineRandomInt(10, 15)), 10.0f);
    return;
  }
  UTIL_DispatchBloodImpact(origin, direction, color, std::min(amount, 255));
}

void UTIL_DispatchBloodImpact(const Vector &vecOrigin, const Vector &vecDir, int color, int amount) {
  EffectDispatch_t data{};
  data.name = "bloodimpact";
  data.origin = vecOrigin;
  data.normal = vecDir;
  data.color = color;
  data.scale = float(amount);
  data.attachmentIndex = -1;
  DispatchEffect(data);
}

Vector UTIL_RandomBloodVector() {
  Vector direction;
  direction.x = EngineRandomFloat(-1, 1);
  direction.y = EngineRandomFloat(-1, 1);
  direction.z = EngineRandomFloat(0, 1);
  return direction;
}

void UTIL_Smoke(const Vector &origin, float scale, float framerate) {
  Effects_Smoke(origin, g_sModelIndexSmoke, scale, framerate);
}

void UTIL_Tracer(const Vector &vecStart, const Vector &vecEnd, int iEntIndex, int iAttachment,
                 float flVelocity, bool bWhiz, const char *pCustomTracerName, int iParticleID) {
  EffectDispatch_t data{};
  data.name = pCustomTracerName ? pCustomTracerName : "Tracer";
  data.start = vecStart;
  data.origin = vecEnd;
  data.entityIndex = iEntIndex;
  data.scale = flVelocity;
  data.hitBox = iParticleID;
  data.attachmentIndex = -1;
  if (bWhiz)
    data.flags |= kTracerFlagWhiz;
  if (iAttachment != -1) {
    data.flags |= kTracerFlagUseAttachment;
    data.attachmentIndex = iAttachment;
  }
  DispatchEffect(data);
}
