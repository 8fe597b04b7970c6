// Decals placed by the map: "infodecal" puts a decal on the surface or
// brush entity under it, "info_projecteddecal" projects one along its
// angles. Unnamed ones place theirs when the level activates and go;
// named ones wait to be used (or sent "Activate"), send the decal to every
// player and go a moment later.
#include "world/decals.h"

#include "entityfactory/entityfactory.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "recipients/recipientfilter.h"
#include "util/util_trace.h"
#include "seams/world_seam.h"
#include "tempents/itempentsystem.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "eiface.h"
#include "globalvars.h"
#include "ivmodelinfo.h"
#include "mathlib/mathlib.h"

namespace {

constexpr int SF_DECAL_NOTINDEATHMATCH = 0x800;
constexpr unsigned int MASK_DECAL_STATIC = 0x200400B;
constexpr unsigned int MASK_DECAL_TRIGGERED = 0x400B;
constexpr float DECAL_REMOVE_DELAY = 0.1f;

const char *const kNoDecalClasses[] = {"weapon_*",    "item_*",       "prop_ragdoll", "prop_dynamic",
                                       "prop_static", "prop_physics", "npc_bullseye"};

bool ShouldHitForDecal(IHandleEntity *pHandleEntity, int) { return DecalTarget_ShouldHit(pHandleEntity); }

} // namespace

bool DecalTarget_ShouldHit(IHandleEntity *pHandleEntity) {
  if (World_IsStaticProp(pHandleEntity))
    return false;
  CBaseEntity *pEntity = ToBaseEntity(pHandleEntity);
  if (!pEntity)
    return true;
  if (pEntity->IsEffectActive(0x20))
    return false;
  for (const char *pClass : kNoDecalClasses)
    if (pEntity->ClassMatches(pClass))
      return false;
  const model_t *pModel = pEntity->GetModel();
  return pModel && modelinfo && modelinfo->GetModelType(pModel) == 1;
}

// ------------------------------------------------------------ both kinds

BEGIN_DATADESC(CMapDecal)
DEFINE_FIELD(m_nTexture, FIELD_INTEGER), DEFINE_FUNCTION(StaticDecal), DEFINE_FUNCTION(TriggerDecal),
    DEFINE_INPUTFUNC(FIELD_VOID, "Activate", InputActivate),
    END_DATADESC()

        bool CMapDecal::KeyValue(const char *szKeyName, const char *szValue) {
  if (Q_stricmp(szKeyName, "texture") == 0) {
    m_nTexture = World_PrecacheDecalName(szValue, true);
    if (m_nTexture < 0)
      Warning("Can't find decal %s\n", szValue);
    return true;
  }
  return BaseClass::KeyValue(szKeyName, szValue);
}

// A decal goes when its texture is unknown, or when it is kept out of
// deathmatch and the game is one.
void CMapDecal::Spawn() {
  if (m_nTexture < 0 || (HasSpawnFlags(SF_DECAL_NOTINDEATHMATCH) && gpGlobals && gpGlobals->deathmatch))
    UTIL_Remove(this);
}

void CMapDecal::Activate() {
  BaseClass::Activate();
  if (GetEntityName() == NULL_STRING) {
    StaticDecal();
  } else {
    m_pfnThink = nullptr;
    m_pfnUse = static_cast<USEPTR>(&CMapDecal::TriggerDecal);
  }
}

// Kept a moment after the decal went out, so a second use sends another.
void CMapDecal::TriggerDecal(CBaseEntity *, CBaseEntity *, USE_TYPE, float) {
  SendTriggeredDecal();
  ThinkSet(static_cast<BASEPTR>(&CBaseEntity::SUB_Remove));
  SetNextThink(gpGlobals->curtime + DECAL_REMOVE_DELAY);
}

void CMapDecal::InputActivate(inputdata_t &inputdata) { TriggerDecal(inputdata.pActivator, this, USE_ON, 0); }

// ---------------------------------------------------------------- infodecal

LINK_ENTITY_TO_CLASS(infodecal, CDecal);

BEGIN_DATADESC(CDecal)
DEFINE_KEYFIELD(m_bLowPriority, FIELD_BOOLEAN, "LowPriority"),
    DEFINE_KEYFIELD(m_entityName, FIELD_STRING, "ApplyEntity"),
    END_DATADESC()

    // The named entity at the decal's own origin; else what a short trace
    // from the origin meets, when that is not the world.
    CBaseEntity *CDecal::GetDecalEntityAndPosition(Vector &position, bool bStatic) {
  position = GetAbsOrigin();
  if (m_entityName != NULL_STRING)
    return gEntList.FindEntityByName(nullptr, STRING(m_entityName));

  Vector start = position;
  Vector end;
  const QAngle &angles = GetAbsAngles();
  if (angles == QAngle(0, 0, 0)) {
    start -= Vector(5, 5, 5);
    end = position + Vector(5, 5, 5);
  } else {
    Vector forward;
    AnglesToVectors(angles, &forward);
    end = position + forward * 10.0f;
  }
  trace_t trace;
  if (bStatic)
    {
      CTraceFilterSimple filter(this, 0, ShouldHitForDecal);
      UTIL_TraceLine(start, end, MASK_DECAL_STATIC, &filter, &trace);
    }
  else
    UTIL_TraceLine(start, end, MASK_DECAL_TRIGGERED, this, 0, &trace);
  CBaseEntity *pHit =
      trace.fraction < 1.0f && !World_IsStaticProp(trace.entity) ? ToBaseEntity(trace.entity) : nullptr;
  if (!pHit || pHit->entindex() == 0)
    return nullptr;
  position = trace.endPos;
  return pHit;
}

void CDecal::PlaceStaticDecal() {
  Vector position;
  CBaseEntity *pEntity = GetDecalEntityAndPosition(position, true);
  int entityIndex = 0;
  int modelIndex = 0;
  if (pEntity) {
    entityIndex = pEntity->entindex();
    modelIndex = pEntity->GetModelIndex();
    // The engine keeps the decal in the entity's frame, so it moves with it.
    Vector local;
    VectorInverseTransform(position, pEntity->EntityToWorldTransform(), local);
    position = local;
  }
  if (engine)
    engine->StaticDecal(position, m_nTexture, entityIndex, modelIndex, m_bLowPriority);
  UTIL_Remove(this);
}

void CDecal::SendTriggeredDecal() {
  Vector position;
  CBaseEntity *pEntity = GetDecalEntityAndPosition(position, false);
  CBroadcastRecipientFilter filter;
  te->BSPDecal(filter, 0.0f, &position, pEntity ? pEntity->entindex() : 0, m_nTexture);
}

// ------------------------------------------------------ info_projecteddecal

LINK_ENTITY_TO_CLASS(info_projecteddecal, CProjectedDecal);

BEGIN_DATADESC(CProjectedDecal)
DEFINE_KEYFIELD(m_flDistance, FIELD_FLOAT, "Distance"), END_DATADESC()

    // Placed once for everybody, late joiners included: sent reliably.
    void CProjectedDecal::PlaceStaticDecal() {
  CReliableBroadcastRecipientFilter filter;
  te->ProjectedDecal(filter, 0.0f, &GetAbsOrigin(), &GetAbsAngles(), m_flDistance, m_nTexture);
  UTIL_Remove(this);
}

void CProjectedDecal::SendTriggeredDecal() {
  CBroadcastRecipientFilter filter;
  te->ProjectedDecal(filter, 0.0f, &GetAbsOrigin(), &GetAbsAngles(), m_flDistance, m_nTexture);
}
