// The simulation pass and the per-entity dispatch on the move type, with
// the three simple moves (rigid child, noclip, custom). The other moves
// belong to the step, toss and pusher code.
#include "simulation/simulation.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "entitylist/simthinklist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "player/player.h"
#include "seams/baseentity_seam.h"
#include "seams/mdlcache_lock.h"
#include "seams/movement_seam.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"

#include <memory>

bool g_bTestMoveTypeStepSimulation = true;

namespace {

ConVar sv_teststepsimulation("sv_teststepsimulation", "1", 0);

} // namespace

void Physics_SimulateEntity(CBaseEntity *pEntity) {
  if (!pEntity->edict()) {
    // Server-only entities only think.
    pEntity->RunThinkFunctions(0);
    return;
  }
  if (pEntity->m_bPlayerSimulated) {
    // The player's commands move it, while they keep coming.
    CBaseEntity *pPlayer = pEntity->m_hSimulatingPlayer.Get();
    if (pPlayer && Player_TimeBase(pPlayer) > gpGlobals->curtime - 1.0f)
      return;
    pEntity->UnsetPlayerSimulated();
  }
  pEntity->PhysicsSimulate();
}

void Physics_RunThinkFunctions(bool simulating) {
  MDLCACHE_CRITICAL_SECTION();
  g_bTestMoveTypeStepSimulation = sv_teststepsimulation.GetInt() != 0;
  const float startTime = gpGlobals->curtime;
  gEntList.CleanupDeleteList();

  if (!simulating) {
    // Paused: players still run their commands, simulated again at the
    // same tick.
    for (int i = 1; i <= gpGlobals->maxClients; ++i) {
      CBaseEntity *pPlayer = UTIL_PlayerByIndex(i);
      if (!pPlayer)
        continue;
      gpGlobals->curtime = startTime;
      pPlayer->m_nSimulationTick = -1;
      Physics_SimulateEntity(pPlayer);
    }
  } else {
    UTIL_DisableRemoveImmediate();
    // One copy of the due entries: entities that become due during the
    // pass run next frame, and removals wait until it ends.
    const int listMax = g_SimThinkManager.ListCount() > 0 ? g_SimThinkManager.ListCount() : 1;
    std::unique_ptr<CBaseEntity *[]> list(new CBaseEntity *[size_t(listMax)]);
    const int count = g_SimThinkManager.ListCopy(list.get(), listMax);
    for (int i = 0; i < count; ++i) {
      gpGlobals->curtime = startTime;
      Physics_SimulateEntity(list[i]);
    }
    Pushers_RunDeferredUpdates();
    UTIL_EnableRemoveImmediate();
    PhysicsEnvironment_CleanupDeleteList();
  }
  gpGlobals->curtime = startTime;
}

// --- The entity's step

void CBaseEntity::UnsetPlayerSimulated() {
  if (m_hSimulatingPlayer.IsValid()) {
    NetworkStateChanged(&m_hSimulatingPlayer);
    m_hSimulatingPlayer.Term();
  }
  SetNetworked(m_bPlayerSimulated, false);
}

void CBaseEntity::UpdateBaseVelocity() {
  if (!(GetFlags() & FL_ONGROUND))
    return;
  CBaseEntity *pGround = m_hGroundEntity.Get();
  if (!pGround || !(pGround->GetFlags() & FL_CONVEYOR))
    return;
  Vector velocity;
  pGround->GetGroundVelocityToApply(velocity);
  if (GetFlags() & FL_BASEVELOCITY)
    velocity += m_vecBaseVelocity;
  AddFlag(FL_BASEVELOCITY);
  SetBaseVelocity(velocity);
}

void CBaseEntity::PhysicsSimulate() {
  if (!m_bPlayerSimulated && m_nSimulationTick == gpGlobals->tickcount)
    return;
  m_nSimulationTick = gpGlobals->tickcount;

  CBaseEntity *pMoveParent = GetMoveParent();
  if ((GetMoveType() == MOVETYPE_NONE && !pMoveParent) || GetMoveType() == MOVETYPE_MPHYSICS) {
    RunThinkFunctions(0);
    return;
  }
  if (!m_hGroundEntity.Get())
    RemoveFlag(FL_ONGROUND);

  if (pMoveParent) {
    // The parent moves first; it does not move twice in a tick.
    pMoveParent->PhysicsSimulate();
  } else {
    UpdateBaseVelocity();
    if (!(GetFlags() & FL_BASEVELOCITY) && !(m_vecBaseVelocity == vec3_origin)) {
      // Ground velocity given last tick is applied once.
      SetAbsVelocity(GetAbsVelocity() + m_vecBaseVelocity * (1.0f + gpGlobals->frametime * 0.5f));
      SetBaseVelocity(vec3_origin);
    }
    RemoveFlag(FL_BASEVELOCITY);
  }

  switch (GetMoveType()) {
  case MOVETYPE_PUSH:
    Pusher_Simulate(this);
    break;
  case MOVETYPE_NONE:
    PhysicsRigidChild();
    break;
  case MOVETYPE_NOCLIP:
    PhysicsNoclip();
    break;
  case MOVETYPE_STEP:
    StepMove_Simulate(this);
    break;
  case MOVETYPE_FLY:
  case MOVETYPE_FLYGRAVITY:
    TossMove_Simulate(this);
    break;
  case MOVETYPE_CUSTOM:
    PhysicsCustom();
    break;
  default:
    Warning("PhysicsSimulate: %s bad movetype %d", GetClassname(), int(GetMoveType()));
    break;
  }
}

void CBaseEntity::PhysicsRigidChild() {
  const Vector prevAbsOrigin = GetAbsOrigin();
  if (!IsEFlagSet(EFL_NO_THINK_FUNCTION) && !RunThinkFunctions(0))
    return;
  PhysicsTouchTriggers(this, &prevAbsOrigin);
  if (VPhysicsGetObject())
    PhysicsIntegration_MoveObjectToEntity(this, true);
}

void CBaseEntity::PhysicsNoclip() {
  if (!RunThinkFunctions(0))
    return;
  SetLocalAngles(GetLocalAngles() + m_vecAngVelocity * gpGlobals->frametime);
  SetLocalOrigin(GetLocalOrigin() + gpGlobals->frametime * GetLocalVelocity());
}

void CBaseEntity::PhysicsCustom() {
  WaterMove_UpdateWaterLevel(this);
  if (!RunThinkFunctions(0))
    return;

  CBaseEntity *pGround = m_hGroundEntity.Get();
  if (GetLocalVelocity().z > 0 || !pGround || !pGround->CanStandOn(this))
    SetGroundEntity(nullptr);

  Vector newPosition = GetAbsOrigin();
  Vector newVelocity = GetAbsVelocity();
  QAngle newAngles = GetAbsAngles();
  QAngle newAngVelocity = GetLocalAngularVelocity();
  PerformCustomPhysics(&newPosition, &newVelocity, &newAngles, &newAngVelocity);
  SetAbsVelocity(newVelocity);
  SetAbsAngles(newAngles);
  SetLocalAngularVelocity(newAngVelocity);

  const Vector delta = newPosition - GetAbsOrigin();
  if (delta.LengthSqr() > 1e-6f) {
    if (PushMove_PushEntity(this, delta)) {
      // Stuck in solid: it stops.
      SetAbsVelocity(vec3_origin);
      SetLocalAngularVelocity(QAngle(0, 0, 0));
      return;
    }
  }
  if (edict() && !edict()->IsFree())
    WaterMove_CheckTransition(this);
}
