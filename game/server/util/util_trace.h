// Traces of the server library: the filters that decide, entity by entity,
// what a line or box sweep may hit, the trace functions every server area
// calls (they run in the engine's trace service), and the small effects
// that act on a trace's result (decals, impacts, blood, bubbles, smoke,
// tracers). Filters are short-lived locals that own nothing. Main server
// thread only.
#pragma once

#include "ienginetrace.h"

#include "basis1/utlvector.h"
#include "mathlib/vector.h"

class CBaseEntity;
class IHandleEntity;
class QAngle;

using ShouldHitFunc_t = bool (*)(IHandleEntity *pHandleEntity, int contentsMask);

// The rules every server filter starts from: static props and non-server
// entities are hit; other entities need 0x2000000 in the mask unless they
// are solid brush models; translucent models need 0x2, pushers 0x4000.
bool StandardFilterRules(IHandleEntity *pHandleEntity, int fContentsMask);
// False when the touched entity is the pass entity, its owner or owned by it.
bool PassServerEntityFilter(const IHandleEntity *pTouch, const IHandleEntity *pPass);

class CTraceFilterSimple : public CTraceFilter {
public:
  CTraceFilterSimple(const IHandleEntity *passentity, int collisionGroup,
                     ShouldHitFunc_t pExtraShouldHitFunc = nullptr);
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
  virtual void ChangePassEntity(const IHandleEntity *pPassEntity) { m_pPassEnt = pPassEntity; }
  virtual void ChangeCollisionGroup(int iCollisionGroup) { m_collisionGroup = iCollisionGroup; }
  const IHandleEntity *GetPassEntity() const { return m_pPassEnt; }
  int GetCollisionGroup() const { return m_collisionGroup; }

private:
  const IHandleEntity *m_pPassEnt;
  int m_collisionGroup;
  ShouldHitFunc_t m_pExtraShouldHitCheckFunction;
};

class CTraceFilterSkipTwoEntities : public CTraceFilterSimple {
public:
  CTraceFilterSkipTwoEntities(const IHandleEntity *passentity, const IHandleEntity *passentity2,
                              int collisionGroup);
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
  virtual void ChangeSecondPassEntity(const IHandleEntity *pPassEntity2) { m_pPassEnt2 = pPassEntity2; }

private:
  const IHandleEntity *m_pPassEnt2;
};

// Line of sight: entities that do not block sight are passed through.
class CTraceFilterLOS : public CTraceFilterSkipTwoEntities {
public:
  CTraceFilterLOS(IHandleEntity *pHandleEntity, int collisionGroup, IHandleEntity *pHandleEntity2 = nullptr);
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
};

// Imitates the collisions of an entity: nothing of its own move hierarchy,
// nothing physics has paired off with it, nothing its NPC ignores.
class CTraceFilterEntity : public CTraceFilterSimple {
public:
  CTraceFilterEntity(CBaseEntity *pEntity, int nCollisionGroup);
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;

private:
  CBaseEntity *m_pRootParent;
  CBaseEntity *m_pEntity;
  bool m_checkHash;
};

class CTraceFilterEntityIgnoreOther : public CTraceFilterEntity {
public:
  CTraceFilterEntityIgnoreOther(CBaseEntity *pEntity, const IHandleEntity *pIgnore, int nCollisionGroup)
      : CTraceFilterEntity(pEntity, nCollisionGroup), m_pIgnoreOther(pIgnore) {}
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;

private:
  const IHandleEntity *m_pIgnoreOther;
};

class CTraceFilterSimpleList : public CTraceFilterSimple {
public:
  explicit CTraceFilterSimpleList(int collisionGroup) : CTraceFilterSimple(nullptr, collisionGroup) {}
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
  void AddEntityToIgnore(IHandleEntity *pEntity) { m_PassEntities.AddToTail(pEntity); }

private:
  CUtlVector<IHandleEntity *> m_PassEntities;
};

class CTraceFilterOnlyNPCsAndPlayer : public CTraceFilterSimple {
public:
  CTraceFilterOnlyNPCsAndPlayer(const IHandleEntity *passentity, int collisionGroup)
      : CTraceFilterSimple(passentity, collisionGroup) {}
  TraceType_t GetTraceType() const override { return TRACE_ENTITIES_ONLY; }
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
};

class CTraceFilterNoNPCsOrPlayer : public CTraceFilterSimple {
public:
  CTraceFilterNoNPCsOrPlayer(const IHandleEntity *passentity, int collisionGroup)
      : CTraceFilterSimple(passentity, collisionGroup) {}
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;
};

// One pass entity and the standard rules; no collision group.
class CTracePassFilter : public CTraceFilter {
public:
  explicit CTracePassFilter(IHandleEntity *pPassEnt) : m_pPassEnt(pPassEnt) {}
  bool ShouldHitEntity(IHandleEntity *pHandleEntity, int contentsMask) override;

private:
  IHandleEntity *m_pPassEnt;
};

// --- Traces. Each draws its result while "r_visualizetraces" is on.
void UTIL_TraceLine(const Vector &vecAbsStart, const Vector &vecAbsEnd, unsigned int mask,
                    const IHandleEntity *ignore, int collisionGroup, trace_t *ptr);
void UTIL_TraceLine(const Vector &vecAbsStart, const Vector &vecAbsEnd, unsigned int mask,
                    ITraceFilter *pFilter, trace_t *ptr);
void UTIL_TraceHull(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                    const Vector &hullMax, unsigned int mask, const IHandleEntity *ignore, int collisionGroup,
                    trace_t *ptr);
void UTIL_TraceHull(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                    const Vector &hullMax, unsigned int mask, ITraceFilter *pFilter, trace_t *ptr);
// Sweeps of the entity's own collision shape at its collision angles.
void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, trace_t *ptr);
void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, const IHandleEntity *pIgnore, int nCollisionGroup, trace_t *ptr);
void UTIL_TraceEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                      unsigned int mask, ITraceFilter *pFilter, trace_t *ptr);
void UTIL_TraceLineAsEntity(CBaseEntity *pEntity, const Vector &vecAbsStart, const Vector &vecAbsEnd,
                            unsigned int mask, int collisionGroup, trace_t *ptr);
// A box sweep against the one entity, when it collides with the group.
void UTIL_ClipTraceToEntity(const Vector &vecAbsStart, const Vector &vecAbsEnd, const Vector &hullMin,
                            const Vector &hullMax, CBaseEntity *pEntity, int collisionGroup, trace_t *ptr);
// All zero, fraction 1, the shared empty surface.
void UTIL_ClearTrace(trace_t &trace);

// The shared bubble and smoke sprites; the world's precache sets them.
extern int g_sModelIndexBubbles;
extern int g_sModelIndexSmoke;

// --- Water.
// The height of the water surface in the column above the point, searched
// between the two heights to within a unit.
float UTIL_WaterLevel(const Vector &position, float minz, float maxz);
void UTIL_EmitBubbles(const Vector &mins, const Vector &maxs, int count);

// --- Decals, impacts, blood and smoke.
void UTIL_DecalTrace(trace_t *pTrace, const char *decalName);
void UTIL_ImpactTrace(trace_t *pTrace, int iDamageType, const char *pCustomImpactName = nullptr);
void UTIL_PlayerDecalAtTrace(trace_t *pTrace, int playernum);

// Blood colours an entity may have.
enum BloodColor_t {
  DONT_BLEED = -1,
  BLOOD_COLOR_RED = 0,
  BLOOD_COLOR_YELLOW = 1, // and every other value not named here
  BLOOD_COLOR_MECH = 3,   // sparks
  BLOOD_COLOR_GREEN = 4,
};

bool UTIL_IsLowViolence();
bool UTIL_IsBloodShown(int color);
// The blood decal a colour leaves: "Blood", "GreenBlood" or "YellowBlood".
const char *UTIL_BloodDecalName(int color);
void UTIL_BloodDecalTrace(trace_t *pTrace, int bloodColor);
void UTIL_SprayBloodStream(const Vector &origin, const Vector &direction, int color, int amount);
void UTIL_EmitBloodDrips(const Vector &origin, const Vector &direction, int color, int amount);
void UTIL_DispatchBloodImpact(const Vector &vecOrigin, const Vector &vecDir, int color, int amount);
Vector UTIL_RandomBloodVector();
void UTIL_Smoke(const Vector &origin, float scale, float framerate);
void UTIL_Tracer(const Vector &vecStart, const Vector &vecEnd, int iEntIndex = 0, int iAttachment = -1,
                 float flVelocity = 0, bool bWhiz = false, const char *pCustomTracerName = nullptr,
                 int iParticleID = 0);
