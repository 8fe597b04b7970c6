// Stand-ins for the entity code and systems around the base entity that are
// not built yet (see baseentity_seam.h): models, saving and restoring,
// water and step state, transmission, collision rules and physics, damage
// and bullets, responses, scripts, debug overlays,
// players, teams and the world. Each answers as an entity with nothing of
// that part: no model, no server class, no transmission rules, no physics
// object, no damage taken, no script.
#include "seams/baseentity_seam.h"

#include "entity/baseentity.h"
#include "scripting/vscript_server.h"
#include "saverestore/saverestore_ops.h"

#include "basis1/strtools.h"

namespace {

// Save operations that save nothing (custom fields of parts not built).
class CAbsentSaveRestoreOps final : public CDefSaveRestoreOps {};
CAbsentSaveRestoreOps s_AbsentOps;

} // namespace

// --- Neighbours (baseentity_seam.h)

void EntityList_ReportEntityFlagsChanged(CBaseEntity *, unsigned int, unsigned int) {}
void PhysicsIntegration_ReleaseEntity(CBaseEntity *) {}
ISaveRestoreOps *GetPhysObjSaveRestoreOps(int) { return &s_AbsentOps; }
void EntityScripts_ReleaseScope(CBaseEntity *) {}
int GameRules_AutoAimMode() { return 0; }
void Player_AdvanceNoInterpParity(CBaseEntity *) {}
bool IsWorldEntity(const CBaseEntity *pEntity) { return Q_stricmp(pEntity->GetClassname(), "worldspawn") == 0; }
// A map's own brush models are named "*<number>".
bool ModelInfo_IsBrushModel(const CBaseEntity *pEntity) { return STRING(pEntity->m_ModelName)[0] == '*'; }
CBaseEntity *SkyCamera_FindConnected(const CBaseEntity *) { return nullptr; }
void LagCompensation_Register(CBaseEntity *) {}
bool Animating_GetAttachmentMatrix(CBaseEntity *, int, matrix3x4_t &) { return false; }
int Animating_LookupAttachment(CBaseEntity *, const char *) { return 0; }
void Animating_InvalidateBoneCache(CBaseEntity *) {}
void Animating_ResetForceBone(CBaseEntity *) {}
void Animating_SetSpawning(CBaseEntity *, bool) {}
bool Animating_ClientSideAnimation(CBaseEntity *) { return false; }
void PhysicsIntegration_MoveObjectToEntity(CBaseEntity *, bool) {}
void PhysicsIntegration_AddVelocity(CBaseEntity *, const Vector &) {}
void PhysicsIntegration_GetVelocity(CBaseEntity *, Vector *pVelocity, Vector *pAngVelocity) {
  if (pVelocity)
    pVelocity->Init();
  if (pAngVelocity)
    pAngVelocity->Init();
}
void PhysicsIntegration_OnParentSet(CBaseEntity *) {}
bool PhysicsIntegration_BeginTeleport(CBaseEntity *) { return false; }
void PhysicsIntegration_EndTeleport(CBaseEntity *, bool, const Vector *) {}
void StepSimulation_ParentChanged(CBaseEntity *, CBaseEntity *) {}
void StepSimulation_Clear(CBaseEntity *) {}
void NotifyList_ReportTeleport(CBaseEntity *, const Vector &, const QAngle &) {}
void Player_SnapEyeAngles(CBaseEntity *, const QAngle &) {}
void PhysicsTouchTriggers(CBaseEntity *, const Vector *) {}
float Player_TimeBase(CBaseEntity *) { return 0.0f; }
bool Player_LocalPlayerSees(CBaseEntity *) { return false; }
bool PhysicsIntegration_IsHeldByPlayer(CBaseEntity *) { return false; }

// --- Save operations of the response contexts

ISaveRestoreOps *GetResponseContextsSaveRestoreOps() { return &s_AbsentOps; }

// --- Models, saving and restoring

void CBaseEntity::SetModel(const char *) {}
int CBaseEntity::Save(ISave &) { return 0; }
int CBaseEntity::Restore(IRestore &) { return 0; }
void CBaseEntity::OnSave(IEntitySaveUtils *) {}
void CBaseEntity::OnRestore() {}

// --- Velocity smoothing, water and step state

Vector CBaseEntity::GetSmoothedVelocity() { return GetAbsVelocity(); }
void CBaseEntity::UpdateWaterState() {}
void CBaseEntity::CheckStepSimulationChanged() {}


// --- Collision rules and physics

bool CBaseEntity::ShouldCollide(int, int) const { return true; }
void CBaseEntity::CollisionRulesChanged() {}
void CBaseEntity::OnEntityEvent(EntityEvent_t, void *) {}
bool CBaseEntity::CanStandOn(CBaseEntity *) const { return false; }
bool CBaseEntity::CanStandOn(edict_t *) const { return false; }
void CBaseEntity::MPhysicsDestroyObject() {}
void CBaseEntity::MPhysicsUpdate(IPhysicsObject *) {}
int CBaseEntity::MPhysicsTakeDamage(const CTakeDamageInfo &) { return 0; }
void CBaseEntity::MPhysicsCollision(int, gamevcollisionevent_t *) {}
void CBaseEntity::MPhysicsFriction(IPhysicsObject *, float, int, int) {}
void CBaseEntity::UpdatePhysicsShadowToCurrentPosition(float) {}
int CBaseEntity::MPhysicsGetObjectList(IPhysicsObject **pList, int listMax) {
  if (!m_pPhysicsObject || listMax <= 0)
    return 0;
  pList[0] = m_pPhysicsObject;
  return 1;
}
bool CBaseEntity::MPhysicsIsFlesh() { return false; }
CBasePlayer *CBaseEntity::HasPhysicsAttacker(float) { return nullptr; }
unsigned int CBaseEntity::PhysicsSolidMaskForEntity() const { return CONTENTS_SOLID; }
void CBaseEntity::ResolveFlyCollisionCustom(trace_t &, Vector &) {}
void CBaseEntity::PerformCustomPhysics(Vector *, Vector *, QAngle *, QAngle *) {}

// --- Damage, bullets and visibility

bool CBaseEntity::PassesDamageFilter(const CTakeDamageInfo &) { return true; }
void CBaseEntity::TraceAttack(const CTakeDamageInfo &, const Vector &, trace_t *) {}
int CBaseEntity::OnTakeDamage(const CTakeDamageInfo &) { return 0; }
// The game rules' and combat checks around a hit come with the combat code.
int CBaseEntity::TakeDamage(const CTakeDamageInfo &info) { return OnTakeDamage(info); }
int CBaseEntity::TakeHealth(float, int) { return 0; }
void CBaseEntity::Event_Killed(const CTakeDamageInfo &) {}
const char *CBaseEntity::DamageDecal(int, int) { return nullptr; }
void CBaseEntity::DecalTrace(trace_t *, const char *) {}
void CBaseEntity::ImpactTrace(trace_t *, int, const char *) {}
void CBaseEntity::MakeTracer(const Vector &, const trace_t &, int) {}
int CBaseEntity::GetTracerAttachment() { return -1; }
void CBaseEntity::FireBullets(const FireBulletsInfo_t &) {}
void CBaseEntity::DoImpactEffect(trace_t &, int) {}
bool CBaseEntity::FVisible(const Vector &, int, CBaseEntity **) { return false; }
bool CBaseEntity::FVisible(CBaseEntity *, int, CBaseEntity **) { return false; }

// --- Responses

void CBaseEntity::DispatchResponse(const char *) {}
void CBaseEntity::ModifyOrAppendCriteria(AI_CriteriaSet &) {}
void CBaseEntity::InputDispatchResponse(inputdata_t &) {}
void CBaseEntity::InputAddContext(inputdata_t &) {}
void CBaseEntity::InputRemoveContext(inputdata_t &) {}
void CBaseEntity::InputClearContext(inputdata_t &) {}

// --- Scripts

ScriptClassDesc_t *CBaseEntity::GetScriptDesc() { return EntityScriptDesc(); }
void CBaseEntity::ScriptSetOwner(HSCRIPT) {}
void CBaseEntity::RunEntityScripts() {}
void CBaseEntity::ScriptThink() {}
void CBaseEntity::InputRunScriptFile(inputdata_t &) {}
void CBaseEntity::InputRunScript(inputdata_t &) {}
void CBaseEntity::InputCallScriptFunction(inputdata_t &) {}

// --- Debugging

bool CBaseEntity::IsViewable() { return false; }
void CBaseEntity::DrawDebugGeometryOverlays() {}
int CBaseEntity::DrawDebugTextOverlays() { return 0; }

// --- NPCs, players, teams, models

CAI_BaseNPC *CBaseEntity::MyNPCPointer() { return nullptr; }
CTeam *CBaseEntity::GetTeam() const { return nullptr; }
const char *CBaseEntity::TeamID() const { return ""; }
void CBaseEntity::AddPointsToPlayer(int, bool) {}
void CBaseEntity::AddPointsToTeam(int, bool) {}
const model_t *CBaseEntity::GetModel() { return nullptr; }
void CBaseEntity::SetPredictionRandomSeed(const CUserCmd *) { s_nPredictionRandomSeed = -1; }
