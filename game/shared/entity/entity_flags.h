// An entity's flag words and small enumerations, shared by both game
// libraries: the entity flags (m_iEFlags: the server's bookkeeping, never
// sent), the flags word (m_fFlags: state shared with movement, AI and the
// client's player code) and the effects word (m_fEffects: render effects,
// sent in 15 bits); the move types, move-collide kinds, use types and life
// states. The values travel in save files and on the wire: they must not
// move.
#pragma once

// --- Entity flags (m_iEFlags)
enum : int {
  EFL_KILLME = 1 << 0,  // queued for deletion or deleted; not thought again
  EFL_DORMANT = 1 << 1, // made dormant (IsDormant)
  EFL_NOCLIP_ACTIVE = 1 << 2,
  EFL_SETTING_UP_BONES = 1 << 3, // the partition flush queues such an entity again
  EFL_KEEP_ON_CLEANUP = 1 << 4,  // the entity list's removal of all entities skips it
  EFL_HAS_WATCHERS = 1 << 6,     // another object listens for changes of this one
  EFL_FORCE_CHECK_TRANSMIT = 1 << 7, // sent even without a model
  EFL_SERVER_ONLY = 1 << 9,          // never gets an engine slot
  EFL_NO_AUTO_EDICT_ATTACH = 1 << 10, // gets its engine slot some other way (world, players)
  EFL_DIRTY_ABSTRANSFORM = 1 << 11,
  EFL_DIRTY_ABSVELOCITY = 1 << 12,
  EFL_DIRTY_SURROUNDING_COLLISION_BOUNDS = 1 << 14,
  EFL_DIRTY_SPATIAL_PARTITION = 1 << 15,
  EFL_HAS_PLAYER_CHILD = 1 << 16, // a player or the ancestor of one
  EFL_IN_SKYBOX = 1 << 17,        // its area connects to a sky camera's; always sent
  EFL_USE_PARTITION_WHEN_NOT_SOLID = 1 << 18,
  EFL_TOUCHING_FLUID = 1 << 19,
  EFL_BEING_LIFTED = 1 << 20, // held by a creature: may not fade
  // Bit 21 belongs to props, ragdolls, NPCs and physics code.
  EFL_NO_THINK_FUNCTION = 1 << 22,
  EFL_NO_GAME_PHYSICS_SIMULATION = 1 << 23,
  EFL_CHECK_UNTOUCH = 1 << 24,
  EFL_DONTBLOCKLOS = 1 << 25, // line-of-sight traces pass through it
  EFL_DONTWALKON = 1 << 26,   // NPCs may not stand on it
  // Bits 27, 28 and 30 belong to props, ragdolls, NPCs and physics code.
  EFL_NO_WATER_VELOCITY_CHANGE = 1 << 29,
  EFL_NO_DAMAGE_FORCES = int(1u << 31),
};

// --- Flags word (m_fFlags)
enum : int {
  FL_ONGROUND = 1 << 0,
  FL_DUCKING = 1 << 1,
  FL_WATERJUMP = 1 << 2,
  // Bit 3: a player operating a control entity skips the ladder test.
  FL_ONTRAIN = 1 << 3,
  FL_FROZEN = 1 << 5,
  // Bit 6: a player operating a control entity has no forward or side move.
  FL_ATCONTROLS = 1 << 6,
  FL_CLIENT = 1 << 7,
  FL_FAKECLIENT = 1 << 8,
  FL_INWATER = 1 << 9,
  FL_FLY = 1 << 10,
  FL_SWIM = 1 << 11,
  FL_CONVEYOR = 1 << 12,
  FL_NPC = 1 << 13,
  FL_GODMODE = 1 << 14,
  FL_NOTARGET = 1 << 15,
  FL_AIMTARGET = 1 << 16, // the entity list keeps it in its aim-target list
  // Bits 17-20 and 25: player movement, NPCs and props.
  FL_STEPMOVEMENT = 1 << 21,
  FL_DONTTOUCH = 1 << 22,
  FL_BASEVELOCITY = 1 << 23,
  FL_WORLDBRUSH = 1 << 24,
  FL_KILLME = 1 << 26,
  FL_ONFIRE = 1 << 27,
  FL_DISSOLVING = 1 << 28,
  FL_TRANSITION_RAGDOLL = 1 << 29,
  FL_UNBLOCKABLE_BY_PLAYER = 1 << 30,
};

// --- Effects word (m_fEffects)
enum : int {
  EF_BONEMERGE = 1 << 0,
  EF_NOINTERP = 1 << 3, // clients skip interpolating the next change of position
  EF_NOSHADOW = 1 << 4,
  EF_NODRAW = 1 << 5, // not drawn; not sent unless forced
  EF_NORECEIVESHADOW = 1 << 6,
  EF_DRAW_IN_FAST_REFLECTION = 1 << 10,
  EF_FAST_REFLECTION_ONLY = 1 << 11,
  EF_NOSHADOWDEPTH = 1 << 12,
  EF_SHADOWDEPTH_NOCACHE = 1 << 13,
  EF_NOFLASHLIGHT = 1 << 14,
  EF_MAX_BITS = 15, // bits the effects word is sent with
};

// --- Move types (m_MoveType, 8 bits)
enum MoveType_t : unsigned char {
  MOVETYPE_NONE = 0,
  MOVETYPE_ISOMETRIC = 1,
  MOVETYPE_WALK = 2,
  MOVETYPE_STEP = 3,
  MOVETYPE_FLY = 4,
  MOVETYPE_FLYGRAVITY = 5,
  MOVETYPE_MPHYSICS = 6,
  MOVETYPE_PUSH = 7,
  MOVETYPE_NOCLIP = 8,
  MOVETYPE_LADDER = 9,
  MOVETYPE_OBSERVER = 10,
  MOVETYPE_CUSTOM = 11,
  MOVETYPE_LAST = MOVETYPE_CUSTOM,
  MOVETYPE_MAX_BITS = 4,
};

// --- How a moving entity responds to collisions (m_MoveCollide)
enum MoveCollide_t : unsigned char {
  MOVECOLLIDE_DEFAULT = 0,
  MOVECOLLIDE_FLY_BOUNCE = 1,
  MOVECOLLIDE_FLY_CUSTOM = 2,
  MOVECOLLIDE_FLY_SLIDE = 3,
  MOVECOLLIDE_COUNT,
  MOVECOLLIDE_MAX_BITS = 3,
};

// --- Use types (argument of Use)
enum USE_TYPE : int {
  USE_OFF = 0,
  USE_ON = 1,
  USE_SET = 2,
  USE_TOGGLE = 3,
};

// --- Life state (m_lifeState); the other values are the damage path's.
constexpr unsigned char LIFE_ALIVE = 0;
