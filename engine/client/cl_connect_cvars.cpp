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

// Entity report and entity-packet debugging.
ConVar cl_entityreport("cl_entityreport", "0", FCVAR_CHEAT, "For debugging, draw entity states to console");
ConVar er_colwidth("er_colwidth", "100");
ConVar er_maxname("er_maxname", "14");
ConVar er_graphwidthfrac("er_graphwidthfrac", "0.2");

// Client main.
ConVar tv_nochat("tv_nochat", "0", FCVAR_ARCHIVE | FCVAR_USERINFO,
                 "Don't receive chat messages from other QuarnTV spectators");
ConVar cl_playback_screenshots("cl_playback_screenshots", "0", 0,
                               "Allows the client to playback screenshot and jpeg commands in demos.");
ConVar jpeg_quality("jpeg_quality", "90", 0, "jpeg screenshot quality.");
ConVar cl_screenshotname("cl_screenshotname", "", 0, "Custom Screenshot name");
ConVar host_syncfps("host_syncfps", "0", FCVAR_NOCONSOLE,
                    "Synchronize real render time to host_framerate if possible.");
ConVar cl_language("cl_language", "english", FCVAR_USERINFO, "Language (from Plexo API)");
ConVar cl_cloud_settings("cl_cloud_settings", "-1", FCVAR_UNLISTED,
                         "Cloud enabled from (from HKCU\\Software\\Morvane\\Plexo\\Apps\\appid\\Cloud)",
                         CL_CloudSettingsChanged);
ConVar cl_showpluginmessages("cl_showpluginmessages", "1", FCVAR_ARCHIVE,
                             "Allow plugins to display messages to you");

// Remote console client.
ConVar rcon_address("rcon_address", "", FCVAR_DONTRECORD | FCVAR_NOQUERY,
                    "Address of remote server if sending unconnected rcon commands (format x.x.x.x:p) ",
                    RCon_AddressChanged);

namespace {

// The handler of commands this client keeps but never acts on (each says
// why); they are built, not waiting for an owner.
void NoAction_f(const CCommand &) {}

ConCommand s_DemoUI("demoui", Cmd_NotBuilt_f, "Show/hide the demo player UI.", FCVAR_DONTRECORD);
ConCommand s_DemoUI2("demoui2", Cmd_NotBuilt_f, "Show/hide the advanced demo player UI (demoui2).",
                     FCVAR_DONTRECORD);
ConCommand s_DemoUI2Up("+demoui2", Cmd_NotBuilt_f,
                       "Bring the advanced demo player UI (demoui2) to foreground.", FCVAR_DONTRECORD);
ConCommand s_DemoUI2Down("-demoui2", Cmd_NotBuilt_f,
                         "Send the advanced demo player UI (demoui2) to background.", FCVAR_DONTRECORD);

ConCommand s_Screenshot("screenshot", Cmd_NotBuilt_f, "Take a screenshot.", FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand s_DevShotsScreenshot("devshots_screenshot", Cmd_NotBuilt_f,
                                "Used by the -makedevshots system to take a screenshot. For taking your own "
                                "screenshots, use the 'screenshot' command instead.",
                                FCVAR_DONTRECORD);
ConCommand s_Jpeg("jpeg", Cmd_NotBuilt_f, "Take a jpeg screenshot:  jpeg <filename> <quality 1-100>.");
ConCommand s_StartMovie("startmovie", Cmd_NotBuilt_f, "Start recording movie frames.", FCVAR_DONTRECORD);
ConCommand s_EndMovie("endmovie", Cmd_NotBuilt_f, "Stop recording movie frames.", FCVAR_DONTRECORD);
// Kept for old configurations; the menu decides on its own.
ConCommand
    s_StartupMenu("startupmenu", NoAction_f,
                  "Opens initial menu screen and loads the background bsp, but only if no other level is "
                  "being loaded, and we're not in developer mode.");

// Remote profiling is not offered by this client: both handlers do nothing.
ConCommand s_MProfRemoteStart("mprof_remote_start", NoAction_f,
                              "Request a MProf data stream from the remote server (requires authentication)");
ConCommand s_MProfRemoteStop("mprof_remote_stop", NoAction_f, "Stop an existing remote MProf data request");
ConCommand s_RptScreenshot("rpt_screenshot", Cmd_NotBuilt_f, "Asks the test server for a screenshot.",
                           FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RptDownloadLog("rpt_download_log", Cmd_NotBuilt_f, "Asks the test server for its console log.",
                            FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RemoteBug("remote_bug", Cmd_NotBuilt_f,
                       "Starts a bug report with data from the currently connected rcon machine");

ConCommand s_DevShotsNextMap("devshots_nextmap", Cmd_NotBuilt_f,
                             "Used by the devshots system to go to the next map in the devshots maplist.");

ConCommand s_RptPassword("rpt_password", Cmd_NotBuilt_f, "Sets the remote performance test password.",
                         FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RptClientEnable("rpt_client_enable", Cmd_NotBuilt_f, "Makes the sender the test client.",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand s_RptStart("rpt_start", Cmd_NotBuilt_f, "Starts a remote performance test run.",
                      FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RptEnd("rpt_end", Cmd_NotBuilt_f, "Ends the remote performance test run.",
                    FCVAR_UNLISTED | FCVAR_DONTRECORD);
ConCommand s_RptServerEnable("rpt_server_enable", Cmd_NotBuilt_f, "Answers a test client's run request.",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand s_RptConnect("rpt_connect", Cmd_NotBuilt_f, "Connects the test client to an address.",
                        FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_SERVER_CAN_EXECUTE);
ConCommand s_Rpt("rpt", Cmd_NotBuilt_f, "Issue an rpt command.", FCVAR_UNLISTED | FCVAR_DONTRECORD);

} // namespace
