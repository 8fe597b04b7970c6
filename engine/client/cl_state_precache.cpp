// The client state's string tables and its precache items: which tables it
// keeps for itself, the items their entries stand for, and the report.
#include "client.h"

#include "cl_dll.h"
#include "cl_main.h"
#include "cl_precache.h"

#include "audio/sound.h"
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_neighbours.h"
#include "host/mapreslistgenerator.h"
#include "networkstringtabledefs.h"
#include "render/imodelloader.h"

ConVar cl_forcepreload("cl_forcepreload", "0", FCVAR_ARCHIVE, "Whether we should force preloading.");

namespace {

// The tables the client state keeps for itself, by name.
struct HookedTable {
  const char *pName;
  INetworkStringTable *CClientState::*pTable;
};
constexpr HookedTable HOOKED_TABLES[] = {
    {"modelprecache", &CClientState::m_pModelTable},
    {"genericprecache", &CClientState::m_pGenericTable},
    {"soundprecache", &CClientState::m_pSoundTable},
    {"decalprecache", &CClientState::m_pDecalTable},
    {"instancebaseline", &CClientState::m_pInstanceBaselineTable},
    {"lightstyles", &CClientState::m_pLightStyleTable},
    {"userinfo", &CClientState::m_pUserInfoTable},
    {"server_query_info", &CClientState::m_pServerStartupTable},
    {"downloadables", &CClientState::m_pDownloadableFileTable},
};

void InstanceBaselineChanged(void *, INetworkStringTable *, int, const char *, const void *) {}

// An index that names an entry of the table now.
bool IsEntry(const INetworkStringTable *pTable, int index) {
  return pTable && index >= 0 && index < pTable->GetNumStrings();
}

// Whether a resource loads at once: never with -nopreload or the kind's own
// switch; with neither "cl_forcepreload" nor -preload, only when flagged.
bool ShouldPreload(INetworkStringTable *pTable, int index, const char *pKindSwitch) {
  const ICommandLine *pCommandLine = CommandLine();
  if (pCommandLine->CheckParm("-nopreload") || pCommandLine->CheckParm(pKindSwitch))
    return false;
  if (cl_forcepreload.GetInt() == 0 && !pCommandLine->CheckParm("-preload"))
    return (CL_GetPrecacheUserData(pTable, index) & RES_PRELOAD) != 0;
  return true;
}

} // namespace

bool CClientState::HookStringTable(const char *pTableName) {
  INetworkStringTable *pTable = FindStringTableByName(pTableName);
  if (pTable) {
    for (const HookedTable &hooked : HOOKED_TABLES) {
      if (!Q_stricmp(pTableName, hooked.pName)) {
        this->*hooked.pTable = pTable;
        return true;
      }
    }
  }
  if (g_ClientDLL)
    g_ClientDLL->InstallStringTableCallback(pTableName);
  return false;
}

void CClientState::InstallTableCallbacks(const char *pTableName) {
  INetworkStringTable *pTable = FindStringTableByName(pTableName);
  if (pTable) {
    static constexpr struct {
      const char *pName;
      pfnStringChanged callback;
    } CALLBACKS[] = {
        {"modelprecache", CL_OnModelPrecacheChanged},
        {"genericprecache", CL_OnGenericPrecacheChanged},
        {"soundprecache", CL_OnSoundPrecacheChanged},
        {"decalprecache", CL_OnDecalPrecacheChanged},
        {"userinfo", CL_OnUserInfoTableChanged},
        {"instancebaseline", InstanceBaselineChanged},
        {"lightstyles", nullptr},
        {"server_query_info", nullptr},
        {"downloadables", nullptr},
    };
    for (const auto &entry : CALLBACKS) {
      if (!Q_stricmp(pTableName, entry.pName)) {
        if (entry.callback)
          pTable->SetStringChangedCallback(nullptr, entry.callback);
        return;
      }
    }
  }
  if (g_ClientDLL)
    g_ClientDLL->InstallStringTableCallback(pTableName);
}

int CClientState::LookupModelIndex(const char *pName) {
  if (!m_pModelTable)
    return -1;
  const int index = m_pModelTable->FindStringIndex(pName);
  return index == INVALID_STRING_INDEX ? -1 : index;
}

int CClientState::LookupSoundIndex(const char *pName) {
  if (!m_pSoundTable)
    return -1;
  const int index = m_pSoundTable->FindStringIndex(pName);
  return index == INVALID_STRING_INDEX ? -1 : index;
}

model_t *CClientState::GetModel(int index) {
  if (index <= 0 || index >= MAX_MODELS || !IsEntry(m_pModelTable, index))
    return nullptr;
  CPrecacheItem &item = m_ModelItems[index];
  if (model_t *pModel = item.GetModel())
    return pModel;

  const char *pName = m_pModelTable->GetString(index);
  if (host_showcachemiss.GetBool())
    ConDMsg("client model cache miss on %s\n", pName);
  model_t *pModel =
      g_pModelLoader ? g_pModelLoader->GetModelForName(pName, IModelLoader::FMODELLOADER_CLIENT) : nullptr;
  if (!pModel && (CL_GetPrecacheUserData(m_pModelTable, index) & RES_FATALIFMISSING)) {
    COM_ExplainDisconnection(true, "Cannot continue without model %s, disconnecting\n", pName);
    Host_Disconnect(true);
  }
  item.SetModel(pModel);
  return pModel;
}

void CClientState::StoreModelItem(int index) {
  if (index <= 0 || index >= MAX_MODELS || !IsEntry(m_pModelTable, index))
    return;
  const char *pName = m_pModelTable->GetString(index);
  if (ShouldPreload(m_pModelTable, index, "-nopreloadmodels"))
    GetModel(index);
  else
    m_ModelItems[index].SetModel(nullptr);
  if (MapReslistGenerator().IsEnabled())
    MapReslistGenerator().OnResourcePrecached(pName);
}

CSfxTable *CClientState::GetSound(int index) {
  if (index <= 0 || index >= MAX_SOUNDS || !IsEntry(m_pSoundTable, index))
    return nullptr;
  CPrecacheItem &item = m_SoundItems[index];
  if (CSfxTable *pSound = item.GetSound())
    return pSound;
  const char *pName = m_pSoundTable->GetString(index);
  if (host_showcachemiss.GetBool())
    ConDMsg("client sound cache miss on %s\n", pName);
  CSfxTable *pSound = S_PrecacheSound(pName);
  item.SetSound(pSound);
  return pSound;
}

void CClientState::StoreSoundItem(int index) {
  if (index <= 0 || index >= MAX_SOUNDS || !IsEntry(m_pSoundTable, index))
    return;
  const char *pName = m_pSoundTable->GetString(index);
  if (ShouldPreload(m_pSoundTable, index, "-nopreloadsounds"))
    GetSound(index);
  else
    m_SoundItems[index].SetSound(nullptr);
  if (MapReslistGenerator().IsEnabled())
    MapReslistGenerator().OnResourcePrecached(pName);
}

const char *CClientState::GetSoundEntryName(int index) {
  if (index < 1 || !IsEntry(m_pSoundTable, index))
    return "";
  const char *pName = m_pSoundTable->GetString(index);
  return pName ? pName : "";
}

void CClientState::StoreGenericItem(int index) {
  if (!m_pGenericTable) {
    ConMsg("Can't SetGeneric( %d ), no precache table [no level loaded?]\n", index);
    return;
  }
  if (index < 0 || index >= MAX_GENERIC || !IsEntry(m_pGenericTable, index))
    return;
  m_GenericItems[index].SetGeneric(m_pGenericTable->GetString(index));
}

void CClientState::StoreDecalItem(int index) {
  if (index < 0 || index >= MAX_BASE_DECALS || !IsEntry(m_pDecalTable, index))
    return;
  const char *pName = m_pDecalTable->GetString(index);
  m_DecalItems[index].SetDecal(pName);
  Decal_SetTextureIndex(index, pName);
}

void CClientState::ResetSoundItems() {
  for (CPrecacheItem &item : m_SoundItems)
    item.SetSound(nullptr);
}

void CClientState::PrintPrecacheReport(const char *pTableName) {
  if (!pTableName || !pTableName[0]) {
    ConMsg("Can only dump stats when active in a level\n");
    return;
  }
  INetworkStringTable *pTable = nullptr;
  CPrecacheItem *pItems = nullptr;
  int nItems = 0;
  if (!Q_strcmp(pTableName, "modelprecache")) {
    pTable = m_pModelTable, pItems = m_ModelItems, nItems = MAX_MODELS;
  } else if (!Q_strcmp(pTableName, "genericprecache")) {
    pTable = m_pGenericTable, pItems = m_GenericItems, nItems = MAX_GENERIC;
  } else if (!Q_strcmp(pTableName, "soundprecache")) {
    pTable = m_pSoundTable, pItems = m_SoundItems, nItems = MAX_SOUNDS;
  } else if (!Q_strcmp(pTableName, "decalprecache")) {
    pTable = m_pDecalTable, pItems = m_DecalItems, nItems = MAX_BASE_DECALS;
  }
  if (!pTable) {
    ConMsg("Precache table '%s' not found.\n", pTableName);
    return;
  }
  ConMsg("\n");
  ConMsg("Precache table %s:  %i of %i slots used\n", pTableName, pTable->GetNumStrings(),
         pTable->GetMaxStrings());
  const int nEntries = pTable->GetNumStrings() < nItems ? pTable->GetNumStrings() : nItems;
  for (int i = 0; i < nEntries; ++i) {
    const char *pName = pTable->GetString(i);
    int length = 0;
    if (!pName || !pTable->GetStringUserData(i, &length))
      continue;
    const CPrecacheItem &item = pItems[i];
    ConMsg("%03i:  %s (%s):   ", i, pName, PrecacheFlagsText(CL_GetPrecacheUserData(pTable, i)));
    if (item.GetReferenceCount() > 0)
      ConMsg(" %i refs, first %.2f mru %.2f\n", item.GetReferenceCount(), item.GetFirstReference(),
             item.GetMostRecentReference());
    else
      ConMsg(" never used\n");
  }
  ConMsg("\n");
}
