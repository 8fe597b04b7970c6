// Entity helpers of the server library used across its areas. Main
// (server) thread only.
#pragma once

#include "string_t.h"

class CBaseEntity;
class Vector;

// Sets the entity's local origin; with bFireTriggers the triggers its box
// now overlaps are touched.
void UTIL_SetOrigin(CBaseEntity *pEntity, const Vector &vecOrigin, bool bFireTriggers = false);

class IServerNetworkable;

// Marks the entity for removal, runs its removal chain at once and queues
// it on the delete list; null and entities already marked are ignored.
void UTIL_Remove(CBaseEntity *pEntity);
void UTIL_Remove(IServerNetworkable *pNetworkable);
// The same, deleting the entity at once unless removals are deferred.
void UTIL_RemoveImmediate(CBaseEntity *pEntity);
// A section (nesting) in which immediate removals are queued instead.
void UTIL_DisableRemoveImmediate();
void UTIL_EnableRemoveImmediate();

// --- Players (util_players.cpp). Client indexes run from 1 to the
// engine's maximum number of clients; a player's entity index is its
// client index.
class CBasePlayer;
class KeyValues;

// Null for an index outside 1..maxClients, a missing edict array, a free
// edict or one without an entity.
CBasePlayer *UTIL_PlayerByIndex(int playerIndex);
// Null for index 0 or below (never the world), an index beyond the edict
// array, or a free edict.
CBaseEntity *UTIL_EntityByIndex(int entityIndex);
// The first connected player whose name matches, ignoring ASCII case.
CBasePlayer *UTIL_PlayerByName(const char *pName);
CBasePlayer *UTIL_PlayerByUserId(int userID);
// The player of index 1 when exactly one client slot exists.
CBasePlayer *UTIL_GetLocalPlayer();
// The host player of a listen server; null (with a warning) on a
// dedicated server.
CBasePlayer *UTIL_GetListenServerHost();
// The client whose console command is being run; 0 for the server console.
int UTIL_GetCommandClientIndex();
CBasePlayer *UTIL_GetCommandClient();
// Set by the client-command dispatch around each command it runs.
void UTIL_SetCommandClientIndex(int clientIndex);
bool UTIL_IsCommandIssuedByServerAdmin();
// Ping in milliseconds (5..1000) and packet loss in percent (0..100); both
// 0 for a fake client or one without a channel.
void UTIL_GetPlayerConnectionInfo(int playerIndex, int &ping, int &packetloss);
// Sends the tree to the player, or a copy to every player without one;
// the tree is owned (and freed) by the call.
void UTIL_SendKeyValuesCommand(KeyValues *pCommand, CBasePlayer *pPlayer);
void UTIL_RecordAchievementEvent(const char *pName, CBasePlayer *pPlayer);

// --- Small helpers (util_helpers.cpp).
// The yaw of a direction in degrees, 0 to 360; 0 without x and y.
float UTIL_VecToYaw(const Vector &vecDir);
// The horizontal unit direction of a yaw in degrees.
Vector UTIL_DirectionFromYaw(float yaw);
// The game folder's name from "-game" (default "gv2"), its last path part;
// false when the buffer is too short for the option's text.
bool UTIL_GetModDir(char *lpszTextOut, unsigned int nSize);
// A number both game libraries draw alike for the same user command, name
// and extra seed.
int UTIL_SeededRandomInt(const char *pName, int iMinVal, int iMaxVal, int additionalSeed = 0);
// The low 16 bits of the CRC-32 of the lower-cased current map name.
int UTIL_MapNameChecksum();
// The name of a weapon proficiency level 0-4; "<<Invalid>>" otherwise.
const char *GetWeaponProficiencyName(unsigned int proficiency);

// --- Models, bounds and placement (util_entity.cpp).
class ITraceFilter;
class QAngle;
struct matrix3x4_t;

// The model must be precached (a fatal error otherwise); the entity takes
// its index, name and bounds.
void UTIL_SetModel(CBaseEntity *pEntity, const char *pModelName);
// Backwards bounds on any axis are a fatal error.
void UTIL_SetSize(CBaseEntity *pEntity, const Vector &vecMin, const Vector &vecMax);
// -1 stuck, 0 no floor within 256 units below, 1 placed on the floor.
int UTIL_DropToFloor(CBaseEntity *pEntity, unsigned int mask, CBaseEntity *pIgnore = nullptr);
// Ground under all four bottom corners, none lower than the middle by more
// than the step size; without a filter the entity itself is skipped.
bool UTIL_IsStandingOnGround(CBaseEntity *pEntity, ITraceFilter *pFilter, float flStepSize);
// Builds a throw-away entity of the class so that it precaches; once per
// class name and level.
void UTIL_PrecacheOther(const char *szClassname, const char *modelName = nullptr);
int UTIL_PrecacheDecalName(const char *pDecalName, bool bPreload = false);
// Turns the entity's angles towards the target; false when either is null.
bool UTIL_TurnToFaceEntity(CBaseEntity *pEntity, CBaseEntity *pTarget);
void UTIL_PointAtNamedEntity(CBaseEntity *pEntity, string_t strTarget);
// The first axis within the tolerance of a unit axis becomes that axis.
void UTIL_SnapDirectionToAxis(Vector &direction, float epsilon = 0.002f);
void UTIL_GetParentToWorldTransform(matrix3x4_t &out, CBaseEntity *pParent, int iAttachment);
void UTIL_GetEntityLocalTransform(matrix3x4_t &out, CBaseEntity *pEntity);
// Between the entity's parent space (its own space without a parent) and
// the world.
void UTIL_TransformFromParentSpace(CBaseEntity *pEntity, Vector &vecPosition, QAngle &vecAngles);
void UTIL_TransformToParentSpace(CBaseEntity *pEntity, Vector &vecPosition, QAngle &vecAngles);
// The same with the rotation as a quaternion.
class Quaternion;
void UTIL_ParentToWorldAngles(CBaseEntity *pEntity, Vector &vecPosition, Quaternion &qAngles);
void UTIL_WorldToParentAngles(CBaseEntity *pEntity, Vector &vecPosition, Quaternion &qAngles);
// True without a master name, or when the named entity is no master (with
// a warning); otherwise the master's answer for the activator.
bool UTIL_IsMasterTriggered(string_t sMaster, CBaseEntity *pActivator);
// A null, empty or "0" name becomes the pooled default.
void UTIL_DefaultSoundNameIfUnset(string_t &name, const char *pDefault);
bool UTIL_IsCentreInSolid(CBaseEntity *pEntity);
// The debug colour of an AI relationship disposition (1 to 4; white else).
void UTIL_RelationshipDebugColour(int disposition, int &r, int &g, int &b);
// The desired gravity as a fraction of "sv_gravity"; 0 without gravity.
float UTIL_GravityRatio(float flDesiredGravity);

// --- Text, files and the server log (util_text.cpp).
// Formats into one static 1024-byte buffer that the next call overwrites.
const char *UTIL_VarArgs(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A line for the engine's server log, while logging is on.
void UTIL_LogPrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The whole file from the "GAME" search path, zero-terminated; null when it
// cannot be read. Free it with UTIL_FreeFile.
unsigned char *UTIL_LoadFileForMe(const char *filename, int *pLength);
void UTIL_FreeFile(unsigned char *buffer);
// Copies up to the separator (or the end) into the buffer of the given
// size; the text after the separator, or its end; null for no text.
const char *UTIL_CopyUntilSeparator(char *pOut, int outSize, const char *pText, char separator);
void UTIL_CopyUntilHash(const char *pText, char *pOut, int outSize);
// Numbers separated by blanks (or one other character); the rest are 0.
void UTIL_StringToFloatArray(float *pVector, int count, const char *pString);
void UTIL_StringToVector(float *pVector, const char *pString);

// --- The check client (util_checkclient.cpp): one client at a time, in
// rotation every 0.1 s of server time, whose PVS NPCs test against.
struct edict_t;
int UTIL_ChooseNextCheckClient(int iPrevCheckClient);
// Null when the check client's slot is free or holds no entity.
edict_t *UTIL_GetCheckClient();
// The clusters the check client sees this frame beyond its own PVS.
void UTIL_UpdateNewlyVisibleSet(edict_t *pClient, const unsigned char *pVisibleSet, int nBytes);
bool UTIL_CheckClientHasVisibleSet();
// The check client when the viewer's eyes lie in the set.
edict_t *UTIL_CheckClientInPVS(edict_t *pViewerEdict, const unsigned char *pvs, int pvssize);
edict_t *UTIL_FindClientInPVS(edict_t *pViewerEdict);
edict_t *UTIL_FindClientInNewlyVisiblePVS(edict_t *pViewerEdict);
// The check client's entity when the box touches its PVS.
CBaseEntity *UTIL_FindClientInPVS(const Vector &vecBoxMins, const Vector &vecBoxMaxs);
// The next entity after pStartEntity (from the first for null, which also
// fetches the PVS of pPVSEntity's eyes) whose box touches that PVS; callers
// loop by passing the previous result.
CBaseEntity *UTIL_NextEntityInPVSOf(CBaseEntity *pPVSEntity, CBaseEntity *pStartEntity);
