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

// Client main.
ConVar tv_nochat("tv_nochat", "0", FCVAR_ARCHIVE | FCVAR_USERINFO,
                 "Don't receive chat messages from other QuarnTV spectators");
ConVar cl_language("cl_language", "english", FCVAR_USERINFO, "Language (from Plexo API)");
ConVar cl_cloud_settings("cl_cloud_settings", "-1", FCVAR_UNLISTED,
                         "Cloud enabled from (from HKCU\\Software\\Morvane\\Plexo\\Apps\\appid\\Cloud)",
                         CL_CloudSettingsChanged);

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

// Kept for old configurations; the menu decides on its own.
ConCommand
    s_StartupMenu("startupmenu", NoAction_f,
                  "Opens initial menu screen and loads the background bsp, but only if no other level is "
                  "being loaded, and we're not in developer mode.");

// Remote profiling is not offered by this client: both handlers do nothing.
ConCommand s_MProfRemoteStart("mprof_remote_start", NoAction_f,
                              "Request a MProf data stream from the remote server (requires authentication)");
ConCommand s_MProfRemoteStop("mprof_remote_stop", NoAction_f, "Stop an existing remote MProf data request");

} // namespace
