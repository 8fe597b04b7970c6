// The server library's entry: start-up and shutdown of the library and the
// game, the network string tables and the engine's queries. The level and
// the frame are in gameinterface_level.cpp and gameinterface_frame.cpp.
#include "gameinterface/gameinterface.h"

#include "entityio/eventqueue.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface_local.h"

#include "gamesystems/igamesystem.h"
#include "querycache/querycache.h"
#include "seams/engine_server_seam.h"
#include "seams/library_systems_seam.h"
#include "sendtables/dt_send_builders.h"
#include "serverclass/serverclasslist.h"
#include "stats/textstatsmgr.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"
#include "usermessages/usermessages.h"

#include "appframework/iappsystem.h"
#include "edict.h"
#include "eiface.h"
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "globalvars.h"
#include "icvar.h"
#include "igameevents.h"
#include "mathlib/mathlib_init.h"
#include "networkstringtabledefs.h"
#include "soundemitkit/isoundemitkit.h"

#include <iterator>

CGlobalVars *gpGlobals = nullptr;
CServerGameDLL g_ServerGameDLL;
ServerEntryState g_ServerEntry;

INetworkStringTable *g_pStringTableParticleEffectNames = nullptr;
INetworkStringTable *g_pStringTableExtraParticleFiles = nullptr;
INetworkStringTable *g_pStringTableEffectDispatch = nullptr;
INetworkStringTable *g_pStringTableMguiScreen = nullptr;
INetworkStringTable *g_pStringTableMaterials = nullptr;
INetworkStringTable *g_pStringTableInfoPanel = nullptr;
INetworkStringTable *g_pStringTableClientSideChoreoScenes = nullptr;
INetworkStringTable *g_pStringTableMovies = nullptr;

namespace {

ConVar sv_threaded_init("sv_threaded_init", "0", 0, "parse particle files on a worker during start-up");

// Spectator modes outside 0-2 fall back to 1.
void ValidateForceCamera(IConVar *pVar, const char *, float) {
  ConVar *pConVar = static_cast<ConVar *>(pVar);
  if (pConVar->GetInt() < 0 || pConVar->GetInt() > 2)
    pConVar->SetValue(1);
}
ConVar mp_forcecamera("mp_forcecamera", "1", FCVAR_REPLICATED, "Restricts spectator modes for dead players",
                      ValidateForceCamera);

ConCommand server_game_time(
    "server_game_time", [] { Msg("Server game time: %f\n", gpGlobals ? gpGlobals->curtime : 0.0f); },
    "Gives the game time in seconds (server's curtime)");

// Looked up at start-up; "sv_cheats" is required.
ConVar *s_pDeveloper = nullptr;
ConVar *s_pCheats = nullptr;
ConVar *s_pCommentary = nullptr;
ConVar *s_pHostThreadMode = nullptr;
ConVar *s_pMaxReplay = nullptr;

// The systems added by hand, in start-up order.
IGameSystem *const *HandAddedSystems(int &count) {
  static IGameSystem *const s_Systems[] = {GameStringSystem(),        PhysicsGameSystem(),
                                           PrecacheRegisterSystem(),  PostFrameNavigationSystem(),
                                           GameEventLogSystem(),      GVTVDirectorSystem(),
                                           SoundEmitterGameSystem()};
  count = int(std::size(s_Systems));
  return s_Systems;
}

} // namespace

IServerGameDLL *GetServerGameDLL() { return &g_ServerGameDLL; }
bool IsRestoring() { return g_ServerEntry.m_bRestoring; }
void SetOverrideLoadGameEntities(bool bOverride) { g_ServerEntry.m_bOverrideLoadGameEnts = bOverride; }
int CurrentChapter() { return g_ServerEntry.m_nCurrentChapter; }
bool IsServerLogEnabled() { return g_ServerEntry.m_bIsLogging; }
ConVar *ServerDeveloperVar() { return s_pDeveloper; }
bool ServerDeveloperOn() { return s_pDeveloper && s_pDeveloper->GetInt() != 0; }
ConVar *ServerCommentaryVar() { return s_pCommentary; }

bool CServerGameDLL::DLLInit(CreateInterfaceFn appSystemFactory, CreateInterfaceFn physicsFactory,
                             CreateInterfaceFn fileSystemFactory, CGlobalVars *pGlobals) {
  COM_TimestampedLog("ConnectBasis1/2/3Libraries - Start");
  ConnectBasis1Libraries(&appSystemFactory, 1);
  COM_TimestampedLog("ConnectBasis1/2/3Libraries - Finish");
  if (!g_pCVar)
    return false;

  COM_TimestampedLog("Factories - Start");
  if (!AcquireEngineInterfaces(appSystemFactory, fileSystemFactory))
    return false;
  COM_TimestampedLog("Factories - Finish");

  COM_TimestampedLog("soundemitterbase->Connect");
  if (!static_cast<IAppSystem *>(soundemitterbase)->Connect(appSystemFactory))
    return false;

  g_ServerEntry.m_bHeadTracking = CommandLine()->FindParm("-headtracking") != 0;
  gpGlobals = pGlobals;
  g_pSharedChangeInfo = engine->GetSharedEdictChangeInfo();

  COM_TimestampedLog("MathLib_Init");
  MathLib_Init(2.2f, 2.2f, 0.0f, 2, true, true, true, true);

  g_AppSystemFactory = appSystemFactory;
  g_PhysicsFactory = physicsFactory;
  g_FileSystemFactory = fileSystemFactory;
  COM_TimestampedLog("gameeventmanager->LoadEventsFromFile");
  gameeventmanager->LoadEventsFromFile("resource/gameevents.res");

  COM_TimestampedLog("InitializeCvars");
  InitializeServerCvars(appSystemFactory);
  s_pDeveloper = g_pCVar->FindVar("developer");

  COM_TimestampedLog("g_pParticleSystemMgr->Init");
  if (!ParticleSystemMgr_Init(!EngineServer_IsCreatingXboxReslist()))
    return false;

  s_pCheats = g_pCVar->FindVar("sv_cheats");
  if (!s_pCheats)
    return false;
  s_pCommentary = g_pCVar->FindVar("commentary");
  s_pHostThreadMode = g_pCVar->FindVar("host_thread_mode");
  s_pMaxReplay = g_pCVar->FindVar("sv_maxreplay");

  COM_TimestampedLog("g_pGameSaveRestoreBlockSet");
  SaveRestoreBlockSet_AddDefaultHandlers();

  // Parsing on a worker waits for a thread-pool job whose only work would
  // be the particle files; until they exist both settings parse here.
  COM_TimestampedLog("ParseParticleEffects");
  ParseParticleEffects();
  COM_TimestampedLog("InitGameSystems - Start");
  InitGameSystems();
  COM_TimestampedLog("InitGameSystems - Finish");

  AcquireDebugOverlay(appSystemFactory);
  GameStatsUploader_InitConnection();
  return true;
}

bool CServerGameDLL::InitGameSystems() {
  int count = 0;
  IGameSystem *const *ppSystems = HandAddedSystems(count);
  for (int i = 0; i < count; ++i)
    IGameSystem::Add(ppSystems[i]);
  if (enginemgui) {
    if (!ConnectServerMGui())
      return false;
    g_ServerEntry.m_bEngineMGuiConnected = true;
  }
  gameeventmanager->LoadEventsFromFile("resource/ModEvents.res");
  int nOrder = 0;
  const char *const *ppOrder = AutoGameSystemOrder(nOrder);
  IGameSystem::SetConstructionOrder(ppOrder, nOrder);
  if (!IGameSystem::InitAllSystems())
    return false;
  if (!EngineServer_IsCreatingXboxReslist() && !ModelSoundsCache_Init())
    return false;
  QueryCache_Reset();
  NavMesh_Create();
  GameStatsUploader_InitConnection();
  return true;
}

bool CServerGameDLL::PostInit() {
  IGameSystem::PostInitAllSystems();
  if (EngineServer_IsDedicatedServer())
    return true;
  return enginemgui ? ServerMGuiPanelReady() : false;
}

bool CServerGameDLL::GameInit() {
  ResetGlobalState();
  EngineServer_ServerCommand("exec game.cfg\n");
  EngineServer_ServerExecute();
  if (IGameEvent *pEvent = gameeventmanager->CreateEvent("game_init"))
    gameeventmanager->FireEvent(pEvent);
  return true;
}

void CServerGameDLL::GameShutdown() { ResetGlobalState(); }

void CServerGameDLL::DLLShutdown() {
  if (!EngineServer_IsCreatingXboxReslist())
    ModelSoundsCache_SaveIfChanged();
  SaveRestoreBlockSet_RemoveDefaultHandlers();
  WriteStatsReport();
  IGameSystem::ShutdownAllSystems();
  g_EventQueue.Clear();
  // The systems added by hand leave the registry, so that a later start in
  // the same process finds the list as the first one did.
  int count = 0;
  IGameSystem *const *ppSystems = HandAddedSystems(count);
  for (int i = 0; i < count; ++i)
    IGameSystem::Remove(ppSystems[i]);
  if (g_ServerEntry.m_bEngineMGuiConnected)
    FlushServerMGui();
  g_ServerEntry.m_bEngineMGuiConnected = false;
  g_ServerEntry.m_bRestoring = false;
  g_ServerEntry.m_RestoredEntities.Purge();
  NavMesh_Delete();
  ShutdownServerCvars();
  s_pDeveloper = s_pCheats = s_pCommentary = s_pHostThreadMode = s_pMaxReplay = nullptr;
  gpGlobals = nullptr;
  ForgetEngineInterfaces();
  DisconnectBasis1Libraries();
}

float CServerGameDLL::GetTickInterval() const {
  float tickinterval = 1.0f / 60;
  // A rate of 10 or below would make ticks too long to simulate.
  const int tickrate = CommandLine()->ParmValue("-tickrate", 0);
  if (tickrate > 10)
    tickinterval = 1.0f / tickrate;
  return tickinterval;
}

ServerClass *CServerGameDLL::GetAllServerClasses() { return g_pServerClassHead; }

void CServerGameDLL::CreateNetworkStringTables() {
  struct Table {
    const char *m_pName;
    int m_nMaxEntries;
    bool m_bMapDictionary;
    const char *m_pFirstEntry;
    INetworkStringTable **m_ppTable;
  };
  const Table kTables[] = {
      {"ExtraParticleFilesTable", 1024, true, nullptr, &g_pStringTableExtraParticleFiles},
      {"ParticleEffectNames", 1024, true, "error", &g_pStringTableParticleEffectNames},
      {"EffectDispatch", 1024, false, "error", &g_pStringTableEffectDispatch},
      {"MguiScreen", 256, false, nullptr, &g_pStringTableMguiScreen},
      {"Materials", 1024, true, "debug/debugempty", &g_pStringTableMaterials},
      {"InfoPanel", 128, false, nullptr, &g_pStringTableInfoPanel},
      {"Scenes", 8192, true, nullptr, &g_pStringTableClientSideChoreoScenes},
      {"Movies", 16, true, nullptr, &g_pStringTableMovies},
  };
  for (const Table &table : kTables) {
    *table.m_ppTable = networkstringtable->CreateStringTable(table.m_pName, table.m_nMaxEntries, 0, 0,
                                                             table.m_bMapDictionary);
    if (*table.m_ppTable && table.m_pFirstEntry)
      (*table.m_ppTable)->AddString(true, table.m_pFirstEntry);
  }
}

bool CServerGameDLL::GetUserMessageInfo(int msg_type, char *name, int maxnamelength, int &size) {
  // The index comes from the engine: test it before the getters, which
  // treat a bad index as fatal.
  if (!usermessages->IsValidIndex(msg_type))
    return false;
  Q_strncpy(name, usermessages->GetUserMessageName(msg_type), maxnamelength);
  size = usermessages->GetUserMessageSize(msg_type);
  return true;
}
CStandardSendProxies *CServerGameDLL::GetStandardSendProxies() { return ::GetStandardSendProxies(); }

bool CServerGameDLL::ShouldHideServer() {
  if (s_pCommentary && s_pCommentary->GetBool())
    return true;
  return gpGlobals && gpGlobals->eLoadType == MapLoad_Background;
}

void CServerGameDLL::InvalidateMdlCache() {}
void CServerGameDLL::AcquireCastworkInterface() {}
void CServerGameDLL::ApplyGameSettings(KeyValues *) {}

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CServerGameDLL, IServerGameDLL, INTERFACEVERSION_SERVERGAMEDLL, g_ServerGameDLL);
