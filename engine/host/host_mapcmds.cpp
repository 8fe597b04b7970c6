// The console commands that start, restart, reload, change and end levels,
// and quit or restart the engine. They check their arguments and file a
// request with the host state machine; the work happens in the next frame.
#include "common.h"
#include "host.h"

#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "console/cmd.h"
#include "host_cvars.h"
#include "host_maplist.h"
#include "host_neighbours.h"
#include "net/net.h"
#include "saverestore/saverestore_iface.h"
#include "server/server.h"

#include <cstdlib>
#include <memory>

bool mapEditMode = false;

namespace {

constexpr int kMaxMapName = 96;

enum MapStartOption_t {
  MAP_EDIT = 1,
  MAP_BACKGROUND = 2,
  MAP_COMMENTARY = 4,
  MAP_SPLITSCREEN = 8,
};

// The arguments of the last map-family or changelevel command.
std::unique_ptr<KeyValues, KeyValuesDeleter> s_pLaunchOptions;

void StoreLaunchOptions(const CCommand &args) {
  s_pLaunchOptions.reset(new KeyValues("LaunchOptions"));
  for (int i = 0; i < args.ArgC(); ++i) {
    char key[16];
    Q_snprintf(key, sizeof(key), "Arg%d", i);
    s_pLaunchOptions->SetString(key, args[i]);
  }
}

// The map name the command names: without extension, completed from the
// map list when it is not a map as typed.
bool ResolveMapName(const CCommand &args, char *pName, int nNameSize) {
  V_StripExtension(args[1], pName, nNameSize);
  if (SV_IsMapValid(pName, true))
    return true;
  char typed[256];
  Q_snprintf(typed, sizeof(typed), "%s %s", args[0], pName);
  char suggestions[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH];
  char prefix[64];
  Q_snprintf(prefix, sizeof(prefix), "%s ", args[0]);
  if (MapList_AutoComplete(prefix, typed, suggestions) > 0)
    V_StripExtension(suggestions[0] + Q_strlen(prefix), pName, nNameSize);
  return SV_IsMapValid(pName, false);
}

void MapStart(const CCommand &args, int nOptions) {
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() < 2) {
    Warning("No map specified\n");
    return;
  }
  char name[kMaxMapName];
  if (!ResolveMapName(args, name, sizeof(name))) {
    Warning("map load failed: %s not found or invalid\n", name);
    return;
  }
  char mapFile[kMaxMapName];
  Q_strncpy(mapFile, Host_SetMapVariable(name), sizeof(mapFile));

  if (nOptions & MAP_EDIT) {
    mapEditMode = true;
  } else if (mapEditMode) {
    Host_ReadConfiguration(-1);
    mapEditMode = false;
  }
  mapCommentaryMode = (nOptions & MAP_COMMENTARY) != 0;

  StoreLaunchOptions(args);
  CL_SetDemoNum(-1);
  Host_Disconnect(false);
  HostState_NewGame(mapFile, false, (nOptions & MAP_BACKGROUND) != 0, (nOptions & MAP_SPLITSCREEN) != 0);

  if (args.ArgC() == 10 && !Q_stricmp(args[2], "setpos") && !Q_stricmp(args[6], "setang")) {
    const Vector origin(float(atof(args[3])), float(atof(args[4])), float(atof(args[5])));
    const QAngle angles(float(atof(args[7])), float(atof(args[8])), float(atof(args[9])));
    HostState_SetSpawnLocation(origin, angles);
  }
}

// The guards of "restart" and "reload"; true when the command may run.
bool CanRestartLevel() {
  return !CL_IsPlayingDemo() && sv.IsActive() && sv.GetMaxClients() <= 1 && Cmd_Source() == src_command;
}

bool WantsSetpos(const CCommand &args) { return args.ArgC() == 2 && !Q_stricmp(args[1], "setpos"); }

void Restart_f(const CCommand &args) {
  if (!CanRestartLevel())
    return;
  const bool bRemember = WantsSetpos(args);
  const bool bSplitScreen = false; // one split-screen player in this system
  char mapName[kMaxMapName];
  Q_strncpy(mapName, HostState_GetLevelName(), sizeof(mapName));
  Host_Disconnect(false);
  HostState_NewGame(mapName, bRemember, false, bSplitScreen);
}

void Reload_f(const CCommand &args) {
  if (!CanRestartLevel() || !SV_GameDLLSupportsSaveRestore())
    return;
  const bool bRemember = WantsSetpos(args);
  char saveName[260] = "";
  if (saverestore)
    Q_strncpy(saveName, saverestore->GetMostRecentlyLoadedFileName(), sizeof(saveName));
  Host_Disconnect(false);
  if (saverestore && saveName[0] && saverestore->SaveFileExists(saveName)) {
    HostState_LoadGame(saveName, bRemember, false);
    return;
  }
  if (saveName[0])
    Warning("SAVERESTORE PROBLEM: %s not found!  Starting new game in %s\n", saveName, host_map.GetString());
  HostState_NewGame(host_map.GetString(), bRemember, false, false);
}

// The texts of one level-change command and the request it files.
struct LevelChange_t {
  const char *pUsage;
  const char *pNoServer;
  const char *pNotFound;
  void (*pfnRequest)(const char *pNewLevel, const char *pLandmarkName);
};

void ChangeLevel(const CCommand &args, const LevelChange_t &change) {
  if (args.ArgC() < 2) {
    ConMsg("%s", change.pUsage);
    return;
  }
  if (!sv.IsActive()) {
    ConMsg("%s", change.pNoServer);
    return;
  }
  if (!SV_IsMapValid(args[1], false)) {
    Warning(change.pNotFound, args[1]);
    return;
  }
  StoreLaunchOptions(args);
  change.pfnRequest(args[1], args[2]);
}

void Changelevel_f(const CCommand &args) {
  ChangeLevel(args, {"changelevel <levelname> : continue game on a new level\n",
                     "Can't changelevel, not running server\n", "changelevel failed: %s not found\n",
                     HostState_ChangeLevelMP});
}

void Changelevel2_f(const CCommand &args) {
  ChangeLevel(args, {"changelevel2 <levelname> : continue game on a new level in the unit\n",
                     "Can't changelevel2, not in a map\n", "changelevel2 failed: %s not found\n",
                     HostState_ChangeLevelSP});
}

void Disconnect_f(const CCommand &args) {
  CL_SetDemoNum(-1);
  if (args.ArgC() > 1)
    COM_ExplainDisconnection(false, "%s", args[1]);
  Host_Disconnect(true);
}

void Killserver_f() {
  Host_Disconnect(true);
  if (!Host_IsDedicatedServer())
    NET_SetMultiplayer(false);
}

void Quit_f() {
  if (ToolFramework_CanQuit())
    HostState_Shutdown();
}

void Restart_Engine_f() { HostState_Restart(); }

void Map_f(const CCommand &args) { MapStart(args, 0); }
void MapEdit_f(const CCommand &args) { MapStart(args, MAP_EDIT); }
void MapBackground_f(const CCommand &args) { MapStart(args, MAP_BACKGROUND); }
void MapCommentary_f(const CCommand &args) { MapStart(args, MAP_COMMENTARY); }
void SSMap_f(const CCommand &args) { MapStart(args, MAP_SPLITSCREEN); }

template <const char *kPrefix>
int CompleteMap(const char *pPartial, char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return MapList_AutoComplete(kPrefix, pPartial, commands);
}
constexpr char kMapPrefix[] = "map ";
constexpr char kSSMapPrefix[] = "ss_map ";
constexpr char kBackgroundPrefix[] = "map_background ";
constexpr char kCommentaryPrefix[] = "map_commentary ";
constexpr char kChangelevelPrefix[] = "changelevel ";
constexpr char kChangelevel2Prefix[] = "changelevel2 ";

} // namespace

ConCommand map("map", Map_f, "Start playing on specified map.", FCVAR_DONTRECORD, CompleteMap<kMapPrefix>);
ConCommand ss_map("ss_map", SSMap_f, "Start playing on specified map with max allowed splitscreen players.",
                  FCVAR_DONTRECORD, CompleteMap<kSSMapPrefix>);
ConCommand map_edit("map_edit", MapEdit_f);
ConCommand map_background("map_background", MapBackground_f, "Runs a map as the background to the main menu.",
                          FCVAR_DONTRECORD, CompleteMap<kBackgroundPrefix>);
ConCommand map_commentary("map_commentary", MapCommentary_f, "Start playing, with commentary, on a specified map.",
                          FCVAR_DONTRECORD, CompleteMap<kCommentaryPrefix>);
ConCommand changelevel("changelevel", Changelevel_f, "Change server to the specified map", FCVAR_DONTRECORD,
                       CompleteMap<kChangelevelPrefix>);
ConCommand changelevel2("changelevel2", Changelevel2_f, "Transition to the specified map in single player",
                        FCVAR_DONTRECORD, CompleteMap<kChangelevel2Prefix>);
ConCommand restart("restart", Restart_f,
                   "Restart the game on the same level (add setpos to jump to current view position on restart).");
ConCommand reload("reload", Reload_f,
                  "Reload the most recent saved game (add setpos to jump to current view position on reload).");
ConCommand disconnect("disconnect", Disconnect_f, "Disconnect game from server.");
ConCommand killserver("killserver", Killserver_f, "Shutdown the server.");
ConCommand quit("quit", Quit_f, "Exit the engine.");
ConCommand exit_("exit", Quit_f, "Exit the engine.");
ConCommand _restart("_restart", Restart_Engine_f, "Shutdown and restart the engine.");
