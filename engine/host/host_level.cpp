// Level start, change and teardown on the local server, as the host state
// machine carries out its requests.
#include "host.h"

#include "audio/sound.h"
#include "basis0/dbg.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/cl_frame.h"
#include "client/client.h"
#include "console/cmd.h"
#include "cmodel/cmodel.h"
#include "ui/enginemgui.h"
#include "host_cvars.h"
#include "host_local.h"
#include "host_neighbours.h"
#include "hunk.h"
#include "net/net.h"
#include "render/staticpropmgr.h"
#include "saverestore/saverestore_iface.h"
#include "server/server.h"

#include <cmath>

CCommonHostState host_state;
bool mapCommentaryMode = false;

namespace {
// The server's socket among the network sockets.
constexpr int kServerSocket = 1;
int s_nDisconnectDepth = 0;
} // namespace

void CCommonHostState::SetWorldModel(model_t *pModel) {
  if (worldmodel == pModel)
    return;
  worldmodel = pModel;
  worldbrush = pModel ? ModelLoader_GetBrushData(pModel) : nullptr;
}

bool Host_IsSinglePlayerGame() {
  if (sv.IsActive())
    return sv.GetMaxClients() <= 1;
  return GetBaseLocalClient().m_nMaxClients == 1;
}

const char *Host_SetMapVariable(const char *pMapName) {
  static char s_szName[260];
  if (Host_IsDedicatedServer()) {
    Q_strncpy(s_szName, pMapName, sizeof(s_szName));
    return s_szName;
  }
  V_StripExtension(pMapName, s_szName, sizeof(s_szName));
  Q_strncat(s_szName, ".bsp", sizeof(s_szName));
  return s_szName;
}

int Host_DisconnectDepth() { return s_nDisconnectDepth; }

bool Host_NewGame(const char *pMapName, bool bLoadGame, bool bBackgroundLevel, bool bSplitScreenConnect,
                  const char *pOldLevel, const char *pLandmark) {
  COM_TimestampedLog("Host_NewGame");
  host_map.SetValue(Host_SetMapVariable(pMapName));
  SV_ExecGameTypeCfg(pMapName);

  if (!Host_IsDedicatedServer())
    EngineMGui_OnLevelLoadingStarted();
  SCR_BeginLoadingPlaque(pMapName);
  Warning("---- Host_NewGame ----\n");

  MapReslist_OnLevelLoadStart(pMapName);
  DownloadList_Start(pMapName);

  if (!bLoadGame)
    HostState_RunGameInit();

  if (sv.GetMaxClients() > 1) {
    NET_SetMultiplayer(true);
    NET_ListenSocket(kServerSocket, true);
  }

  if (!hostname.GetString()[0]) {
    const char *pUser = Host_IsDedicatedServer() ? "" : CL_PlatformUserName();
    hostname.SetValue(pUser && pUser[0] ? pUser : SV_GameDLLGetGameDescription());
  }

  COM_TimestampedLog("*** Map Load: %s", pMapName);
  HostState_ClearSpawnFailed();
  if (!SV_SpawnServer(pMapName, nullptr)) {
    HostState_SetSpawnFailed();
    return false;
  }

  SV_SetBackgroundLevel(bBackgroundLevel);
  ConColorMsg(Color(0, 255, 0, 0), "Host_NewGame on map %s%s\n", pMapName,
              bBackgroundLevel ? " (background map)" : "");

  SV_SetServerBlockCurTime(SV_GetTime());
  COM_TimestampedLog("serverGameDLL->LevelInit");
  EngineMGui()->UpdateProgressBar(PROGRESS_NEWGAME);
  AudioSourceCache_LevelInit(pMapName);

  SV_PluginsLevelInit(pMapName, CM_EntityString(), pOldLevel, pLandmark, bLoadGame, bBackgroundLevel);

  if (bLoadGame) {
    SV_SetPausedFromSave();
    SV_SetServerBlockCurTime(SV_GetTime());
  }

  if (!SV_ActivateServer())
    return false;

  if (Host_IsDedicatedServer()) {
    // The test-script checkpoint "FinishedMapLoad" comes with the script
    // manager.
  } else {
    COM_TimestampedLog("Stuff 'connect localhost' to console");
    char command[64];
    if (bSplitScreenConnect && CMD_BUFFER_SLOTS > 1)
      Q_snprintf(command, sizeof(command), "connect_splitscreen localhost:%d %d\n", NET_GetUDPPort(kServerSocket),
                 CMD_BUFFER_SLOTS);
    else
      Q_snprintf(command, sizeof(command), "connect localhost:%d\n", NET_GetUDPPort(kServerSocket));
    Cbuf_AddText(0, command);
  }

  if (!bLoadGame && saverestore)
    saverestore->ClearMostRecentlyLoadedFileName();
  SaveRestore_SetElapsed(0, 0);
  DownloadList_Close();
  return true;
}

void Host_Changelevel(bool bSinglePlayer, const char *pMapName, const char *pLandmark) {
  if (!sv.IsActive()) {
    ConMsg("Only the server may changelevel\n");
    return;
  }
  if (CL_IsPlayingDemo()) {
    ConMsg("Changelevel invalid during demo playback\n");
    return;
  }

  if (!Host_IsDedicatedServer())
    EngineMGui_OnLevelLoadingStarted();
  SCR_BeginLoadingPlaque(pMapName);
  // The file system's writes complete as they are made: nothing is queued.
  S_StopAllSounds(true);

  host_map.SetValue(Host_SetMapVariable(pMapName));
  char newMap[96];
  char landmark[96];
  Q_strncpy(newMap, pMapName, sizeof(newMap));
  Q_strncpy(landmark, pLandmark ? pLandmark : "", sizeof(landmark));

  Warning("---- Host_Changelevel ----\n");
  if (saverestore)
    saverestore->SetIsXSave(false);

  // Play time carries across levels in the save system's counters.
  int nMinutes = 0;
  int nSeconds = 0;
  if (saverestore) {
    nSeconds = saverestore->GetMostRecentElapsedSeconds() +
               int(SV_GetServerBlockCurTime() - float(saverestore->GetMostRecentElapsedTimeSet()));
    nMinutes = saverestore->GetMostRecentElapsedMinutes() + nSeconds / 60;
    nSeconds %= 60;
  }
  SaveRestore_SetElapsed(nMinutes, nSeconds);

  char oldMap[96];
  Q_strncpy(oldMap, HostState_GetLevelName(), sizeof(oldMap));

  if (bSinglePlayer && saverestore && !saverestore->SaveLevelForTransition(newMap, nullptr)) {
    Warning("Failed to save data for transition\n");
    SCR_EndLoadingPlaque();
    return;
  }

  SV_PluginsLevelShutdown();
  AudioSourceCache_LevelShutdown();
  SV_InactivateClientsForChangelevel();
  if (saverestore)
    saverestore->FinishAsyncSave();

  if (SV_MasterRestartIsDue()) {
    Cbuf_ResetWaitDelay(0);
    Cbuf_AddText(0, "quit\n");
    return;
  }

  DownloadList_Start(newMap);
  COM_TimestampedLog("*** Map Load: %s", newMap);
  if (!SV_SpawnServer(newMap, landmark))
    return;

  SV_SetServerBlockCurTime(SV_GetTime());
  AudioSourceCache_LevelInit(newMap);
  if (bSinglePlayer) {
    SV_PluginsLevelInit(newMap, CM_EntityString(), oldMap, landmark, true, false);
    SV_SetPausedFromSave();
  } else {
    SV_PluginsLevelInit(newMap, CM_EntityString(), nullptr, nullptr, false, false);
  }
  SV_ActivateServer();

  // The counters plus the running server time give the total play time.
  const float t = std::trunc(SV_GetTime());
  SaveRestore_SetElapsed(nMinutes - int(t * (1.0f / 60.0f)), nSeconds - int(std::fmod(t, 60.0f)));

  if (saverestore)
    saverestore->ClearMostRecentlyLoadedFileName();
  SV_NotifyRemoteAdminUpdateMap();
  DownloadList_Close();
}

void Host_Disconnect(bool bShowMainMenu) {
  ++s_nDisconnectDepth;
  if (bShowMainMenu)
    mapCommentaryMode = false;
  if (!Host_IsDedicatedServer())
    CL_Disconnect(bShowMainMenu);
  Host_SetMaterialQueueing(false);
  HostState_GameShutdown();
  if (!Host_IsDedicatedServer() && bShowMainMenu && !SCR_IsLoadingPlaqueUp() && CL_GetDemoNum() == -1)
    EngineMGui_ActivateMenuShell();
  --s_nDisconnectDepth;
}

namespace {

void ReleaseWorld() {
  ModelLoader_ReleaseWorld();
  host_state.SetWorldModel(nullptr);
}

void RollBackHunk() {
  CM_ReleaseMap();
  if (g_HostStatus.nHunkLowMark)
    Hunk_RollBackTo(g_HostStatus.nHunkLowMark);
}

} // namespace

void Host_StopLocalServer() {
  if (!sv.IsActive())
    return;
  SV_FireServerShutdownEvent("server_pre_shutdown", "restart");
  R_LevelCleanup();
  StaticPropMgr()->LevelShutdown();
  if (!Host_IsDedicatedServer())
    CL_ClearLevelState();
  ReleaseWorld();
  SV_Shutdown();
  RollBackHunk();
  SV_FireServerShutdownEvent("server_shutdown", "restart");
  SV_LogClose();
}

void Host_FreeStateAndWorld(bool bForce) {
  if (!bForce && sv.IsActive())
    return;
  if (bForce && !Host_IsDedicatedServer())
    CL_ClearLevelState();
  ReleaseWorld();
}

void Host_FreeToLowMark(bool bForce) {
  if (!bForce && (sv.GetState() == ss_loading || sv.IsActive()))
    return;
  RollBackHunk();
}
