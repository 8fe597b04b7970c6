// The local game server sv: the base server plus what the game server adds.
// A stand-in for the game server's own part: the game server declares the
// full CGameServer and replaces this header and seams/server_seam.cpp.
#pragma once

#include "baseserver.h"
#include "precache.h"

struct edict_t;
class IChangeInfoAccessor;
class INetworkStringTable;

class CGameServer : public CBaseServer {
public:
  bool IsPausable() const override { return m_bPausable; }
  bool IsHibernating() const { return m_bHibernating; }
  // Re-evaluates hibernation and the reservation when a human connects or
  // leaves (nothing here: the stand-in never hibernates).
  void UpdateHibernationState() override;
  // A menu background map refuses remote players.
  bool IsLevelMainMenuBackground() const { return m_bIsLevelMainMenuBackground; }

  bool m_bPausable = false;
  bool m_bHibernating = false;
  bool m_bIsLevelMainMenuBackground = false;
  // The loaded map's revision: the map file layer sets it from the map's
  // header when it is still 0.
  int m_nMapRevision = 0;

  // Edicts (sv_edict.cpp): the level's slots, allocated at a spawn.
  int num_edicts = 0;
  int max_edicts = 0;
  edict_t *edicts = nullptr;
  IChangeInfoAccessor *edictchangeinfo = nullptr; // one per edict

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

  // Set at a spawn when the tables are created (seeded with the empty
  // names), forgotten at Clear.
  INetworkStringTable *m_pModelPrecacheTable = nullptr;
  INetworkStringTable *m_pSoundPrecacheTable = nullptr;
  INetworkStringTable *m_pGenericPrecacheTable = nullptr;
  INetworkStringTable *m_pDecalPrecacheTable = nullptr;
  CPrecacheItem model_precache[MAX_MODELS];
  CPrecacheItem generic_precache[MAX_GENERIC];
  CPrecacheItem sound_precache[MAX_SOUNDS];
  CPrecacheItem decal_precache[MAX_BASE_DECALS];
};

extern CGameServer sv;

// The first packed state of a class without an instance baseline becomes
// its baseline. Safe from packing jobs on worker threads.
void SV_EnsureInstanceBaseline(ServerClass *pServerClass, int iEdict, const void *pData, int nBytes);
