// Think scheduling: the base think and named think contexts stored as
// ticks, the entity's no-think and no-game-physics flags that follow from
// them (and its entry on the simulation list), and running the due thinks
// of one entity.
#include "entity/baseentity.h"

#include "entitylist/simthinklist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "strings/gamestringpool.h"
#include "think/thinktimechecker.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

namespace {

ConVar think_limit("think_limit", "10", FCVAR_REPLICATED | FCVAR_BIT19,
                   "Maximum think time in milliseconds, warning is printed if this is exceeded.");

// Context names compare on at most their first 32 characters.
constexpr int kContextNameCompare = 32;

float IntervalPerTick() { return gpGlobals ? gpGlobals->interval_per_tick : 1.0f / 60; }
int TickCount() { return gpGlobals ? gpGlobals->tickcount : 0; }
float CurTime() { return gpGlobals ? gpGlobals->curtime : 0.0f; }

} // namespace

int TimeToThinkTick(float time) {
  if (time == -1.0f)
    return -1;
  return int(time / IntervalPerTick() + 0.5f);
}

float ThinkTickToTime(int tick) { return tick == -1 ? -1.0f : float(tick) * IntervalPerTick(); }

// --- Contexts

int CBaseEntity::FindThinkContext(const char *szContext) const {
  const char *pName = szContext ? szContext : "";
  for (int i = 0; i < m_aThinkFunctions.Count(); ++i) {
    const char *pThis = m_aThinkFunctions[i].m_iszContext.ToCStr();
    if (Q_strncmp(pThis ? pThis : "", pName, kContextNameCompare) == 0)
      return i;
  }
  return -1;
}

int CBaseEntity::RegisterThinkContext(const char *szContext) {
  const int found = FindThinkContext(szContext);
  if (found != -1)
    return found;
  thinkfunc_t context;
  context.m_iszContext = AllocPooledString(szContext);
  return m_aThinkFunctions.AddToTail(context);
}

// --- Scheduling

void CBaseEntity::SetNextThink(float thinkTime, const char *szContext) {
  const int tick = TimeToThinkTick(thinkTime);
  if (!szContext) {
    if (tick != m_nNextThinkTick) {
      NetworkStateChanged_m_nNextThinkTick(&m_nNextThinkTick);
      m_nNextThinkTick = tick;
    }
  } else {
    m_aThinkFunctions[RegisterThinkContext(szContext)].m_nNextThinkTick = tick;
  }
  UpdateThinkFlag(tick != -1);
}

void CBaseEntity::SetNextThink(int nContextIndex, float thinkTime) {
  const int tick = TimeToThinkTick(thinkTime);
  if (nContextIndex < 0) {
    if (tick != m_nNextThinkTick) {
      NetworkStateChanged_m_nNextThinkTick(&m_nNextThinkTick);
      m_nNextThinkTick = tick;
    }
  } else {
    m_aThinkFunctions[nContextIndex].m_nNextThinkTick = tick;
  }
  UpdateThinkFlag(tick != -1);
}

BASEPTR CBaseEntity::ThinkSet(BASEPTR func, float flNextThinkTime, const char *szContext) {
  // The base think only takes the function; its time is set on its own.
  if (!szContext) {
    m_pfnThink = func;
    return func;
  }
  const int index = RegisterThinkContext(szContext);
  m_aThinkFunctions[index].m_pfnThink = func;
  if (flNextThinkTime != 0.0f) {
    const int tick = TimeToThinkTick(flNextThinkTime);
    m_aThinkFunctions[index].m_nNextThinkTick = tick;
    UpdateThinkFlag(tick != -1);
  }
  return func;
}

float CBaseEntity::GetNextThink(const char *szContext) { return ThinkTickToTime(GetNextThinkTick(szContext)); }

int CBaseEntity::GetNextThinkTick(const char *szContext) {
  if (!szContext)
    return m_nNextThinkTick;
  const int index = FindThinkContext(szContext);
  return index == -1 ? -1 : m_aThinkFunctions[index].m_nNextThinkTick;
}

int CBaseEntity::GetNextThinkTick(int nContextIndex) const {
  return nContextIndex < 0 ? m_nNextThinkTick : m_aThinkFunctions[nContextIndex].m_nNextThinkTick;
}

float CBaseEntity::GetLastThink(const char *szContext) {
  if (!szContext)
    return ThinkTickToTime(m_nLastThinkTick);
  const int index = FindThinkContext(szContext);
  return index == -1 ? -1.0f : ThinkTickToTime(m_aThinkFunctions[index].m_nLastThinkTick);
}

void CBaseEntity::SetLastThink(int nContextIndex, float thinkTime) {
  const int tick = TimeToThinkTick(thinkTime);
  if (nContextIndex < 0)
    m_nLastThinkTick = tick;
  else
    m_aThinkFunctions[nContextIndex].m_nLastThinkTick = tick;
}

bool CBaseEntity::HasScheduledThink() const {
  if (m_nNextThinkTick > 0)
    return true;
  for (int i = 0; i < m_aThinkFunctions.Count(); ++i)
    if (m_aThinkFunctions[i].m_nNextThinkTick > 0)
      return true;
  return false;
}

int CBaseEntity::GetEarliestThinkTick() const {
  int earliest = m_nNextThinkTick > 0 ? m_nNextThinkTick : -1;
  for (int i = 0; i < m_aThinkFunctions.Count(); ++i) {
    const int tick = m_aThinkFunctions[i].m_nNextThinkTick;
    if (tick > 0 && (earliest == -1 || tick < earliest))
      earliest = tick;
  }
  return earliest;
}

// --- Flags and the simulation list

void CBaseEntity::UpdateThinkFlag(bool bIsThinking) {
  if (IsEFlagSet(EFL_NO_THINK_FUNCTION) && bIsThinking)
    RemoveEFlags(EFL_NO_THINK_FUNCTION);
  else if (!IsEFlagSet(EFL_NO_THINK_FUNCTION) && !bIsThinking && !HasScheduledThink())
    AddEFlags(EFL_NO_THINK_FUNCTION);
  g_SimThinkManager.EntityChanged(this);
}

void CBaseEntity::UpdateGamePhysicsFlag() {
  bool bSimulates = IsPlayer();
  if (!bSimulates && GetMoveType() != MOVETYPE_NONE && GetMoveType() != MOVETYPE_MPHYSICS)
    bSimulates = GetMoveType() != MOVETYPE_PUSH || GetMoveDoneTime() > 0;
  if (IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION) == !bSimulates)
    return;
  if (bSimulates)
    RemoveEFlags(EFL_NO_GAME_PHYSICS_SIMULATION);
  else
    AddEFlags(EFL_NO_GAME_PHYSICS_SIMULATION);
  g_SimThinkManager.EntityChanged(this);
}

void CBaseEntity::SetMoveDoneTime(float flDelay) {
  m_flMoveDoneTime = flDelay >= 0 ? m_flLocalTime + flDelay : -1.0f;
  UpdateGamePhysicsFlag();
}

float CBaseEntity::GetMoveDoneTime() const {
  return m_flMoveDoneTime >= 0 ? m_flMoveDoneTime - m_flLocalTime : -1.0f;
}

// --- Running

bool CBaseEntity::RunThinkFunctions(int mode) {
  if (IsEFlagSet(EFL_NO_THINK_FUNCTION))
    return true;
  if (mode != 2 && !RunOneThink(-1, &CBaseEntity::Think))
    return false;
  if (mode == 1)
    return true;
  // A think may register contexts: the count is read again each time.
  for (int i = 0; i < m_aThinkFunctions.Count(); ++i) {
    if (!RunOneThink(i, m_aThinkFunctions[i].m_pfnThink))
      return false;
  }
  return true;
}

bool CBaseEntity::RunOneThink(int nContextIndex, BASEPTR thinkFunc) {
  const int tick = GetNextThinkTick(nContextIndex);
  if (tick <= 0 || tick > TickCount())
    return true;

  // A late think is reported at the current time; the clock is not moved.
  float thinkTime = float(tick) * IntervalPerTick();
  if (thinkTime < CurTime())
    thinkTime = CurTime();
  g_ThinkTimeChecker.Record(TickCount(), this, thinkTime, m_nNextThinkTick);

  // Consumed before it runs: a think that does not schedule itself runs once.
  SetNextThink(nContextIndex, -1.0f);
  PhysicsDispatchThink(thinkFunc);
  SetLastThink(nContextIndex, CurTime());
  return !IsEFlagSet(EFL_KILLME);
}

void CBaseEntity::PhysicsDispatchThink(BASEPTR thinkFunc) {
  const float limit = think_limit.GetFloat();
  if (IsDormant())
    Warning("Dormant entity %s (%s) is thinking!!\n", GetClassname(), GetDebugName());

  const double start = limit != 0.0f ? Plat_FloatTime() : 0.0;
  if (thinkFunc)
    (this->*thinkFunc)();
  if (limit != 0.0f) {
    const float elapsed = float((Plat_FloatTime() - start) * 1000.0);
    if (elapsed > limit)
      Msg("%s(%s) thinking for %.02f ms!!!\n", GetClassname(), "CBaseEntity", elapsed);
  }
}
