// Entity helpers of the server library used across its areas. Main
// (server) thread only.
#pragma once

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
