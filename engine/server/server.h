// The game server sv: the engine's one server that runs a map through the
// server library. It adds to the base server the map's edicts, the precache
// tables, the class ids and baselines, the full send-table description, the
// pure-server whitelist and hibernation.
//
// Life: SV_InitGameDLL connects the server library once; each map is
// SV_SpawnServer (dead or active -> loading) then SV_ActivateServer
// (loading -> active); Clear (at the next spawn) and Shutdown end a map.
// The edicts, precache and string tables and the class baselines live from a
// spawn to the next Clear. Main thread only, except
// SV_EnsureInstanceBaseline, which packing jobs may call from workers.
#pragma once

#include "baseserver.h"
#include "precache.h"

#include "basehandle.h"
#include "globalvars.h"

#include "basis1/bitbuf.h"
#include "basis1/utlvector.h"

class CEventInfo;
class IRecipientFilter;
struct SoundInfo_t;
class CPureServerWhitelist;
class INetworkStringTable;
class IChangeInfoAccessor;
class SendTable;
class ServerClass;
struct edict_t;
struct model_t;

// The full send-table description buffer's size.
constexpr int FULL_SEND_TABLES_SIZE = 96000;
// Player slots the engine supports at most.
constexpr int ABSOLUTE_PLAYER_LIMIT = 64;

class CGameServer : public CBaseServer {
public:
  CGameServer();
  ~CGameServer() override;

  // CBaseServer
  bool IsPausable() const override;
  // Clamps to the library's limits, stores, prints and sets "deathmatch".
  void SetMaxClients(int number) override;
  void Init(bool isDedicated) override;
  void Clear() override;
  void Shutdown() override;
  // A game client for the slot.
  CBaseClient *CreateNewClient(int slot) override;
  // Re-evaluates hibernation and the reservation when a human connects or
  // leaves.
  void UpdateHibernationState() override { CheckHibernation(); }

  // The client's entity leaves the game (its edict's entity is freed) when
  // it is spawned on an active server.
  void DropClientEntity(CBaseClient *pClient);

  // Player slots: the library's limits and -maxplayers (sv_main.cpp).
  void InitMaxClients();
  // Numbers the library's classes 0.. in list order and sets the class bits.
  void AssignClassIds();

  // Pure whitelist (sv_pure.cpp).
  void SetupPureWhitelist(const char *pMapName);
  void PublishPureWhitelist();
  bool HasPureWhitelist() const { return m_pPureServerWhitelist != nullptr; }

  // Hibernation of a dedicated server (sv_hibernate.cpp).
  void CheckHibernation();
  void SetHibernating(bool bHibernating);
  bool IsHibernating() const { return m_bHibernating; }

  // Hands the sound to every active player of the filter (sv_sound.cpp);
  // while paused only with "developer" set.
  void BroadcastSound(SoundInfo_t &sound, IRecipientFilter &filter);
  bool InHibernation() const { return m_bHibernating; }
  // Lets the library apply the game type's settings for the map.
  void ExecGameTypeCfg(const char *pMapName);

  bool IsLevelMainMenuBackground() const { return m_bIsLevelMainMenuBackground; }
  bool HasReservation() const { return m_nReservationCookie != 0; }
  bool IsGameLibraryInitialised() const { return m_bDLLInitialized; }
  int GetMinClientsLimit() const { return m_nMinClientsLimit; }
  int GetMaxClientsLimit() const { return m_nMaxClientsLimit; }

  // Precache tables (sv_precache.cpp). Adding answers the index, -1 without
  // a table or when it is full; flags accumulate over adds of one name.
  int PrecacheModel(const char *name, int flags, model_t *model = nullptr);
  int PrecacheSound(const char *name, int flags);
  int PrecacheGenericFile(const char *name, int flags);
  int PrecacheDecalFile(const char *name, int flags);
  int LookupModelIndex(const char *name); // -1 when absent
  int LookupSoundIndex(const char *name); // 0 when absent
  int LookupGenericIndex(const char *name);
  int LookupDecalIndex(const char *name);
  // The model of an index, loaded on first use; null for index 0 or below,
  // without a table or past its entries.
  model_t *GetModel(int index);
  const char *LookupSoundName(int index);
  // Prints one table's entries with their flags and use counts.
  void DumpPrecacheStats(INetworkStringTable *table);

  INetworkStringTable *GetModelPrecacheTable() const { return m_pModelPrecacheTable; }
  INetworkStringTable *GetSoundPrecacheTable() const { return m_pSoundPrecacheTable; }
  INetworkStringTable *GetGenericPrecacheTable() const { return m_pGenericPrecacheTable; }
  INetworkStringTable *GetDecalPrecacheTable() const { return m_pDecalPrecacheTable; }

  bool m_bRestorePending = false;
  char m_szStartspot[64] = {};
  int num_edicts = 0;
  int max_edicts = 0;
  // Edicts (sv_edict.cpp): the level's slots, allocated at a spawn.
  edict_t *edicts = nullptr;                      // level memory
  IChangeInfoAccessor *edictchangeinfo = nullptr; // one per edict, level memory
  int m_nMinClientsLimit = 1;
  int m_nMaxClientsLimit = ABSOLUTE_PLAYER_LIMIT;
  bool allowsignonwrites = false;
  bool m_bDLLInitialized = false;
  bool m_bIsLevelMainMenuBackground = false;
  CUtlVector<CEventInfo *> m_PendingTempEntities; // owned records
  bf_write m_FullSendTables;
  CUtlVector<unsigned char> m_FullSendTablesBuffer;
  bool m_bLoadedPlugins = false;

  CPrecacheItem model_precache[MAX_MODELS];
  CPrecacheItem generic_precache[MAX_GENERIC];
  CPrecacheItem sound_precache[MAX_SOUNDS];
  CPrecacheItem decal_precache[MAX_BASE_DECALS];
  INetworkStringTable *m_pModelPrecacheTable = nullptr;
  INetworkStringTable *m_pSoundPrecacheTable = nullptr;
  INetworkStringTable *m_pGenericPrecacheTable = nullptr;
  INetworkStringTable *m_pDecalPrecacheTable = nullptr;
  INetworkStringTable *m_pDownloadableFileTable = nullptr;
  INetworkStringTable *m_pServerQueryInfoTable = nullptr;

  CPureServerWhitelist *m_pPureServerWhitelist = nullptr; // one reference held
  bool m_bHibernating = false;
  // The loaded map's revision: the map file layer sets it from the map's
  // header when it is still 0.
  int m_nMapRevision = 0;
  // The string-table dictionary value of the map (kept at spawn).
  int m_nDictionaryValue = 0;
};

extern CGameServer sv;

// The global variables handed to the server library: the spawn publishes
// the map's values, the server frame its times.
extern CGlobalVars g_ServerGlobals;

// --- Lifecycle (sv_main*.cpp, sv_spawn.cpp, sv_baselines.cpp) --------------

// Connects the loaded server library once: DLLInit, send tables, tick
// interval, split screen, player slots. Answers whether it is connected.
bool SV_InitGameDLL();
// Whether the server library is loaded and connected.
bool SV_IsGameDLLLoaded();
// Undoes SV_InitGameDLL and unloads the library.
void SV_ShutdownGameLibrary();
// Loads the game folder's server library; whether its main interface came.
bool SV_LoadGameLibrary();
void SV_UnloadGameLibrary();
// The n-th class of the library's list, or null past the end.
ServerClass *SV_FindServerClassByIndex(int index);
// The first class whose network name equals the text, ignoring case.
ServerClass *SV_FindServerClassByName(const char *pName);
// Collects each class's send table and initialises the send tables.
bool SV_BuildSendTablesArray(ServerClass *pClasses, SendTable **pTables, int nMaxTables, int &nTables);

// Loads "maps/<name>.bsp" as the new level: false (server dead) when the map
// will not load.
bool SV_SpawnServer(const char *pMapName, const char *pStartspot);
// Lets the library activate the level and builds the baselines.
bool SV_ActivateServer();
void SV_CreateNetworkStringTables();
void SV_InstallClientStringTableMirrors();
void SV_CreateBaseline();
// Adds the class's instance baseline from these encoded bytes unless it has
// one. Any thread.
void SV_EnsureInstanceBaseline(ServerClass *pServerClass, int iEdict, const void *pData, int nBytes);
// The send-table descriptions and the class-info list, for the full tables.
void SV_EmitSendTableDescriptions(ServerClass *pClasses, bf_write &buf);
void SV_EmitClassInfos(ServerClass *pClasses, bf_write &buf);
