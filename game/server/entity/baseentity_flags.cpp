// The base entity's flag words: the flags word and the effects word with
// their notices, the entity flags behind walkability and line of sight, the
// move type's flag, and the inputs that only switch a flag.
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"

#include "seams/baseentity_seam.h"
#include "simulation/simulation.h"

// --- Flags word: the change notice when the word changes, then the entity
// list hears of the old and new words (even when they are equal).

void CBaseEntity::AddFlag(int flags) {
  const int old = m_fFlags;
  if ((old | flags) != old) {
    NetworkStateChanged_m_fFlags(&m_fFlags);
    m_fFlags = old | flags;
  }
  EntityList_ReportEntityFlagsChanged(this, unsigned(old), unsigned(m_fFlags));
}

void CBaseEntity::RemoveFlag(int flagsToRemove) {
  const int old = m_fFlags;
  if ((old & ~flagsToRemove) != old) {
    NetworkStateChanged_m_fFlags(&m_fFlags);
    m_fFlags = old & ~flagsToRemove;
  }
  EntityList_ReportEntityFlagsChanged(this, unsigned(old), unsigned(m_fFlags));
}

void CBaseEntity::ToggleFlag(int flagToToggle) {
  const int old = m_fFlags;
  if (flagToToggle) {
    NetworkStateChanged_m_fFlags(&m_fFlags);
    m_fFlags = old ^ flagToToggle;
  }
  EntityList_ReportEntityFlagsChanged(this, unsigned(old), unsigned(m_fFlags));
}

void CBaseEntity::ClearFlags() {
  const int old = m_fFlags;
  if (old) {
    NetworkStateChanged_m_fFlags(&m_fFlags);
    m_fFlags = 0;
  }
  EntityList_ReportEntityFlagsChanged(this, unsigned(old), 0);
}

// --- Effects word

void CBaseEntity::AddEffects(int nEffects) {
  SetNetworked(m_fEffects, m_fEffects | nEffects);
  if (nEffects & EF_NOINTERP)
    EntityList_AddPostClientMessageEntity(this);
  if (nEffects & EF_NODRAW)
    DispatchUpdateTransmitState();
}

void CBaseEntity::RemoveEffects(int nEffects) {
  SetNetworked(m_fEffects, m_fEffects & ~nEffects);
  if (nEffects & EF_NODRAW) {
    m_Network.MarkPVSInformationDirty();
    DispatchUpdateTransmitState();
  }
}

void CBaseEntity::SetEffects(int nEffects) {
  if (nEffects == m_fEffects)
    return;
  SetNetworked(m_fEffects, nEffects);
  if (nEffects & EF_NOINTERP) {
    EntityList_AddPostClientMessageEntity(this);
    if (IsPlayer())
      Player_AdvanceNoInterpParity(this);
  }
  DispatchUpdateTransmitState();
}

// --- Entity flags

void CBaseEntity::SetAIWalkable(bool bWalkable) {
  if (bWalkable)
    RemoveEFlags(EFL_DONTWALKON);
  else
    AddEFlags(EFL_DONTWALKON);
}

void CBaseEntity::SetBlocksLOS(bool bBlocksLOS) {
  if (bBlocksLOS)
    RemoveEFlags(EFL_DONTBLOCKLOS);
  else
    AddEFlags(EFL_DONTBLOCKLOS);
}

// --- Move type

namespace {
// Move types whose entities the spatial partition files apart from the rest.
bool IsStillKind(unsigned char moveType) {
  return moveType == MOVETYPE_NONE || moveType == MOVETYPE_MPHYSICS || moveType == MOVETYPE_PUSH ||
         moveType == MOVETYPE_NOCLIP;
}
} // namespace

void CBaseEntity::SetMoveType(MoveType_t val, MoveCollide_t moveCollide) {
  if (m_MoveType == val) {
    SetMoveCollide(moveCollide);
    return;
  }
  if (m_MoveType == MOVETYPE_NOCLIP)
    RemoveEFlags(EFL_NOCLIP_ACTIVE);
  if (IsStillKind(m_MoveType) != IsStillKind(val))
    m_Collision.MarkPartitionHandleDirty();

  SetNetworked(m_MoveType, static_cast<unsigned char>(val));
  SetNetworked(m_MoveCollide, static_cast<unsigned char>(moveCollide));
  CollisionRulesChanged();

  switch (val) {
  case MOVETYPE_WALK:
    SetSimulatedEveryTick(true);
    SetAnimatedEveryTick(true);
    break;
  case MOVETYPE_STEP:
    SetSimulatedEveryTick(g_bTestMoveTypeStepSimulation);
    SetAnimatedEveryTick(false);
    break;
  case MOVETYPE_FLY:
  case MOVETYPE_FLYGRAVITY:
    UpdateWaterState();
    break;
  default:
    SetSimulatedEveryTick(true);
    SetAnimatedEveryTick(false);
    break;
  }
  CheckStepSimulationChanged();
  UpdateGamePhysicsFlag();
}

void CBaseEntity::SetMoveCollide(MoveCollide_t val) { SetNetworked(m_MoveCollide, static_cast<unsigned char>(val)); }

// --- Inputs that switch one flag

void CBaseEntity::InputDisableShadow(inputdata_t &) { AddEffects(EF_NOSHADOW); }
void CBaseEntity::InputEnableShadow(inputdata_t &) { RemoveEffects(EF_NOSHADOW); }
void CBaseEntity::InputDisableDraw(inputdata_t &) { AddEffects(EF_NODRAW); }
void CBaseEntity::InputEnableDraw(inputdata_t &) { RemoveEffects(EF_NODRAW); }
void CBaseEntity::InputDisableReceivingFlashlight(inputdata_t &) { AddEffects(EF_NOFLASHLIGHT); }
void CBaseEntity::InputEnableReceivingFlashlight(inputdata_t &) { RemoveEffects(EF_NOFLASHLIGHT); }
void CBaseEntity::InputDisableDrawInFastReflection(inputdata_t &) { RemoveEffects(EF_DRAW_IN_FAST_REFLECTION); }
void CBaseEntity::InputEnableDrawInFastReflection(inputdata_t &) { AddEffects(EF_DRAW_IN_FAST_REFLECTION); }
void CBaseEntity::InputEnableDamageForces(inputdata_t &) { RemoveEFlags(EFL_NO_DAMAGE_FORCES); }
void CBaseEntity::InputDisableDamageForces(inputdata_t &) { AddEFlags(EFL_NO_DAMAGE_FORCES); }
