// Spawning a map on the game server: the previous level goes, the map and
// its collision world load, the edicts and the network string tables are
// made, and the server waits in the loading state for activation.
#include "server.h"
#include "sv_client.h"
#include "sv_edict.h"

#include "sv_cvars.h"
#include "sv_log.h"

#include "basis0/dbg.h"
#include "gvtv/gvtvserver.h"
#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "cmodel/cmodel.h"
#include "cmodel/mapcrc.h"
#include "edict.h"
#include "filesystem.h"
#include "framesnapshot.h"
#include "host/cheatcodes.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_neighbours.h"
#include "host/host_version.h"
#include "host/hunk.h"
#include "host/sys.h"
#include "host/sys_fpsmax.h"
#include "host/testscript.h"
#include "iservergamedll.h"
#include "net/net.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtable_dictionarymanager.h"
#include "networktables/networkstringtablecontainer.h"
#include "render/imodelloader.h"
#include "render/model.h"
#include "render/staticpropmgr.h"
#include "sv_edict.h"
#include "ui/enginemgui.h"

#include <algorithm>
#include <cstring>

namespace {

// Loading progress stages of a spawn, in order.
enum SpawnProgress {
  kProgressSpawn = 2,
  kProgressMapCRC = 4,
  kProgressClientCRC = 5,
  kProgressStringTables = 6,
  kProgressWorldModel = 7,
  kProgressClearWorld = 8,
};

// The engine's skill counter: nothing sets it, so "skill" falls back to its
// minimum at every spawn.
int s_nSkillLevel = 0;

void UpdateProgress(int nStage) {
  if (EngineMGui())
    EngineMGui()->UpdateProgressBar(nStage);
}

void PublishGlobals() {
  g_ServerGlobals.coop = coop.GetBool();
  g_ServerGlobals.deathmatch = !coop.GetBool() && deathmatch.GetBool();
  g_ServerGlobals.mapname = MAKE_STRING(sv.m_szMapName[0] ? sv.m_szMapName : nullptr);
  g_ServerGlobals.startspot = MAKE_STRING(sv.m_szStartspot[0] ? sv.m_szStartspot : nullptr);
}

void FireServerSpawn() {
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("server_spawn");
  if (!pEvent)
    return;
  char gameDir[256];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  pEvent->SetString("hostname", hostname.GetString());
  pEvent->SetString("address", NET_LocalAddress().ToString(false));
  pEvent->SetInt("port", sv.GetUDPPort());
  pEvent->SetString("game", gameDir);
  pEvent->SetString("mapname", sv.GetMapName());
  pEvent->SetInt("maxplayers", sv.GetMaxClients());
  pEvent->SetInt("password", 0);
  pEvent->SetString("os", "WIN32");
  pEvent->SetInt("dedicated", sv.IsDedicated() ? 1 : 0);
  g_GameEventManager.FireEvent(pEvent);
}

// The first tick of a level: one second in, or -servertime seconds in.
int FirstTickCount(float flTickInterval) {
  const float flServerTime = CommandLine()->ParmValue("-servertime", -1.0f);
  if (flServerTime >= 0.0f)
    return std::max(1, int(flServerTime / flTickInterval) + 1);
  return 1 + int(1.0f / flTickInterval);
}

} // namespace

bool SV_SpawnServer(const char *pMapName, const char *pStartspot) {
  if (sv.IsDedicated())
    fps_max.SetValue(30);
  sv.SetupPureWhitelist(pMapName);

  COM_TimestampedLog("SV_SpawnServer(%s)", pMapName);
  UpdateProgress(kProgressSpawn);
  g_Log.Open();
  g_Log.Printf("Loading map \"%s\"\n", pMapName);
  g_Log.PrintServerVars();

  if (pStartspot && !pStartspot[0])
    pStartspot = nullptr;
  if (pStartspot)
    ConMsg("Spawn Server: %s: [%s]\n", pMapName, pStartspot);
  else
    ConMsg("Spawn Server: %s\n", pMapName);

  ++sv.m_nSpawnCount;

  deathmatch.SetValue(sv.IsMultiplayer() ? 1 : 0);
  if (coop.GetBool())
    deathmatch.SetValue(0);
  skill.SetValue(std::clamp(s_nSkillLevel, 0, 3));

  COM_TimestampedLog("StaticPropMgr()->LevelShutdown()");
  StaticPropMgr()->LevelShutdown();
  if (g_pRelayServer && !g_pRelayServer->IsMasterProxy())
    g_pRelayServer->Shutdown();

  COM_TimestampedLog("Host_FreeToLowMark");
  Host_FreeStateAndWorld(true);
  Host_FreeToLowMark(true);
  g_ServerGlobals.mapversion = 0;

  COM_TimestampedLog("sv.Clear()");
  sv.Clear();
  COM_TimestampedLog("framesnapshotmanager->LevelChanged()");
  framesnapshotmanager.LevelChanged();

  Q_strncpy(sv.m_szMapName, pMapName, sizeof(sv.m_szMapName));
  Q_strncpy(sv.m_szStartspot, pStartspot ? pStartspot : "", sizeof(sv.m_szStartspot));

  sv.max_edicts = MAX_EDICTS;
  g_ServerGlobals.maxEntities = sv.max_edicts;
  g_ServerGlobals.maxClients = sv.GetMaxClients();
  g_ServerGlobals.network_protocol = GetHostVersion();
  sv.num_edicts = sv.GetMaxClients() + 1;

  COM_TimestampedLog("SV_AllocateEdicts");
  SV_AllocateEdicts(MAX_EDICTS, sv.GetMaxClients());
  g_ServerGlobals.pEdicts = sv.edicts;
  sv.allowsignonwrites = true;
  sv.m_nServerClasses = 0;
  sv.m_nServerClassBits = 0;
  sv.AssignClassIds();

  COM_TimestampedLog("Set up players");
  // Players kept over a level change hold their edict in the new array.
  for (int i = 1; i <= sv.GetMaxClients(); ++i) {
    if (i - 1 < sv.GetClientCount())
      static_cast<CGameClient *>(sv.GetClient(i - 1))->m_pEdict = &sv.edicts[i];
    InitializeEntityDLLFields(&sv.edicts[i]);
  }
  COM_TimestampedLog("Set up players(done)");

  sv.m_State = ss_loading;
  sv.SendPendingReservationReply();

  sv.m_flTickInterval = host_state.interval_per_tick;
  sv.m_nTickCount = FirstTickCount(sv.m_flTickInterval);
  g_ServerGlobals.tickcount = sv.m_nTickCount;
  g_ServerGlobals.curtime = sv.GetTime();

  char mapFile[MAX_PATH];
  Q_snprintf(mapFile, sizeof(mapFile), "maps/%s.bsp", sv.m_szMapName);
  if (!CommandLine()->FindParm("-allowstalezip") && g_pFullFileSystem &&
      g_pFullFileSystem->FileExists("stale.txt", "GAME"))
    Warning("This map is not final!!  Needs to be rebuilt without -keepstalezip and without -onlyents\n");

  COM_TimestampedLog("modelloader->GetModelForName(%s) -- Start", mapFile);
  model_t *pWorld =
      g_pModelLoader ? g_pModelLoader->GetModelForName(mapFile, IModelLoader::FMODELLOADER_SERVER) : nullptr;
  if (!pWorld) {
    ConMsg("Couldn't spawn server %s\n", mapFile);
    sv.m_State = ss_dead;
    return false;
  }
  host_state.SetWorldModel(pWorld);
  COM_TimestampedLog("modelloader->GetModelForName(%s) -- Finished", mapFile);

  if (sv.IsMultiplayer()) {
    UpdateProgress(kProgressMapCRC);
    CRC32_t mapCRC;
    CRC32_Init(&mapCRC);
    if (!CRC_MapFile(&mapCRC, mapFile)) {
      ConMsg("Couldn't CRC server map: %s\n", mapFile);
      sv.m_State = ss_dead;
      return false;
    }
    sv.m_nMapCRC = CRC32_Final(mapCRC);
    UpdateProgress(kProgressClientCRC);
    CRC32_t clientCRC;
    CRC32_Init(&clientCRC);
    sv.m_nClientLibCRC = CRC_File(&clientCRC, "bin\\client.dll") ? CRC32_Final(clientCRC) : uint32_t(-1);
  } else {
    sv.m_nMapCRC = 0;
    sv.m_nClientLibCRC = 0;
  }

  sv.m_pStringTables = networkStringTableContainerServer;
  COM_TimestampedLog("SV_CreateNetworkStringTables");
  UpdateProgress(kProgressStringTables);
  g_pStringTableDictionary->OnLevelLoadStart(sv.m_szMapName, nullptr);
  sv.m_pStringTables->RemoveAllTables();
  sv.m_pStringTables->AllowCreation(true);
  SV_CreateNetworkStringTables();
  if (serverGameDLL)
    serverGameDLL->CreateNetworkStringTables();
  sv.m_pStringTables->AllowCreation(false);
  sv.m_nDictionaryValue = int(g_pStringTableDictionary->GetCRC());

  sv.PrecacheModel("", 0);
  sv.PrecacheGenericFile("", 0);
  sv.PrecacheSound("", 0);

  COM_TimestampedLog("Precache world model (%s)", mapFile);
  UpdateProgress(kProgressWorldModel);
  sv.PrecacheModel(mapFile, RES_FATALIFMISSING | RES_PRELOAD, pWorld);

  COM_TimestampedLog("Precache brush models");
  char inlineName[16];
  for (int i = 1; i < CM_NumInlineModels(); ++i) {
    Q_snprintf(inlineName, sizeof(inlineName), "*%i", i);
    sv.PrecacheModel(inlineName, RES_FATALIFMISSING | RES_PRELOAD,
                     g_pModelLoader->GetModelForName(inlineName, IModelLoader::FMODELLOADER_SERVER));
  }

  UpdateProgress(kProgressClearWorld);
  COM_TimestampedLog("SV_ClearWorld");

  COM_TimestampedLog("InitializeEntityDLLFields");
  InitializeEntityDLLFields(&sv.edicts[0]);
  sv.edicts[0].m_fStateFlags &= ~FL_EDICT_FREE;

  PublishGlobals();
  GetTestScriptMgr()->CheckPoint("map_load");
  FireServerSpawn();

  COM_TimestampedLog("SV_SpawnServer -- Finished");
  return true;
}

void SV_CreateNetworkStringTables() {
  CNetworkStringTableContainer *pTables = sv.m_pStringTables;
  pTables->SetTick(sv.m_nTickCount);
  sv.m_pDownloadableFileTable = pTables->CreateStringTable("downloadables", 8192, 0, 0, true);
  sv.m_pModelPrecacheTable = pTables->CreateStringTable("modelprecache", 1024, 1, 2, true);
  sv.m_pGenericPrecacheTable = pTables->CreateStringTable("genericprecache", 512, 1, 2, true);
  sv.m_pSoundPrecacheTable = pTables->CreateStringTable("soundprecache", 8192, 1, 2, true);
  sv.m_pDecalPrecacheTable = pTables->CreateStringTable("decalprecache", 512, 1, 2, true);
  sv.m_pInstanceBaselineTable = pTables->CreateStringTable("instancebaseline", 1024);
  sv.m_pLightStyleTable = pTables->CreateStringTable("lightstyles", 64);
  sv.m_pUserInfoTable = pTables->CreateStringTable("userinfo", 64);
  sv.m_pServerQueryInfoTable = pTables->CreateStringTable("server_query_info", 4);

  // The query port travels widened to 32 bits.
  const int32_t nQueryPort = sv.GetUDPPort();
  sv.m_pServerQueryInfoTable->AddString(true, "QueryPort", int(sizeof(nQueryPort)), &nQueryPort);
  sv.PublishPureWhitelist();

  char name[8];
  for (int i = 0; i < 64; ++i) {
    Q_snprintf(name, sizeof(name), "%d", i);
    sv.m_pLightStyleTable->AddString(true, name);
  }
  for (int i = 0; i < 64; ++i) {
    Q_snprintf(name, sizeof(name), "%d", i);
    sv.m_pUserInfoTable->AddString(true, name);
  }
  DownloadList_Start(sv.m_szMapName);
}

void SV_InstallClientStringTableMirrors() {
  CNetworkStringTableContainer *pServer = networkStringTableContainerServer;
  for (int i = 0; i < pServer->GetNumTables(); ++i) {
    INetworkStringTable *pTable = pServer->GetTable(i);
    if (!networkStringTableContainerClient->FindTable(pTable->GetTableName()))
      DevMsg("SV_InstallClientStringTableMirrors! Missing client table \"%s\".\n ", pTable->GetTableName());
  }
  pServer->SetMirrorTables(networkStringTableContainerClient);
}
