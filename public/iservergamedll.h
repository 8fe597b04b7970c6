// The server library's interfaces as the engine reaches them through the
// library's CreateInterface: the game ("ServerGameDLL005"), its entities
// ("ServerGameEnts001"), its clients ("ServerGameClients004") and its tags
// ("ServerGameTags001"). Each is a
// singleton owned by the server library for its whole life; the engine
// keeps the pointers and never frees them. Main (server) thread only.
#pragma once

#include "basis1/interface.h"

#define INTERFACEVERSION_SERVERGAMEDLL "ServerGameDLL005"
#define INTERFACEVERSION_SERVERGAMEENTS "ServerGameEnts001"
#define INTERFACEVERSION_SERVERGAMECLIENTS "ServerGameClients004"
#define INTERFACEVERSION_SERVERGAMECLIENTS_VERSION_3 "ServerGameClients003"
#define INTERFACEVERSION_SERVERGAMETAGS "ServerGameTags001"
#define SERVER_DLL_SHARED_APPSYSTEMS "VServerDllSharedAppSystems001"

class CGlobalVars;
class ServerClass;
class CSaveRestoreData;
class KeyValues;
class CCommand;
class CPlayerState;
class bf_read;
struct edict_t;
class Vector;
class CBaseEntity;
class CCheckTransmitInfo;
struct datamap_t;
struct typedescription_t;
struct StandardSendProxies;
typedef StandardSendProxies CStandardSendProxies;

// The engine's road into the library, in the engine's call order: DLLInit,
// PostInit, CreateNetworkStringTables and GameInit per game; per map
// LevelInit, ServerActivate, then per tick GameFrame and PreClientUpdate
// (and Think), then LevelShutdown; GameShutdown; DLLShutdown. The slot
// order is the contract with the engine.
class IServerGameDLL {
public:
  // Acquires the engine's interfaces from the application factory (the
  // file system from its own factory), keeps the global variables and starts
  // the game systems; false when a required interface is missing.
  virtual bool DLLInit(CreateInterfaceFn appSystemFactory, CreateInterfaceFn physicsFactory,
                       CreateInterfaceFn fileSystemFactory, CGlobalVars *pGlobals) = 0;
  virtual bool GameInit() = 0;
  // Creates the map's entities from its entity text (or loads a save);
  // false only when a save cannot be loaded and there is no old level.
  virtual bool LevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel,
                         const char *pLandmarkName, bool loadGame, bool background) = 0;
  virtual void ServerActivate(edict_t *pEdictList, int edictCount, int clientMax) = 0;
  // One server tick, at the global variables' current time.
  virtual void GameFrame(bool simulating) = 0;
  virtual void PreClientUpdate(bool simulating) = 0;
  virtual void LevelShutdown() = 0;
  virtual void GameShutdown() = 0;
  virtual void DLLShutdown() = 0;
  // Seconds per tick: 1/60, or 1/N with "-tickrate N" for N above 10.
  virtual float GetTickInterval() const = 0;
  virtual ServerClass *GetAllServerClasses() = 0;
  // The game's name, also the default host name; owned by the library.
  virtual const char *GetGameDescription() = 0;
  virtual void CreateNetworkStringTables() = 0;

  virtual CSaveRestoreData *SaveInit(int size) = 0;
  virtual void SaveWriteFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *,
                               int) = 0;
  virtual void SaveReadFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *,
                              int) = 0;
  virtual void SaveGlobalState(CSaveRestoreData *) = 0;
  virtual void RestoreGlobalState(CSaveRestoreData *) = 0;
  virtual void PreSave(CSaveRestoreData *) = 0;
  virtual void Save(CSaveRestoreData *) = 0;
  virtual void GetSaveComment(char *comment, int maxlength, float flMinutes, float flSeconds,
                              bool bNoTime = false) = 0;
  virtual void WriteSaveHeaders(CSaveRestoreData *) = 0;
  virtual void ReadRestoreHeaders(CSaveRestoreData *) = 0;
  virtual void Restore(CSaveRestoreData *, bool) = 0;
  virtual bool IsRestoring() = 0;
  virtual bool SupportsSaveRestore() = 0;
  virtual int CreateEntityTransitionList(CSaveRestoreData *, int) = 0;
  virtual void BuildAdjacentMapList() = 0;

  virtual bool GetUserMessageInfo(int msg_type, char *name, int maxnamelength, int &size) = 0;
  virtual CStandardSendProxies *GetStandardSendProxies() = 0;
  virtual bool PostInit() = 0;
  virtual void Think(bool finalTick) = 0;
  // Forwards to the game statistics, which answer false.
  virtual bool GameStatsQuery() = 0;
  virtual bool ShouldHideServer() = 0;
  virtual void InvalidateMdlCache() = 0;
  virtual void ReservedFiveArguments(int, int, int, int, int) = 0;
  virtual void AcquireCastworkInterface() = 0;
  virtual void ReservedNoArguments() = 0;
  virtual void ApplyGameSettings(KeyValues *pKV) = 0;
  virtual void ReservedTwoArguments(int, int) = 0;
  virtual void SetServerHibernation(bool bHibernating) = 0;
  virtual bool ReservedAnswersTrue() = 0;

protected:
  ~IServerGameDLL() = default;
};

// The library's entities as the engine reaches them through their edicts.
class IServerGameEnts {
public:
  virtual ~IServerGameEnts() = default;
  // Both edicts' entities touch (one call per touching pair).
  virtual void MarkEntitiesAsTouching(edict_t *e1, edict_t *e2) = 0;
  // Frees the game entity that still holds the edict, if any.
  virtual void FreeContainingEntity(edict_t *e) = 0;
  virtual edict_t *BaseEntityToEdict(CBaseEntity *pEnt) = 0;
  virtual CBaseEntity *EdictToBaseEntity(edict_t *pEdict) = 0;
  // Sets the transmit bits of the client in pInfo for the listed edicts.
  virtual void CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pEdictIndices, int nEdicts) = 0;
  virtual void PrepareForFullUpdate(edict_t *pEdict) = 0;
};

// The engine's player connections reach the game through this: a player's
// arrival, activation and departure, commands, movement and settings.
class IServerGameClients {
public:
  // The smallest, largest and default number of players the game allows.
  virtual void GetPlayerLimits(int &nMinPlayers, int &nMaxPlayers, int &nDefaultMaxPlayers) const = 0;
  // False refuses the player; the reason is then in pReject (NUL-terminated
  // within maxRejectLen bytes).
  virtual bool ClientConnect(edict_t *pEntity, const char *pName, const char *pAddress, char *pReject,
                             int maxRejectLen) = 0;
  virtual void ClientActive(edict_t *pEntity, bool bLoadGame) = 0;
  virtual void ClientFullyConnect(edict_t *pEntity) = 0;
  virtual void ClientDisconnect(edict_t *pEntity) = 0;
  virtual void ClientPutInServer(edict_t *pEntity, const char *pPlayerName) = 0;
  virtual void ClientCommand(edict_t *pEntity, const CCommand &args) = 0;
  // The player slot whose commands run next; -1 for none.
  virtual void SetCommandClient(int nIndex) = 0;
  virtual void ClientSettingsChanged(edict_t *pEntity) = 0;
  // Fills the PVS bytes and areas for the view (pViewEntity null: the player).
  virtual void ClientSetupVisibility(edict_t *pViewEntity, edict_t *pClient, unsigned char *pvs, int pvssize) = 0;
  // Reads the movement commands of one CLC_Move from buf and runs them. The
  // engine checks afterwards that exactly the message's bits were read.
  virtual float ProcessUsercmds(edict_t *pPlayer, bf_read *buf, int numCmds, int totalCmds, int droppedPackets,
                                bool bIgnore, bool bPaused) = 0;
  // The engine sent this tick's snapshots and reliable data.
  virtual void PostClientMessagesSent() = 0;
  // The player's state record; null for none.
  virtual CPlayerState *GetPlayerState(edict_t *pPlayer) = 0;
  // Where the player hears from; the origin without a player.
  virtual void ClientEarPosition(edict_t *pEntity, Vector *pEarOrigin) = 0;
  // The replay delay in ticks (0: none) and the entity whose view is replayed.
  virtual int GetReplayDelay(edict_t *pPlayer, int &nEntity) = 0;
  // Appends what a bug report of a single-player game wants to know.
  virtual void GetBugReportInfo(char *buf, int buflen) = 0;
  virtual void ClientVoice(edict_t *pEntity) = 0;
  // Kept for its place in the table; does nothing.
  virtual void ReservedTwoArguments(int, int) = 0;
  virtual int GetMaxSplitScreenPlayers() = 0;
  // The game rules' limit of human players; -1 without rules.
  virtual int GetMaxHumanPlayers() = 0;
  virtual void ClientCommandKeyValues(edict_t *pEntity, KeyValues *pKeyValues) = 0;

protected:
  ~IServerGameClients() = default;
};

// The server's tag text: the game rules name the console variables whose
// values tag the server.
class IServerGameTags {
public:
  // Adds the tagged variables to the list; nothing without rules or list.
  virtual void GetTaggedConVarList(KeyValues *pCvarTagList) = 0;

protected:
  ~IServerGameTags() = default;
};

// The application systems the server library wants the engine to load and
// share: {module, interface} pairs in load order.
class IServerDLLSharedAppSystems {
public:
  virtual int Count() = 0;
  virtual const char *GetDllName(int nIndex) = 0;
  virtual const char *GetInterfaceName(int nIndex) = 0;

protected:
  ~IServerDLLSharedAppSystems() = default;
};
