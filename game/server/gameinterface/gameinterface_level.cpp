// Level start and end, the restore helpers and the save entry points.
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "gameinterface/gameinterface_local.h"

#include "benchmark/serverbenchmark.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gamesystems/igamesystem.h"
#include "querycache/querycache.h"
#include "mapentities/mapentities.h"
#include "seams/engine_server_seam.h"
#include "seams/library_systems_seam.h"
#include "seams/mdlcache_lock.h"
#include "strings/globalstate.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "ihandleentity.h"
#include "globalvars.h"
#include "networkstringtabledefs.h"

#include <cstring>
#include <memory>

extern INetworkStringTable *g_pStringTableInfoPanel;

namespace {

ConVar sv_autosave("sv_autosave", "1", 0,
                   "Set to 1 to autosave game on level transition. Does not affect autosave triggers.");
ConVar sv_unlockedchapters("sv_unlockedchapters", "1", FCVAR_ARCHIVE, "highest chapter reached");

// An empty, absolute or climbing file name puts the default back.
void ValidateInfoFileName(IConVar *pVar, const char *, float) {
  ConVar *pConVar = static_cast<ConVar *>(pVar);
  const char *pName = pConVar->GetString();
  const bool bAbsolute = pName[0] == '/' || pName[0] == '\\' ||
                         (((pName[0] | 0x20) >= 'a' && (pName[0] | 0x20) <= 'z') && pName[1] == ':');
  if (!pName[0] || bAbsolute || strstr(pName, ".."))
    pConVar->SetValue(pConVar->GetDefault());
}

ConVar motdfile("motdfile", "motd.txt", FCVAR_BIT19, "The MOTD file to load.", ValidateInfoFileName);
ConVar hostfile("hostfile", "host.txt", FCVAR_BIT19, "The HOST file to load.", ValidateInfoFileName);

// Adds one info file to the "InfoPanel" table under its entry name.
void LoadInfoFile(const char *pEntryName, const char *pFileName) {
  if (!filesystem || !g_pStringTableInfoPanel)
    return;
  const unsigned int size = filesystem->Size(pFileName, "GAME");
  if (size < 1 || size > 2046) {
    DevMsg("Invalid file size for %s\n", pFileName);
    return;
  }
  FileHandle_t file = filesystem->Open(pFileName, "rb", "GAME");
  if (!file)
    return;
  std::unique_ptr<char[]> data(new char[size + 1]);
  const int read = filesystem->Read(data.get(), int(size), file);
  filesystem->Close(file);
  if (read != int(size))
    return;
  data[size] = 0;
  g_pStringTableInfoPanel->AddString(true, pEntryName, int(size) + 1, data.get());
}

} // namespace

void CServerGameDLL::LoadMessageOfTheDay() {
  LoadInfoFile("motd", motdfile.GetString());
  LoadInfoFile("hostfile", hostfile.GetString());
}

bool CServerGameDLL::LevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel,
                               const char *pLandmarkName, bool loadGame, bool background) {
  // Wind vectors and chapters come with the effect entities and the
  // product's chapter table, which has no rows yet.
  if (loadGame) {
    gpGlobals->eLoadType = pOldLevel ? MapLoad_Transition : MapLoad_LoadGame;
    BeginRestoreEntities();
    if (!EngineServer_LoadGameState(pMapName, true)) {
      if (!pOldLevel)
        return false;
      MapEntity_ParseAllEntities(pMapEntities, nullptr, false);
    }
    if (pOldLevel)
      EngineServer_LoadAdjacentEnts(pOldLevel, pLandmarkName);
    if (g_ServerEntry.m_bOverrideLoadGameEnts)
      EngineServer_ClearSaveDirAfterClientLoad();
    // The level-transition autosave comes with the logic_autosave entity.
  } else {
    gpGlobals->eLoadType = background ? MapLoad_Background : MapLoad_NewGame;
    MapEntityRefs_Clear();
    CMapLoadEntityFilter filter;
    MapEntity_ParseAllEntities(pMapEntities, &filter, false);
    g_pServerBenchmark->CheckCommandLineStart();
  }

  LoadMessageOfTheDay();
  gEntList.CleanupDeleteList();
  AITalkSemaphores_Release();
  m_fAutoSaveDangerousTime = 0;
  m_fAutoSaveDangerousMinHealthToCommit = 0;
  g_ServerEntry.m_bOverrideLoadGameEnts = false;
  GameRules_LevelInitPostEntity();
  return true;
}

void CServerGameDLL::ServerActivate(edict_t *, int, int) {
  if (g_ServerEntry.m_bRestoring)
    return;
  if (gEntList.ResetDeleteList() != 0)
    Msg("ERROR: Entity delete queue not empty on level start!\n");
  ActivateAllEntities();
  IGameSystem::LevelInitPostEntityAllSystems();
  CBaseEntity::SetAllowPrecache(false);
  if (ServerDeveloperVar() && !ServerDeveloperVar()->GetInt()) {
    if (ConVar *pThinkLimit = g_pCVar ? g_pCVar->FindVar("think_limit") : nullptr)
      pThinkLimit->SetValue(0);
  }
  NavMesh_Load();
}

void CServerGameDLL::LevelShutdown() {
  MDLCACHE_CRITICAL_SECTION();
  IGameSystem::LevelShutdownPreEntityAllSystems();
  gEntList.Clear();
  QueryCache_Reset();
  IGameSystem::LevelShutdownPostEntityAllSystems();
  CBaseEntity::SetAllowPrecache(false);
  NavMesh_Reset();
  g_ServerEntry.m_nCurrentChapter = -1;
}

void BeginRestoreEntities() {
  if (g_ServerEntry.m_bRestoring) {
    DevMsg("BeginRestoreEntities without previous EndRestoreEntities.\n");
    gEntList.CleanupDeleteList();
  }
  g_ServerEntry.m_RestoredEntities.RemoveAll();
  g_ServerEntry.m_bRestoring = true;
  CBaseEntity::SetAllowPrecache(true);
}

void EndRestoreEntities() {
  if (!g_ServerEntry.m_bRestoring)
    return;
  // The entities' own OnRestore comes with the entity lifecycle.
  g_ServerEntry.m_RestoredEntities.RemoveAll();
  IGameSystem::OnRestoreAllSystems();
  g_ServerEntry.m_bRestoring = false;
  gEntList.CleanupDeleteList();
  g_ServerGameDLL.ServerActivate(nullptr, 0, 0);
  CBaseEntity::SetAllowPrecache(false);
}

void AddRestoredEntity(IHandleEntity *pEntity) {
  if (pEntity)
    g_ServerEntry.m_RestoredEntities.AddToTail(pEntity->GetRefEHandle());
}

bool CServerGameDLL::IsRestoring() { return g_ServerEntry.m_bRestoring; }

// The save entry points come with save/restore; until then nothing is
// written and nothing read.
CSaveRestoreData *CServerGameDLL::SaveInit(int) { return nullptr; }
void CServerGameDLL::SaveWriteFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *, int) {}
void CServerGameDLL::SaveReadFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *, int) {}
void CServerGameDLL::SaveGlobalState(CSaveRestoreData *pSaveData) { ::SaveGlobalState(pSaveData); }
void CServerGameDLL::RestoreGlobalState(CSaveRestoreData *pSaveData) { ::RestoreGlobalState(pSaveData); }
void CServerGameDLL::PreSave(CSaveRestoreData *) {}
void CServerGameDLL::Save(CSaveRestoreData *) {}
void CServerGameDLL::WriteSaveHeaders(CSaveRestoreData *) {}
void CServerGameDLL::ReadRestoreHeaders(CSaveRestoreData *) {}
void CServerGameDLL::Restore(CSaveRestoreData *, bool) {}
int CServerGameDLL::CreateEntityTransitionList(CSaveRestoreData *, int) { return 0; }
void CServerGameDLL::BuildAdjacentMapList() {}

void CServerGameDLL::GetSaveComment(char *comment, int maxlength, float flMinutes, float flSeconds, bool bNoTime) {
  if (!comment || maxlength <= 0)
    return;
  // The product's chapter table has no rows: the map name is the comment.
  const char *pName = gpGlobals ? STRING(gpGlobals->mapname) : "";
  if (bNoTime) {
    Q_snprintf(comment, maxlength, "%-64.64s", pName);
    return;
  }
  int minutes = int(flMinutes + flSeconds / 60.0f);
  int seconds = int(flSeconds) % 60;
  if (minutes >= 1000) {
    minutes = 999;
    seconds = 59;
  }
  Q_snprintf(comment, maxlength, "%-64.64s %03d:%02d", pName, minutes, seconds);
}
