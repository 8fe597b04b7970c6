// The game server's precache tables: adding names with their flags, the
// items beside the entries, look-ups and the statistics.
#include "sv_precache.h"
#include "server.h"

#include "audio/soundchars.h"
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "host/host_cvars.h"
#include "host/mapreslistgenerator.h"
#include "host/sys.h"
#include "networkstringtabledefs.h"
#include "render/imodelloader.h"
#include "ui/enginemgui.h"

ConVar sv_forcepreload("sv_forcepreload", "0", FCVAR_ARCHIVE, "Force server side preloading.");

namespace {

// Adds the name as the server and ORs the flags into the entry's one byte
// of user data; -1 without a table or when it is full.
int AddPrecacheName(INetworkStringTable *pTable, const char *pName, int flags) {
  if (!pTable)
    return -1;
  const int index = pTable->AddString(true, pName);
  if (index == INVALID_STRING_INDEX)
    return -1;
  int length = 0;
  const void *pData = pTable->GetStringUserData(index, &length);
  unsigned char userData = pData && length >= 1 ? *static_cast<const unsigned char *>(pData) : 0;
  userData |= static_cast<unsigned char>(flags & (RES_FATALIFMISSING | RES_PRELOAD));
  pTable->SetStringUserData(index, 1, &userData);
  return index;
}

int FindName(INetworkStringTable *pTable, const char *pName, int absent) {
  if (!pTable)
    return absent;
  const int index = pTable->FindStringIndex(pName);
  return index == INVALID_STRING_INDEX ? absent : index;
}

bool ShouldLoadModelNow(int flags, const CPrecacheItem &item) {
  const ICommandLine *pCommandLine = CommandLine();
  if (pCommandLine->CheckParm("-nopreload") || pCommandLine->CheckParm("-nopreloadmodels"))
    return false;
  return sv_forcepreload.GetBool() || pCommandLine->CheckParm("-preload") ||
         ((flags & RES_PRELOAD) && !item.HasModel());
}

model_t *LoadServerModel(const char *pName) {
  return g_pModelLoader ? g_pModelLoader->GetModelForName(pName, IModelLoader::FMODELLOADER_SERVER) : nullptr;
}

void TellReslist(const char *pName) {
  if (MapReslistGenerator().IsEnabled())
    MapReslistGenerator().OnResourcePrecached(pName);
}

int PreloadFlags(bool bPreload) { return RES_FATALIFMISSING | (bPreload ? RES_PRELOAD : 0); }

} // namespace

// --- Adding --------------------------------------------------------------------

int CGameServer::PrecacheModel(const char *name, int flags, model_t *model) {
  const int index = AddPrecacheName(m_pModelPrecacheTable, name, flags);
  if (index < 0)
    return -1;
  CPrecacheItem &item = model_precache[index];
  if (model)
    item.SetModel(model);
  const bool bLoadNow = ShouldLoadModelNow(flags, item);
  // The world's empty entry is never loaded.
  if (index == 0)
    return 0;
  const char *pTableName = m_pModelPrecacheTable->GetString(index);
  if (bLoadNow) {
    item.SetModel(LoadServerModel(pTableName));
    if (EngineMGui())
      EngineMGui()->UpdateProgressBar(PROGRESS_DEFAULT);
    TellReslist(pTableName);
  } else if (!model) {
    // Loaded on first use (GetModel).
    item.SetModel(nullptr);
  }
  return index;
}

int CGameServer::PrecacheSound(const char *name, int flags) {
  const int index = AddPrecacheName(m_pSoundPrecacheTable, name, flags);
  if (index < 0)
    return -1;
  const char *pTableName = m_pSoundPrecacheTable->GetString(index);
  if (MapReslistGenerator().IsEnabled() && pTableName[0]) {
    char path[MAX_PATH];
    Q_snprintf(path, sizeof(path), "sound/%s", PSkipSoundChars(pTableName));
    MapReslistGenerator().OnResourcePrecached(path);
  }
  sound_precache[index].SetSoundName(pTableName);
  return index;
}

int CGameServer::PrecacheGenericFile(const char *name, int flags) {
  const int index = AddPrecacheName(m_pGenericPrecacheTable, name, flags);
  if (index < 0)
    return -1;
  const char *pTableName = m_pGenericPrecacheTable->GetString(index);
  TellReslist(pTableName);
  generic_precache[index].SetGeneric(pTableName);
  return index;
}

int CGameServer::PrecacheDecalFile(const char *name, int flags) {
  const int index = AddPrecacheName(m_pDecalPrecacheTable, name, flags);
  if (index < 0)
    return -1;
  const char *pTableName = m_pDecalPrecacheTable->GetString(index);
  TellReslist(pTableName);
  decal_precache[index].SetDecal(pTableName);
  return index;
}

// --- Looking up ----------------------------------------------------------------

int CGameServer::LookupModelIndex(const char *name) { return FindName(m_pModelPrecacheTable, name, -1); }
int CGameServer::LookupSoundIndex(const char *name) { return FindName(m_pSoundPrecacheTable, name, 0); }
int CGameServer::LookupGenericIndex(const char *name) { return FindName(m_pGenericPrecacheTable, name, 0); }
int CGameServer::LookupDecalIndex(const char *name) { return FindName(m_pDecalPrecacheTable, name, -1); }

model_t *CGameServer::GetModel(int index) {
  if (index <= 0 || !m_pModelPrecacheTable || index >= m_pModelPrecacheTable->GetNumStrings() ||
      index >= MAX_MODELS)
    return nullptr;
  CPrecacheItem &item = model_precache[index];
  if (model_t *pModel = item.GetModel())
    return pModel;
  const char *pName = m_pModelPrecacheTable->GetString(index);
  if (host_showcachemiss.GetBool())
    ConDMsg("server model cache miss on %s\n", pName);
  model_t *pModel = LoadServerModel(pName);
  item.SetModel(pModel);
  return pModel;
}

const char *CGameServer::LookupSoundName(int index) {
  if (index <= 0 || !m_pSoundPrecacheTable || index >= m_pSoundPrecacheTable->GetNumStrings() ||
      index >= MAX_SOUNDS)
    return nullptr;
  return sound_precache[index].GetSoundName();
}

int SV_AddModel(const char *pName, bool bPreload) { return sv.PrecacheModel(pName, PreloadFlags(bPreload)); }
int SV_PrecacheSound(const char *pName, bool bPreload) {
  return sv.PrecacheSound(pName, PreloadFlags(bPreload));
}
int SV_AddGeneric(const char *pName, bool bPreload) {
  return sv.PrecacheGenericFile(pName, PreloadFlags(bPreload));
}
int SV_AddDecal(const char *pName, bool bPreload) {
  return sv.PrecacheDecalFile(pName, PreloadFlags(bPreload));
}
int SV_LookupModel(const char *pName) { return sv.LookupModelIndex(pName); }
int SV_SoundIndex(const char *pName) { return sv.LookupSoundIndex(pName); }
int SV_LookupGeneric(const char *pName) { return sv.LookupGenericIndex(pName); }
int SV_LookupDecal(const char *pName) { return sv.LookupDecalIndex(pName); }

// --- Statistics ----------------------------------------------------------------

void CGameServer::DumpPrecacheStats(INetworkStringTable *table) {
  if (!table) {
    ConMsg("Can only dump stats when active in a level\n");
    return;
  }
  CPrecacheItem *pItems = nullptr;
  int nItems = 0;
  if (table == m_pModelPrecacheTable) {
    pItems = model_precache;
    nItems = MAX_MODELS;
  } else if (table == m_pGenericPrecacheTable) {
    pItems = generic_precache;
    nItems = MAX_GENERIC;
  } else if (table == m_pSoundPrecacheTable) {
    pItems = sound_precache;
    nItems = MAX_SOUNDS;
  } else if (table == m_pDecalPrecacheTable) {
    pItems = decal_precache;
    nItems = MAX_BASE_DECALS;
  }
  if (!pItems)
    return;

  const int nStrings = table->GetNumStrings();
  ConMsg("\n");
  ConMsg("Precache table %s:  %i of %i slots used\n", table->GetTableName(), nStrings,
         table->GetMaxStrings());
  for (int i = 0; i < nStrings && i < nItems; ++i) {
    const char *pName = table->GetString(i);
    int length = 0;
    const void *pData = table->GetStringUserData(i, &length);
    if (pData && length != 1)
      Sys_Error("CGameServer::DumpPrecacheStats: invalid CPrecacheUserData length (%d)", length);
    if (!pName || !pData)
      continue;
    const CPrecacheItem &item = pItems[i];
    ConMsg("%03i:  %s (%s):   ", i, pName, PrecacheFlagsText(*static_cast<const unsigned char *>(pData)));
    if (item.GetReferenceCount() > 0)
      ConMsg(" %i refs, first %.2f mru %.2f\n", item.GetReferenceCount(), item.GetFirstReference(),
             item.GetMostRecentReference());
    else
      ConMsg(" never used\n");
  }
  ConMsg("\n");
}

namespace {

void SV_PrecacheInfo_f(const CCommand &args) {
  struct Table {
    const char *pName;
    INetworkStringTable *pTable;
  };
  const Table tables[] = {{"generic", sv.GetGenericPrecacheTable()},
                          {"decal", sv.GetDecalPrecacheTable()},
                          {"sound", sv.GetSoundPrecacheTable()},
                          {"model", sv.GetModelPrecacheTable()}};
  if (args.ArgC() == 2) {
    for (const Table &t : tables) {
      if (!Q_stricmp(args[1], t.pName)) {
        sv.DumpPrecacheStats(t.pTable);
        return;
      }
    }
  }
  for (const Table &t : tables)
    sv.DumpPrecacheStats(t.pTable);
}

} // namespace

ConCommand sv_precacheinfo("sv_precacheinfo", SV_PrecacheInfo_f, "Show precache info.");
