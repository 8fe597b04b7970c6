// CBaseEntity: the base of every server entity (map entities, props, NPCs,
// players, the world). It is what the engine reaches through the server
// entity interfaces, what the entity list stores, what the think loop
// simulates, what the save system walks through its data description and
// what the network layer sends.
//
// Memory: entities are allocated zero-filled from the platform allocator, so
// every field the constructor does not set starts as zero, null, false or
// the empty string. Callers never delete an entity: removal goes through
// the entity list's deferred delete list. Main (server) thread only.
//
// The virtual operations come in a fixed order, the interface chain's
// first. Where an operation's behaviour belongs to another part of the
// entity code, its body lives with that part (or, until it lands, with the
// library's stand-ins).
#pragma once

#include "collision/collisionproperty.h"
#include "color.h"
#include "datadesc/datadesc.h"
#include "entity/entity_flags.h"
#include "entityio/entityoutput.h"
#include "handles/ehandle.h"
#include "iserverentity.h"
#include "mathlib/matrix3x4.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "network/networkproperty.h"
#include "response/responsecontext.h"
#include "scripting/scriptscope.h"
#include "string_t.h"
#include "think/thinkfunc.h"
#include "trace.h"

#include "basis1/utlvector.h"

#include <cstddef>

class AI_CriteriaSet;
class CAI_BaseNPC;
class CBaseAnimating;
class CBaseAnimatingOverlay;
class CBaseCombatCharacter;
class CBaseCombatWeapon;
class CBasePlayer;
class CCheckTransmitInfo;
class CEntityMapData;
class CTakeDamageInfo;
class CTeam;
class CUserCmd;
class IEntitySaveUtils;
class INextBot;
class IPhysicsObject;
class IResponseSystem;
class IRestore;
class ISave;
class IServerVehicle;
class KeyValues;
class ServerClass;
class variant_t;
struct FireBulletsInfo_t;
struct gamevcollisionevent_t;
struct inputdata_t;
struct model_t;
struct touchlink_t;
struct ScriptClassDesc_t;
struct TimedOverlay_t;
struct Ray_t;
enum EntityEvent_t : int;
enum notify_system_event_t : int;
struct notify_system_event_params_t;
using AngularImpulse = Vector;

using ENTITYFUNCPTR = void (CBaseEntity::*)(CBaseEntity *pOther);
using USEPTR = void (CBaseEntity::*)(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value);

// Change bits of InvalidatePhysicsRecursive.
enum : int {
  POSITION_CHANGED = 0x1,
  ANGLES_CHANGED = 0x2,
  VELOCITY_CHANGED = 0x4,
  ANIMATION_CHANGED = 0x8, // passed by the animation code
  BOUNDS_CHANGED = 0x10,   // handled as ANIMATION_CHANGED
  SEQUENCE_CHANGED = 0x20, // the animation sequence changed
};

// Object capability bits (ObjectCaps).
constexpr int FCAP_ACROSS_TRANSITION = 0x02;
constexpr int FCAP_MUST_SPAWN = 0x04;
constexpr int FCAP_DONT_SAVE = 0x80;
// A master: other entities ask it whether they may be activated.
constexpr int FCAP_MASTER = 0x10000000;
// The level editor may move the entity while the map runs in edit mode.
constexpr int FCAP_WCEDIT_POSITION = 0x40000000;

// Debug overlay bits (m_debugOverlays): input and output traffic.
constexpr int OVERLAY_MESSAGE_BIT = 0x10;

class CBaseEntity : public IServerEntity {
public:
  DECLARE_CLASS_NOBASE(CBaseEntity);

  // Entities constructed server-only never get an engine slot.
  explicit CBaseEntity(bool bServerOnly = false);

  static void *operator new(size_t size);
  static void operator delete(void *pMem);

  // --- The interface chain: IHandleEntity, IServerUnknown, IServerEntity
  ~CBaseEntity() override;
  void SetRefEHandle(const CBaseHandle &handle) override;
  const CBaseHandle &GetRefEHandle() const override { return m_RefEHandle; }

  ICollideable *GetCollideable() override { return &m_Collision; }
  IServerNetworkable *GetNetworkable() override { return &m_Network; }
  CBaseEntity *GetBaseEntity() override { return this; }

  int GetModelIndex() const override { return m_nModelIndex; }
  string_t GetModelName() const override { return m_ModelName; }
  void SetModelIndex(int index) override;

  // --- Class, description and script descriptions
  virtual ServerClass *GetServerClass();
  virtual int ServerClassDeclarationCheck() { return 0; }
  DECLARE_DATADESC();
  virtual ScriptClassDesc_t *GetScriptDesc();
  virtual string_t GetAIAddOn() const { return m_AIAddOn; }

  // --- Collision queries
  virtual bool TestCollision(const Ray_t &ray, unsigned int mask, trace_t &trace) { return false; }
  virtual bool TestHitboxes(const Ray_t &ray, unsigned int mask, trace_t &trace) { return false; }
  virtual void ComputeWorldSpaceSurroundingBox(Vector *pWorldMins, Vector *pWorldMaxs) {}

  // --- Collision rules, ownership, transmission
  virtual bool ShouldCollide(int collisionGroup, int contentsMask) const;
  virtual void SetOwnerEntity(CBaseEntity *pOwner);
  virtual void ScriptSetOwner(HSCRIPT hEntity);
  virtual int ShouldTransmit(const CCheckTransmitInfo *pInfo);
  virtual int UpdateTransmitState();
  virtual void SetTransmit(CCheckTransmitInfo *pInfo, bool bAlways);

  // --- Creation
  virtual const char *GetTracerType() { return nullptr; }
  virtual void Spawn() {}
  virtual void Precache() {}
  virtual void SetModel(const char *szModelName);
  // After the engine slot is attached, for every entity that is not server-only.
  virtual void OnEdictAttached() {}
  virtual void PostConstructor(const char *szClassname);
  virtual void PostClientActive() {}
  // After the map keys are parsed.
  virtual void OnParsedMapData();

  // --- Map keys
  virtual bool KeyValue(const char *szKeyName, const Vector &vecValue);
  virtual bool KeyValue(const char *szKeyName, int nValue);
  virtual bool KeyValue(const char *szKeyName, float flValue);
  virtual bool KeyValue(const char *szKeyName, const char *szValue);
  virtual bool GetKeyValue(const char *szKeyName, char *szValue, int iMaxLen);

  // --- Activation, hierarchy, capabilities, inputs
  virtual void Activate();
  virtual void SetParent(CBaseEntity *pNewParent, int iAttachment = -1);
  virtual int ObjectCaps();
  // A master's answer for the activator; entities that are no master allow.
  virtual bool MasterAllowsActivation(CBaseEntity *pActivator) { return true; }
  virtual bool AcceptInput(const char *szInputName, CBaseEntity *pActivator, CBaseEntity *pCaller,
                           const variant_t &value, int outputID);

  // --- Debugging
  virtual const char *GetPlayerName() const { return nullptr; }
  virtual void DrawDebugGeometryOverlays();
  virtual int DrawDebugTextOverlays();

  // --- Saving
  virtual int Save(ISave &save);
  virtual int Restore(IRestore &restore);
  virtual bool ShouldSavePhysics() { return true; }
  virtual void OnSave(IEntitySaveUtils *pSaveUtils);
  virtual void OnRestore();
  // The engine slot the entity needs; -1 for any.
  virtual int RequiredEdictIndex() { return -1; }

  // --- Thinking
  virtual void MoveDone();
  virtual void Think();
  virtual void NetworkStateChanged_m_nNextThinkTick(void *pVar) {}
  virtual void NetworkStateChanged_m_nNextThinkTick() {}

  // --- Animation, responses, relationships
  virtual CBaseAnimating *GetBaseAnimating() { return nullptr; }
  virtual CBaseAnimatingOverlay *GetBaseAnimatingOverlay() { return nullptr; }
  virtual IResponseSystem *GetResponseSystem() { return nullptr; }
  virtual void DispatchResponse(const char *szConcept);
  virtual int Classify() { return 0; }
  virtual void DeathNotice(CBaseEntity *pVictim) {}

  // --- Auto-aim and damage filters
  virtual bool ShouldAttractAutoAim(CBaseEntity *pAimingEnt) { return (m_fFlags & FL_AIMTARGET) != 0; }
  virtual float GetAutoAimRadius();
  virtual Vector GetAutoAimCenter() { return WorldSpaceCenter(); }
  virtual void *GetAutoAimQuery() { return nullptr; } // a query the derived classes give meaning
  virtual bool PassesDamageFilter(const CTakeDamageInfo &info);

  // --- Damage and death
  virtual void TraceAttack(const CTakeDamageInfo &info, const Vector &vecDir, trace_t *pTrace);
  virtual bool CanBeHitByAttacker(CBaseEntity *pAttacker) { return true; }
  virtual int OnTakeDamage(const CTakeDamageInfo &info);
  // Delivers a hit (the take-damage operation damage records go through).
  int TakeDamage(const CTakeDamageInfo &info);
  virtual int TakeHealth(float flHealth, int bitsDamageType);
  virtual bool IsAlive() { return m_lifeState == LIFE_ALIVE; }
  virtual void Event_Killed(const CTakeDamageInfo &info);
  virtual void Event_KilledOther(CBaseEntity *pVictim, const CTakeDamageInfo &info) {}
  virtual int BloodColor() { return -1; } // no blood
  virtual bool IsTriggered(CBaseEntity *pActivator) { return true; }

  // --- Kinds of entity
  virtual bool IsNPC() const { return false; }
  virtual CAI_BaseNPC *MyNPCPointer();
  virtual CBaseCombatCharacter *MyCombatCharacterPointer() { return nullptr; }
  virtual INextBot *MyBotInterfacePointer() { return nullptr; }
  virtual float GetDelay() { return 0.0f; }
  virtual bool IsMoving();

  // --- Decals and impacts, controls, targets
  virtual const char *DamageDecal(int bitsDamageType, int gameMaterial);
  virtual void DecalTrace(trace_t *pTrace, const char *decalName);
  virtual void ImpactTrace(trace_t *pTrace, int iDamageType, const char *pCustomImpactName = nullptr);
  virtual bool OnControls(CBaseEntity *pControls) { return false; }
  virtual bool HasTarget(string_t targetname);

  virtual bool IsPlayer() const { return false; }
  virtual bool IsNetClient() const { return false; }
  virtual bool IsTemplate() { return false; }
  virtual bool IsBaseObject() const { return false; }
  virtual bool IsBaseTrain() const { return false; }
  virtual bool IsOfSpecialKind() const { return false; } // a kind the derived classes give meaning
  virtual CBaseCombatWeapon *MyCombatWeaponPointer() { return nullptr; }
  virtual IServerVehicle *GetServerVehicle() { return nullptr; }

  // --- Viewing, teams, standing
  virtual bool IsViewable();
  virtual void ChangeTeam(int iTeamNum);
  virtual void OnEntityEvent(EntityEvent_t event, void *pEventData);
  virtual bool CanStandOn(CBaseEntity *pSurface) const;
  virtual bool CanStandOn(edict_t *ent) const;
  virtual CBaseEntity *GetEnemy() { return nullptr; }
  virtual CBaseEntity *GetRelatedEntity() { return nullptr; } // a query the derived classes give meaning

  // --- Use, touch and block
  virtual void Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value);
  virtual void StartTouch(CBaseEntity *pOther);
  virtual void EndTouch(CBaseEntity *pOther);
  virtual void Touch(CBaseEntity *pOther);
  virtual void StartBlocked(CBaseEntity *pOther) {}
  virtual void Blocked(CBaseEntity *pOther);
  virtual void EndBlocked() {}

  // --- Simulation and removal
  virtual void PhysicsSimulate();
  virtual void OnSimulationHook(void *pData) {} // a hook the derived classes give meaning
  virtual void UpdateOnRemove();
  virtual void StopLoopingSounds() {}
  virtual bool SUB_AllowedToFade();
  // Moves the entity and its hierarchy; each argument may be null. The flag
  // keeps a physics object's motion off while it moves.
  virtual void Teleport(const Vector *newPosition, const QAngle *newAngles, const Vector *newVelocity,
                        bool bUseSlowHighAccuracyContacts = true);
  virtual void NotifySystemEvent(CBaseEntity *pNotify, notify_system_event_t eventType,
                                 const notify_system_event_params_t &params) {}

  // --- Bullets
  virtual void MakeTracer(const Vector &vecTracerSrc, const trace_t &tr, int iTracerType);
  virtual int GetTracerAttachment();
  virtual void FireBullets(const FireBulletsInfo_t &info);
  virtual void DoImpactEffect(trace_t &tr, int nDamageType);

  // --- Respawn, masters, health, criteria, damage values
  virtual CBaseEntity *Respawn() { return nullptr; }
  virtual bool IsLockedByMaster() { return false; }
  virtual int GetMaxHealth() const { return m_iMaxHealth; }
  virtual void SetHealth(int amt);
  virtual void ModifyOrAppendCriteria(AI_CriteriaSet &set);
  virtual void OnCriteriaHook(void *pData) {} // a hook the derived classes give meaning
  virtual int GetDamageType() const { return 0; }
  virtual float GetDamage() { return 0.0f; }
  virtual void SetDamage(float flDamage) {}

  // --- Eyes, view and velocity
  virtual Vector EyePosition() { return GetAbsOrigin() + m_vecViewOffset; }
  virtual const QAngle &EyeAngles() { return GetAbsAngles(); }
  virtual const QAngle &LocalEyeAngles() { return m_angRotation; }
  virtual Vector EarPosition() { return EyePosition(); }
  virtual Vector BodyTarget(const Vector &posSrc, bool bNoisy = true) { return WorldSpaceCenter(); }
  virtual Vector HeadTarget(const Vector &posSrc) { return EyePosition(); }
  virtual void GetVectors(Vector *forward, Vector *right, Vector *up) const;
  virtual const Vector &GetViewOffset() const { return m_vecViewOffset; }
  virtual void SetViewOffset(const Vector &v);
  virtual Vector GetSmoothedVelocity();
  virtual void GetVelocity(Vector *vVelocity, AngularImpulse *vAngVelocity = nullptr);
  virtual float GetFriction() const { return m_flFriction; }

  // --- Visibility and damage scales
  virtual bool FVisible(const Vector &vecTarget, int traceMask, CBaseEntity **ppBlocker = nullptr);
  virtual bool FVisible(CBaseEntity *pEntity, int traceMask, CBaseEntity **ppBlocker = nullptr);
  virtual bool CanBeSeenBy(CBaseEntity *pEntity) { return true; }
  virtual float GetAttackDamageScale(CBaseEntity *pVictim) { return 1.0f; }
  virtual float GetReceivedDamageScale(CBaseEntity *pAttacker) { return 1.0f; }

  // --- Ground, water and centre
  virtual void OnGroundHook(void *pData, int nValue) {} // a hook the derived classes give meaning
  virtual void GetGroundVelocityToApply(Vector &vecGroundVel) { vecGroundVel.Init(); }
  virtual bool PhysicsSplash(const Vector &centerPoint, const Vector &normal, float rawSpeed, float scaledSpeed) {
    return false;
  }
  virtual void Splash() {}
  virtual Vector WorldSpaceCenter() const;
  virtual Vector GetSoundEmissionOrigin() const { return WorldSpaceCenter(); }
  virtual bool CreateMPhysics() { return false; }
  virtual bool ShouldBlockNav(CBaseEntity *pOther) const { return false; } // a query the derived classes give meaning

  // --- Physics objects
  virtual void MPhysicsDestroyObject();
  virtual void MPhysicsUpdate(IPhysicsObject *pPhysics);
  virtual int MPhysicsTakeDamage(const CTakeDamageInfo &info);
  virtual void OnPhysicsHook(void *pData, int nValue) {}    // a hook the derived classes give meaning
  virtual void OnPhysicsObjectHook(IPhysicsObject *pObject) {} // a hook the derived classes give meaning
  virtual void MPhysicsCollision(int index, gamevcollisionevent_t *pEvent);
  virtual void MPhysicsFriction(IPhysicsObject *pObject, float energy, int surfaceProps, int surfacePropsHit);
  virtual void UpdatePhysicsShadowToCurrentPosition(float deltaTime);
  virtual int MPhysicsGetObjectList(IPhysicsObject **pList, int listMax);
  virtual bool MPhysicsIsFlesh();
  virtual bool CanBePushedBy(CBaseEntity *pOther) { return true; } // a query the derived classes give meaning
  virtual CBasePlayer *HasPhysicsAttacker(float dt);
  virtual unsigned int PhysicsSolidMaskForEntity() const;
  virtual void ResolveFlyCollisionCustom(trace_t &trace, Vector &vecVelocity);
  virtual void PerformCustomPhysics(Vector *pNewPosition, Vector *pNewVelocity, QAngle *pNewAngles,
                                    QAngle *pNewAngVelocity);

  // --- Step movement
  virtual Vector GetStepOrigin() const { return m_vecOrigin; }
  virtual QAngle GetStepAngles() const { return m_angRotation; }
  virtual bool ShouldDrawWaterImpacts() { return true; }

  // --- Change notices of fields that derived classes send; the pointer
  // form comes before a changed value is stored.
  virtual void NetworkStateChanged_m_fFlags(void *pVar) {}
  virtual void NetworkStateChanged_m_fFlags() {}
  virtual void NetworkStateChanged_m_nWaterLevel(void *pVar) {}
  virtual void NetworkStateChanged_m_nWaterLevel() {}
  virtual void NetworkStateChanged_m_hGroundEntity(void *pVar) {}
  virtual void NetworkStateChanged_m_hGroundEntity() {}
  virtual void NetworkStateChanged_m_vecBaseVelocity(void *pVar) {}
  virtual void NetworkStateChanged_m_vecBaseVelocity() {}
  virtual void NetworkStateChanged_m_flFriction(void *pVar) {}
  virtual void NetworkStateChanged_m_flFriction() {}
  virtual void NetworkStateChanged_m_vecVelocity(void *pVar) {}
  virtual void NetworkStateChanged_m_vecVelocity() {}
  virtual void NetworkStateChanged_m_iMaxHealth(void *pVar) {}
  virtual void NetworkStateChanged_m_iMaxHealth() {}
  virtual void NetworkStateChanged_m_iHealth(void *pVar) {}
  virtual void NetworkStateChanged_m_iHealth() {}
  virtual void NetworkStateChanged_m_bClientSideRagdoll(void *pVar) {}
  virtual void NetworkStateChanged_m_bClientSideRagdoll() {}
  virtual void NetworkStateChanged_m_lifeState(void *pVar) {}
  virtual void NetworkStateChanged_m_lifeState() {}
  virtual void NetworkStateChanged_m_takedamage(void *pVar) {}
  virtual void NetworkStateChanged_m_takedamage() {}
  virtual void NetworkStateChanged_m_vecViewOffset(void *pVar) {}
  virtual void NetworkStateChanged_m_vecViewOffset() {}

  // --- Scripts
  virtual void RunEntityScripts();

  // === Non-virtual operations

  // Flag words (entity_flags.h).
  int GetFlags() const { return m_fFlags; }
  void AddFlag(int flags);
  void RemoveFlag(int flagsToRemove);
  void ToggleFlag(int flagToToggle);
  void ClearFlags();
  int GetEFlags() const { return m_iEFlags; }
  void SetEFlags(int iEFlags) { m_iEFlags = iEFlags; }
  void AddEFlags(int nEFlagMask) { m_iEFlags |= nEFlagMask; }
  void RemoveEFlags(int nEFlagMask) { m_iEFlags &= ~nEFlagMask; }
  bool IsEFlagSet(int nEFlagMask) const { return (m_iEFlags & nEFlagMask) != 0; }
  int GetEffects() const { return m_fEffects; }
  void AddEffects(int nEffects);
  void RemoveEffects(int nEffects);
  void ClearEffects() { SetEffects(0); }
  void SetEffects(int nEffects);
  bool IsEffectActive(int nEffects) const { return (m_fEffects & nEffects) != 0; }
  bool IsDormant() const { return IsEFlagSet(EFL_DORMANT); }
  bool DoesHavePlayerChild() const { return IsEFlagSet(EFL_HAS_PLAYER_CHILD); }
  void SetAIWalkable(bool bBlocksLOS);
  bool IsAIWalkable() const { return !IsEFlagSet(EFL_DONTWALKON); }
  void SetBlocksLOS(bool bBlocksLOS);
  bool BlocksLOS() const { return !IsEFlagSet(EFL_DONTBLOCKLOS); }

  // Move type and collide kind.
  MoveType_t GetMoveType() const { return MoveType_t(m_MoveType); }
  MoveCollide_t GetMoveCollide() const { return MoveCollide_t(m_MoveCollide); }
  void SetMoveType(MoveType_t val, MoveCollide_t moveCollide = MOVECOLLIDE_DEFAULT);
  void SetMoveCollide(MoveCollide_t val);
  void SetSimulatedEveryTick(bool bSim) { SetNetworked(m_bSimulatedEveryTick, bSim); }
  void SetAnimatedEveryTick(bool bAnim) { SetNetworked(m_bAnimatedEveryTick, bAnim); }
  // What a change of move type brings about in the water, step and think code.
  void UpdateWaterState();
  void CheckStepSimulationChanged();
  void UpdateGamePhysicsFlag();

  // --- Think scheduling (think/). Times are seconds, stored as ticks; -1
  // means never. A null context addresses the base think, index -1 too.
  void SetNextThink(float thinkTime, const char *szContext = nullptr);
  void SetNextThink(int nContextIndex, float thinkTime);
  BASEPTR ThinkSet(BASEPTR func, float flNextThinkTime = 0, const char *szContext = nullptr);
  float GetNextThink(const char *szContext = nullptr);
  int GetNextThinkTick(const char *szContext = nullptr);
  int GetNextThinkTick(int nContextIndex) const;
  float GetLastThink(const char *szContext = nullptr);
  void SetLastThink(int nContextIndex, float thinkTime);
  int RegisterThinkContext(const char *szContext);
  int FindThinkContext(const char *szContext) const;
  bool HasScheduledThink() const;
  // The smallest pending tick of the base think and the contexts; -1 for none.
  int GetEarliestThinkTick() const;
  void UpdateThinkFlag(bool bIsThinking);
  void SetMoveDoneTime(float flDelay);
  float GetMoveDoneTime() const;
  // Runs the due thinks (mode 0 all, 1 the base think, 2 the contexts);
  // false when a think marked the entity for removal.
  bool RunThinkFunctions(int mode = 0);
  bool RunOneThink(int nContextIndex, BASEPTR thinkFunc);
  void PhysicsDispatchThink(BASEPTR thinkFunc);

  // --- Data objects (dataobjects/): optional records by type.
  bool HasDataObjectType(int type) const;
  void *GetDataObject(int type);
  void *CreateDataObject(int type);
  void DestroyDataObject(int type);
  void DestroyAllDataObjects();

  // --- Lifecycle (lifecycle/)
  // A new entity of the class, spawned or not; null for an unknown class.
  static CBaseEntity *Create(const char *szName, const Vector &vecOrigin, const QAngle &vecAngles,
                             CBaseEntity *pOwner = nullptr);
  static CBaseEntity *CreateNoSpawn(const char *szName, const Vector &vecOrigin, const QAngle &vecAngles,
                                    CBaseEntity *pOwner = nullptr);
  // Applies every key/value pair of a map block, in text order.
  void ParseMapData(CEntityMapData *mapData);
  void SetName(string_t newName);
  void MakeDormant();
  void HideAndScheduleRemove();
  // Name and class patterns: ASCII case ignored, a "*" where the texts
  // first differ matches the rest; "!player" matches players.
  bool NameMatches(const char *pszNameOrWildcard);
  bool ClassMatches(const char *pszClassOrWildcard);

  // --- The simulation step (simulation/)
  void UnsetPlayerSimulated();
  // Takes the conveyor velocity of the ground entity.
  void UpdateBaseVelocity();
  void PhysicsRigidChild();
  void PhysicsNoclip();
  void PhysicsCustom();
  CBaseEntity *GetGroundEntity() const { return m_hGroundEntity.Get(); }

  // --- Touch and ground links (touch/)
  void SetGroundEntity(CBaseEntity *ground);
  // other stands on this entity.
  void AddEntityToGroundList(CBaseEntity *other);
  // Two-way touch from a move, unless either is being killed.
  void PhysicsImpact(CBaseEntity *other, trace_t &trace);
  void PhysicsMarkEntitiesAsTouching(CBaseEntity *other, trace_t &trace);
  // Two-way touch that never expires (physics contacts).
  void PhysicsMarkEntitiesAsTouchingEventDriven(CBaseEntity *other, trace_t &trace);
  touchlink_t *PhysicsMarkEntityAsTouched(CBaseEntity *other);
  void PhysicsTouch(CBaseEntity *pentOther);
  void PhysicsStartTouch(CBaseEntity *pentOther);
  // Ends the touches not refreshed since the touch stamp last advanced.
  void PhysicsCheckForEntityUntouch();
  // true advances the touch stamp and lists the entity for the check.
  void SetCheckUntouch(bool check);

  // Use.
  bool ShouldToggle(USE_TYPE useType, int currentState);
  void SUB_CallUseToggle() { Use(this, this, USE_TOGGLE, 0); }
  void SUB_DoNothing() {}

  // Teams, health, ownership, names.
  CTeam *GetTeam() const;
  const char *TeamID() const;
  int GetTeamNumber() const { return m_iTeamNum; }
  void SetMaxHealth(int amt);
  int GetHealth() const { return m_iHealth; }
  CBaseEntity *GetOwnerEntity() const { return m_hOwnerEntity.Get(); }
  void SetEffectEntity(CBaseEntity *pEffectEnt);
  CBaseEntity *GetEffectEntity() const { return m_hEffectEntity.Get(); }
  float GetFadeScale() const { return m_flFadeScale; }
  void SetFadeScale(float flFadeScale);
  CBaseEntity *GetNextTarget();
  // The target name up to its first "&" (at most 128 characters), else the whole name.
  const char *GetPreTemplateName();
  string_t GetEntityName() const { return m_iName; }
  const char *GetClassname() const { return STRING(m_iClassname); }
  const char *GetDebugName();
  // The entity of an engine slot; a free slot yields the world entity.
  static CBaseEntity *Instance(const edict_t *pEdict);
  static CBaseEntity *Instance(int iEnt);
  const model_t *GetModel();
  // Keeps the command's random seed for the shared random streams; -1
  // without a command.
  static void SetPredictionRandomSeed(const CUserCmd *pCmd);
  static int GetPredictionRandomSeed() { return s_nPredictionRandomSeed; }
  // The player whose user command is being run; none while prediction is
  // suspended (the count of open suspensions above 0).
  static void SetPredictionPlayer(CBasePlayer *pPlayer) { s_pPredictionPlayer = pPlayer; }
  static CBasePlayer *GetPredictionPlayer() {
    return s_nPredictionSuspend > 0 ? nullptr : s_pPredictionPlayer;
  }
  // Precaching is open while a level loads; a later precache is reported.
  static bool IsPrecacheAllowed() { return s_bPrecacheAllowed; }
  static void SetAllowPrecache(bool bAllow) { s_bPrecacheAllowed = bAllow; }
  // The engine's index of the model, precached (and preloaded) now.
  static int PrecacheModel(const char *name);
  static void SuspendPrediction() { ++s_nPredictionSuspend; }
  static void ResumePrediction() { --s_nPredictionSuspend; }
  bool DetectInSkybox();
  void AddPointsToPlayer(int score, bool bAllowNegativeScore);
  void AddPointsToTeam(int score, bool bAllowNegativeScore);

  // --- Hierarchy and transforms (hierarchy/). The local values are
  // authoritative; the absolute ones are derived on demand and cached,
  // EFL_DIRTY_ABSTRANSFORM and EFL_DIRTY_ABSVELOCITY marking them stale.
  const Vector &GetAbsOrigin() const;
  const QAngle &GetAbsAngles() const;
  const matrix3x4_t &EntityToWorldTransform() const;
  const Vector &GetAbsVelocity() const;
  const Vector &GetLocalOrigin() const { return m_vecOrigin; }
  const QAngle &GetLocalAngles() const { return m_angRotation; }
  const Vector &GetLocalVelocity() const { return m_vecVelocity; }
  const QAngle &GetLocalAngularVelocity() const { return m_vecAngVelocity; }
  const Vector &GetBaseVelocity() const { return m_vecBaseVelocity; }
  void SetLocalOrigin(const Vector &origin);
  void SetLocalAngles(const QAngle &angles);
  void SetLocalVelocity(const Vector &velocity);
  void SetLocalAngularVelocity(const QAngle &angVelocity);
  void SetBaseVelocity(const Vector &velocity);
  void SetAbsOrigin(const Vector &origin);
  void SetAbsAngles(const QAngle &angles);
  void SetAbsVelocity(const Vector &velocity);
  void AddAbsVelocity(const Vector &velocity);
  void CalcAbsolutePosition();
  void CalcAbsoluteVelocity();
  // Marks the stale derived values of this entity and its children
  // (POSITION_CHANGED and the other change bits).
  void InvalidatePhysicsRecursive(int nChangeFlags);
  // The frame the local values are relative to: the parent's attachment,
  // else the parent's frame, identity without a parent. Fills and returns
  // the given matrix.
  matrix3x4_t &GetParentToWorldTransform(matrix3x4_t &tempMatrix);
  void ParentSpaceToWorldSpace(const Vector &in, Vector &out);
  CBaseEntity *GetMoveParent() const { return m_hMoveParent.Get(); }
  CBaseEntity *FirstMoveChild() const { return m_hMoveChild.Get(); }
  CBaseEntity *NextMovePeer() const { return m_hMovePeer.Get(); }
  CBaseEntity *GetRootMoveParent();
  void SetParentAttachment(const char *szInputName, const char *szAttachment, bool bMaintainOffset);
  void FollowEntity(CBaseEntity *pBaseEntity, bool bBoneMerge = true);
  void StopFollowingEntity();
  CBaseEntity *GetFollowedEntity();
  // The network cell of the local origin on each axis.
  void UpdateCell();
  // Re-evaluates the transmit state unless its owner holds it; the edict's flags.
  int DispatchUpdateTransmitState();
  // The edict's transmit flags become nFlag (one of always, never, the
  // visibility check, or none for a full check); the new edict flags, 0
  // without an edict.
  int SetTransmitState(int nFlag);
  // The cell size exponent; the cell is recomputed.
  void SetCellBits(int bits);
  // The networked shadow cast distance now, or after a delay.
  void NetworkSetShadowCastDistance(float flDistance);
  void SetShadowCastDistance(float flDistance, float flDelay = 0.0f);
  // After a change of solidity, owner or group: collision rules are recomputed.
  void CollisionRulesChanged();

  // Collision and network parts.
  CCollisionProperty *CollisionProp() { return &m_Collision; }
  const CCollisionProperty *CollisionProp() const { return &m_Collision; }
  CServerNetworkProperty *NetworkProp() { return &m_Network; }
  const CServerNetworkProperty *NetworkProp() const { return &m_Network; }
  edict_t *edict() const { return m_Network.edict(); }
  int entindex() const { return m_Network.entindex(); }
  int GetCollisionGroup() const { return m_CollisionGroup; }
  IPhysicsObject *VPhysicsGetObject() const { return m_pPhysicsObject; }
  int GetSpawnFlags() const { return m_spawnflags; }
  bool HasSpawnFlags(int nFlags) const { return (m_spawnflags & nFlags) != 0; }

  // The change notice of a sent field (the member's offset).
  void NetworkStateChanged(void *pVar);
  // Stores a sent field, raising its change notice first when it differs.
  template <typename T> void SetNetworked(T &field, const T &value) {
    if (!(field == value)) {
      NetworkStateChanged(&field);
      field = value;
    }
  }

  // Names of outputs, found through the description.
  CBaseEntityOutput *FindNamedOutput(const char *pszOutput);
  // Fires the named output; nothing for a null or unknown name.
  void FireNamedOutput(const char *pszOutput, variant_t variant, CBaseEntity *pActivator, CBaseEntity *pCaller,
                       float flDelay = 0.0f);
  // The value of the first keyed field or output of the chain named
  // szKeyName (outputs read as void); false for none.
  bool GetKeyFieldValue(const char *szKeyName, variant_t *pValue);

  // Think functions that function fields may hold, and the rest of the
  // entity's function table (saved by name).
  void SUB_Remove();
  void SUB_StartFadeOut(float delay = 10.0f, bool bNotSolid = true);
  void SUB_StartFadeOutInstant();
  void SUB_FadeOut();
  void SUB_Vanish();
  void ShadowCastDistThink();
  void ScriptThink();

  // Inputs.
  void InputSetTeam(inputdata_t &inputdata);
  void InputKill(inputdata_t &inputdata);
  void InputKillHierarchy(inputdata_t &inputdata);
  void InputUse(inputdata_t &inputdata);
  void InputAlpha(inputdata_t &inputdata);
  void InputAlternativeSorting(inputdata_t &inputdata);
  void InputColor(inputdata_t &inputdata);
  void InputSetParent(inputdata_t &inputdata);
  void InputSetParentAttachment(inputdata_t &inputdata);
  void InputSetParentAttachmentMaintainOffset(inputdata_t &inputdata);
  void InputClearParent(inputdata_t &inputdata);
  void InputSetLocalOrigin(inputdata_t &inputdata);
  void InputSetLocalAngles(inputdata_t &inputdata);
  void InputSetDamageFilter(inputdata_t &inputdata);
  void InputEnableDamageForces(inputdata_t &inputdata);
  void InputDisableDamageForces(inputdata_t &inputdata);
  void InputDispatchResponse(inputdata_t &inputdata);
  void InputAddContext(inputdata_t &inputdata);
  void InputRemoveContext(inputdata_t &inputdata);
  void InputClearContext(inputdata_t &inputdata);
  void InputDisableShadow(inputdata_t &inputdata);
  void InputEnableShadow(inputdata_t &inputdata);
  void InputDisableDraw(inputdata_t &inputdata);
  void InputEnableDraw(inputdata_t &inputdata);
  void InputDisableReceivingFlashlight(inputdata_t &inputdata);
  void InputEnableReceivingFlashlight(inputdata_t &inputdata);
  void InputDisableDrawInFastReflection(inputdata_t &inputdata);
  void InputEnableDrawInFastReflection(inputdata_t &inputdata);
  void InputAddOutput(inputdata_t &inputdata);
  void InputFireUser1(inputdata_t &inputdata);
  void InputFireUser2(inputdata_t &inputdata);
  void InputFireUser3(inputdata_t &inputdata);
  void InputFireUser4(inputdata_t &inputdata);
  void InputRunScriptFile(inputdata_t &inputdata);
  void InputRunScript(inputdata_t &inputdata);
  void InputCallScriptFunction(inputdata_t &inputdata);

  // === The record, in declaration order
  BASEPTR m_pfnMoveDone;
  BASEPTR m_pfnThink;
  CServerNetworkProperty m_Network;
  string_t m_iClassname;
  float m_flPrevAnimTime;
  float m_flAnimTime;
  float m_flSimulationTime; // sent
  int m_nLastThinkTick;
  int touchStamp;
  CUtlVector<thinkfunc_t> m_aThinkFunctions;
  CUtlVector<ResponseContext_t> m_ResponseContexts;
  string_t m_iszResponseContext;
  int m_nNextThinkTick;
  int m_fEffects; // sent (15 bits)
  string_t m_ModelName;
  string_t m_target;
  unsigned char m_nRenderFX;   // sent
  unsigned char m_nRenderMode; // sent
  short m_nModelIndex;         // sent
  color32 m_clrRender;         // sent
  int m_nSimulationTick;
  int m_fDataObjectTypes;
  int m_iEFlags;
  int m_fFlags;
  string_t m_iName; // sent
  EHANDLE m_pParent;
  unsigned char m_nTransmitStateOwnedCounter;
  unsigned char m_iParentAttachment; // sent
  unsigned char m_MoveType;          // sent as "movetype"
  unsigned char m_MoveCollide;       // sent as "movecollide"
  EHANDLE m_hMoveParent;             // sent as "moveparent"
  EHANDLE m_hMoveChild;
  EHANDLE m_hMovePeer;
  CCollisionProperty m_Collision; // sent
  EHANDLE m_hOwnerEntity;         // sent
  int m_CollisionGroup;           // sent (5 bits)
  IPhysicsObject *m_pPhysicsObject;
  unsigned char m_nWaterTouch;
  unsigned char m_nSlimeTouch;
  unsigned char m_nWaterType;
  unsigned char m_nWaterLevel;
  float m_flNavIgnoreUntilTime;
  EHANDLE m_hGroundEntity;
  float m_flGroundChangeTime;
  Vector m_vecBaseVelocity;
  Vector m_vecAbsVelocity;
  QAngle m_vecAngVelocity;
  matrix3x4_t m_rgflCoordinateFrame;
  float m_flFriction;
  float m_flElasticity; // sent
  float m_flLocalTime;
  float m_flMPhysicsUpdateLocalTime;
  float m_flMoveDoneTime;
  Vector m_vecAbsOrigin;
  QAngle m_angAbsRotation;
  Vector m_vecVelocity;
  EHANDLE m_pBlocker;
  unsigned char m_iTextureFrameIndex; // sent
  bool m_bSimulatedEveryTick;         // sent
  bool m_bAnimatedEveryTick;          // sent
  bool m_bAlternateSorting;           // sent
  unsigned char m_nMinCPULevel;       // sent (3 bits each)
  unsigned char m_nMaxCPULevel;
  unsigned char m_nMinGPULevel;
  unsigned char m_nMaxGPULevel;
  string_t m_iGlobalname;
  string_t m_iParent;
  int m_iForgelID;
  float m_flSpeed;
  int m_iMaxHealth;
  int m_iHealth;
  string_t m_iszDamageFilterName;
  EHANDLE m_hDamageFilter;
  ENTITYFUNCPTR m_pfnTouch;
  USEPTR m_pfnUse;
  ENTITYFUNCPTR m_pfnBlocked;
  bool m_bClientSideRagdoll;
  char m_lifeState;
  char m_takedamage;
  bool m_bPlayerSimulated;
  EHANDLE m_hSimulatingPlayer;
  COutputEvent m_OnUser1;
  COutputEvent m_OnUser2;
  COutputEvent m_OnUser3;
  COutputEvent m_OnUser4;
  int m_cellwidth;
  int m_cellbits; // sent (5 bits)
  int m_cellX;    // sent (10 bits each)
  int m_cellY;
  int m_cellZ;
  Vector m_vecOrigin;   // sent
  QAngle m_angRotation; // sent
  CBaseHandle m_RefEHandle;
  Vector m_vecViewOffset;
  int m_ClassListIndex;
  CBaseEntity *m_pPrevByClass;
  CBaseEntity *m_pNextByClass;
  int m_iInitialTeamNum;
  int m_iTeamNum; // sent (6 bits)
  int m_spawnflags;
  string_t m_AIAddOn;
  float m_flGravity;
  EHANDLE m_hEffectEntity; // sent
  float m_fadeMinDist;     // sent
  float m_fadeMaxDist;     // sent
  float m_flFadeScale;     // sent
  float m_flShadowCastDistance; // sent (12 bits)
  float m_flDesiredShadowCastDistance;
  bool m_bLagCompensate;
  bool m_bForcePurgeFixedupStrings;
  int m_debugOverlays;
  TimedOverlay_t *m_pTimedOverlay;
  string_t m_iszScriptvms;
  string_t m_iszScriptThinkFunction;
  CScriptScope m_ScriptScope;
  HSCRIPT m_hScriptInstance;
  string_t m_iszScriptId;
  KeyValues *m_pScriptModelKeyValues;

private:
  static int s_nPredictionRandomSeed;
  static inline CBasePlayer *s_pPredictionPlayer = nullptr;
  static inline int s_nPredictionSuspend = 0;
  static inline bool s_bPrecacheAllowed = false;
};

// The entity a handle entity is, null for none.
inline CBaseEntity *ToBaseEntity(IHandleEntity *pEntity) {
  return pEntity ? static_cast<IServerUnknown *>(pEntity)->GetBaseEntity() : nullptr;
}
