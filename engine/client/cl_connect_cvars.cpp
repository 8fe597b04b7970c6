// The client side's connection, demo, entity-report, client-main, remote
// console and remote performance test settings and commands, and the three
// server-side connection settings registered beside them. The client state,
// demo code and demo editors read them by name; their commands run the
// not-built handler until those systems exist.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "cl_cvarcallbacks.h"
#include "console/cmd_notbuilt.h"
#include "console/filecompletion.h"

// Server-side client connections.
ConVar net_megasnapshot("net_megasnapshot", "1");
ConVar sv_multiplayer_maxtempentities("sv_multiplayer_maxtempentities", "32");
ConVar sv_multiplayer_sounds("sv_multiplayer_sounds", "20");

// Client connection state (the rest lives with the connection's code).
ConVar cl_interpolate("cl_interpolate", "1.0", FCVAR_NOCONSOLE | FCVAR_USERINFO,
                      "Interpolate entities on the client.");

// Demo recording and playback.
ConVar demo_recordcommands("demo_recordcommands", "1", FCVAR_CHEAT,
                           "Record commands typed at console into .dem files.");
ConVar demo_quitafterplayback("demo_quitafterplayback", "0", 0, "Quits game after demo playback.");
ConVar demo_debug("demo_debug", "0", 0, "Demo debug info.");
ConVar demo_interpolateview("demo_interpolateview", "1", 0, "Do view interpolation during dem playback.");
ConVar demo_pauseatservertick("demo_pauseatservertick", "0", 0, "Pauses demo playback at server tick");
ConVar demo_enabledemos("demo_enabledemos", "1", 0,
                        "Enable recording demos (must be set true before loading a map)");
ConVar demo_interplimit("demo_interplimit", "4000", 0,
                        "How much origin velocity before it's considered to have 'teleported' causing "
                        "interpolation to reset.");
ConVar demo_avellimit("demo_avellimit", "2000", 0,
                      "Angular velocity limit before eyes considered snapped for demo playback.");
ConVar demo_fastforwardstartspeed("demo_fastforwardstartspeed", "2", 0,
                                  "Go this fast when starting to hold FF button.");
ConVar demo_fastforwardfinalspeed("demo_fastforwardfinalspeed", "20", 0,
                                  "Go this fast when starting to hold FF button.");
ConVar demo_fastforwardramptime("demo_fastforwardramptime", "5", 0,
                                "How many seconds it takes to get to full FF speed.");
ConVar cl_showdemooverlay("cl_showdemooverlay", "0", 0,
                          "How often to flash demo recording/playback overlay (0 - disable overlay, -1 - show "
                          "always)");
ConVar demo_legacy_rollback("demo_legacy_rollback", "1", 0,
                            "Use legacy view interpolation rollback amount in demo playback.");

// Entity report and entity-packet debugging.
ConVar cl_entityreport("cl_entityreport", "0", FCVAR_CHEAT, "For debugging, draw entity states to console");

// Client main.
ConVar tv_nochat("tv_nochat", "0", FCVAR_ARCHIVE | FCVAR_USERINFO,
                 "Don't receive chat messages from other QuarnTV spectators");
ConVar cl_language("cl_language", "english", FCVAR_USERINFO, "Language (from Plexo API)");
ConVar cl_cloud_settings("cl_cloud_settings", "-1", FCVAR_UNLISTED,
                         "Cloud enabled from (from HKCU\\Software\\Morvane\\Plexo\\Apps\\appid\\Cloud)",
                         CL_CloudSettingsChanged);

// Remote console client and demo file.
ConVar rcon_address("rcon_address", "", FCVAR_DONTRECORD | FCVAR_NOQUERY,
                    "Address of remote server if sending unconnected rcon commands (format x.x.x.x:p) ",
                    RCon_AddressChanged);
ConVar dbg_demofile("dbg_demofile", "0");

namespace {

// The handler of commands this client keeps but never acts on (each says
// why); they are built, not waiting for an owner.
void NoAction_f(const CCommand &) {}

// Demo file names for the playback commands.
template <const char *Name> int CompleteDemoFile(const char *partial,
                                                 char commands[COMMAND_COMPLETION_MAXITEMS]
                                                              [COMMAND_COMPLETION_ITEM_LENGTH]) {
  static CFileAutoCompleteList s_List(Name, nullptr, "dem");
  return s_List.AutoComplete(partial, commands);
}

constexpr char kPlayDemo[] = "playdemo";
constexpr char kTimeDemo[] = "timedemo";
constexpr char kTimeDemoQuit[] = "timedemoquit";
constexpr char kListDemo[] = "listdemo";
constexpr char kBenchFrame[] = "benchframe";
constexpr char kTimeDemoMProf[] = "timedemo_mprofrecord";

ConCommand s_Stop("stop", Cmd_NotBuilt_f, "Finish recording demo.");
ConCommand s_Record("record", Cmd_NotBuilt_f, "Record a demo.", FCVAR_DONTRECORD);
ConCommand s_RecordIncremental("_record", Cmd_NotBuilt_f, "Record a demo incrementally.", FCVAR_DONTRECORD);
ConCommand s_VTune("vtune", Cmd_NotBuilt_f, "Controls VTune's sampling.");
ConCommand s_PlayDemo(kPlayDemo, Cmd_NotBuilt_f, "Play a recorded demo file (.dem ).", 0,
                      CompleteDemoFile<kPlayDemo>);
ConCommand s_TimeDemo(kTimeDemo, Cmd_NotBuilt_f, "Play a demo and report performance info.", 0,
                      CompleteDemoFile<kTimeDemo>);
ConCommand s_TimeDemoQuit(kTimeDemoQuit, Cmd_NotBuilt_f,
                          "Play a demo, report performance info, and then exit", 0,
                          CompleteDemoFile<kTimeDemoQuit>);
ConCommand s_ListDemo(kListDemo, Cmd_NotBuilt_f, "List demo file contents.", 0, CompleteDemoFile<kListDemo>);
ConCommand s_BenchFrame(kBenchFrame, Cmd_NotBuilt_f, "Takes a snapshot of a particular frame in a time demo.",
                        0, CompleteDemoFile<kBenchFrame>);
ConCommand
    s_TimeDemoMProf(kTimeDemoMProf, Cmd_NotBuilt_f,
                    "Play a demo and report performance info.  Also record mprof data for the span of the "
                    "demo",
                    0, CompleteDemoFile<kTimeDemoMProf>);
ConCommand s_DemoPause("demo_pause", Cmd_NotBuilt_f, "Pauses demo playback.");
ConCommand s_DemoResume("demo_resume", Cmd_NotBuilt_f, "Resumes demo playback.");
ConCommand s_DemoTogglePause("demo_togglepause", Cmd_NotBuilt_f, "Toggles demo playback.");
ConCommand s_DemoGotoTick("demo_gototick", Cmd_NotBuilt_f, "Skips to a tick in demo.");
ConCommand s_DemoTimescale("demo_timescale", Cmd_NotBuilt_f, "Sets demo replay speed.");

ConCommand s_DemoUI("demoui", Cmd_NotBuilt_f, "Show/hide the demo player UI.", FCVAR_DONTRECORD);
ConCommand s_DemoUI2("demoui2", Cmd_NotBuilt_f, "Show/hide the advanced demo player UI (demoui2).",
                     FCVAR_DONTRECORD);
ConCommand s_DemoUI2Up("+demoui2", Cmd_NotBuilt_f,
                       "Bring the advanced demo player UI (demoui2) to foreground.", FCVAR_DONTRECORD);
ConCommand s_DemoUI2Down("-demoui2", Cmd_NotBuilt_f,
                         "Send the advanced demo player UI (demoui2) to background.", FCVAR_DONTRECORD);

// Kept for old configurations; the menu decides on its own.
ConCommand
    s_StartupMenu("startupmenu", NoAction_f,
                  "Opens initial menu screen and loads the background bsp, but only if no other level is "
                  "being loaded, and we're not in developer mode.");

// Remote profiling is not offered by this client: both handlers do nothing.
ConCommand s_MProfRemoteStart("mprof_remote_start", NoAction_f,
                              "Request a MProf data stream from the remote server (requires authentication)");
ConCommand s_MProfRemoteStop("mprof_remote_stop", NoAction_f, "Stop an existing remote MProf data request");


ConCommand s_RptPassword("rpt_password", Cmd_NotBuilt_f, "Sets the remote performance test password.",
                         FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RptClientEnable("rpt_client_enable", Cmd_NotBuilt_f, "Makes the sender the test client.",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand s_RptServerEnable("rpt_server_enable", Cmd_NotBuilt_f, "Answers a test client's run request.",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand s_RptConnect("rpt_connect", Cmd_NotBuilt_f, "Connects the test client to an address.",
                        FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_SERVER_CAN_EXECUTE);

} // namespace
