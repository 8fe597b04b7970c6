// The game server's console variables (see sv_cvars.h).
#include "sv_cvars.h"

#include "sv_cvarcallbacks.h"

ConVar sv_timeout("sv_timeout", "65", 0,
                  "After this many seconds without a message from a client, the client is dropped");
ConVar sv_maxrate("sv_maxrate", "0", FCVAR_REPLICATED | FCVAR_BIT19,
                  "Max bandwidth rate allowed on server, 0 == unlimited", true, 0.0f, true, 30000.0f);
ConVar sv_minrate("sv_minrate", "5000", FCVAR_REPLICATED | FCVAR_BIT19,
                  "Min bandwidth rate allowed on server, 0 == unlimited", true, 0.0f, true, 30000.0f);
ConVar sv_maxupdaterate("sv_maxupdaterate", "60", FCVAR_REPLICATED,
                        "Maximum updates per second that the server will allow");
ConVar sv_minupdaterate("sv_minupdaterate", "10", FCVAR_REPLICATED,
                        "Minimum updates per second that the server will allow");
ConVar sv_stressbots(
    "sv_stressbots", "0", FCVAR_NOCONSOLE,
    "If set to 1, the server calculates data and fills packets to bots. Used for perf testing.");
ConVar sv_allowdownload("sv_allowdownload", "1", 0, "Allow clients to download files");
ConVar sv_allowupload("sv_allowupload", "1", 0, "Allow clients to upload customizations files");
ConVar sv_sendtables("sv_sendtables", "0", FCVAR_NOCONSOLE, "Force full sendtable sending path.");
ConVar ss_voice_hearpartner("ss_voice_hearpartner", "0", 0,
                            "Route voice between splitscreen players on same system.");
ConVar net_showreliablesounds("net_showreliablesounds", "0", FCVAR_CHEAT);
ConVar sv_maxclientframes("sv_maxclientframes", "128");
ConVar sv_extra_client_connect_time(
    "sv_extra_client_connect_time", "15.0", 0,
    "Seconds after client connect during which extra frames are buffered to prevent non-delta'd update");
ConVar sv_sound_discardextraunreliable("sv_sound_discardextraunreliable", "1");
ConVar sv_deltatime("sv_deltatime", "0", 0, "Enable profiling of CalcDelta calls");
ConVar sv_deltaprint("sv_deltaprint", "0", 0,
                     "Print accumulated CalcDelta profiling data (only if sv_deltatime is on)");
ConVar sv_filterban("sv_filterban", "1", 0, "Set packet filtering by IP mode");

ConVar sv_max_queries_sec("sv_max_queries_sec", "3.0", 0,
                          "Maximum queries per second to respond to from a single IP address.");
ConVar sv_max_queries_window("sv_max_queries_window", "30", 0,
                             "Window over which to average queries per second averages.");
ConVar sv_max_queries_sec_global("sv_max_queries_sec_global", "60", 0,
                                 "Maximum queries per second to respond to from anywhere.");
ConVar sv_logblocks("sv_logblocks", "0", 0,
                    "If true when log when a query is blocked (can cause very large log files)");

ConVar sv_logsdir("sv_logsdir", "logs", FCVAR_ARCHIVE,
                  "Folder in the game directory where server logs will be stored.");
ConVar sv_logfile("sv_logfile", "1", FCVAR_ARCHIVE, "Log server information in the log file.");
ConVar sv_logflush("sv_logflush", "0", FCVAR_ARCHIVE, "Flush the log file to disk on each write (slow).");
ConVar sv_logecho("sv_logecho", "1", FCVAR_ARCHIVE, "Echo log information to the console.");
ConVar sv_log_onefile("sv_log_onefile", "0", FCVAR_ARCHIVE, "Log server information to only one file.");
ConVar sv_logbans("sv_logbans", "0", FCVAR_ARCHIVE, "Log server bans in the server logs.");

ConVar sv_hibernate_when_empty("sv_hibernate_when_empty", "1", 0,
                               "Puts the server into extremely low CPU usage mode when no clients connected",
                               SV_HibernateWhenEmptyChanged);
ConVar sv_hibernate_ms("sv_hibernate_ms", "20", 0, "# of milliseconds to sleep per frame while hibernating");
ConVar sv_hibernate_ms_mgui("sv_hibernate_ms_mgui", "20", 0,
                            "# of milliseconds to sleep per frame while hibernating but running the mgui "
                            "dedicated server frontend");
ConVar sv_hibernate_postgame_delay("sv_hibernate_postgame_delay", "5", 0,
                                   "# of seconds to wait after final client leaves before hibernating.");
ConVar host_flush_threshold(
    "host_flush_threshold", "12", FCVAR_BIT19,
    "Memory threshold below which the host should flush caches between server instances");
ConVar sv_pausable_dev("sv_pausable_dev", "1", FCVAR_NOCONSOLE,
                       "Whether listen server is pausable when running -dev and playing solo against bots");
ConVar sv_pausable_dev_ds(
    "sv_pausable_dev_ds", "0", FCVAR_NOCONSOLE,
    "Whether dedicated server is pausable when running -dev and playing solo against bots");

ConVar sv_pure_kick_clients("sv_pure_kick_clients", "1", FCVAR_BIT19,
                            "If set to 1, the server will kick clients with mismatching files. Otherwise, it "
                            "will issue a warning to the client.");
ConVar
    sv_pure_trace("sv_pure_trace", "0", FCVAR_BIT19,
                  "If set to 1, the server will print a message whenever a client is verifying a CRC for a "
                  "file.");
ConVar sv_cheats("sv_cheats", "0", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_BIT19, "Allow cheats on server",
                 SV_CheatsChanged);
ConVar sv_pausable("sv_pausable", "0", FCVAR_BIT19, "Is the server pausable.");
ConVar sv_contact("sv_contact", "", FCVAR_NOTIFY | FCVAR_BIT19, "Contact email for server sysop");
ConVar sv_cacheencodedents("sv_cacheencodedents", "1", 0,
                           "If set to 1, does an optimization to prevent extra SendTable_Encode calls.");
ConVar
    sv_voicecodec("sv_voicecodec", "maudio_speex", 0,
                  "Specifies which voice codec DLL to use in a game. Set to the name of the DLL without the "
                  "extension.");
ConVar sv_voiceenable("sv_voiceenable", "1", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_BIT19);
ConVar sv_downloadurl("sv_downloadurl", "", FCVAR_REPLICATED | FCVAR_BIT19,
                      "Location from which clients can download missing files");
ConVar sv_consistency("sv_consistency", "0", FCVAR_REPLICATED | FCVAR_BIT19,
                      "Whether the server enforces file consistency for critical files");
ConVar sv_maxreplay("sv_maxreplay", "0", 0, "Maximum replay time in seconds", true, 0.0f, true, 15.0f);
ConVar sv_mincmdrate("sv_mincmdrate", "0", FCVAR_REPLICATED | FCVAR_BIT19,
                     "This sets the minimum value for cl_cmdrate. 0 == unlimited.");
ConVar sv_maxcmdrate("sv_maxcmdrate", "40", FCVAR_REPLICATED | FCVAR_BIT19,
                     "(If sv_mincmdrate is > 0), this sets the maximum value for cl_cmdrate.");
ConVar sv_client_cmdrate_difference(
    "sv_client_cmdrate_difference", "20", FCVAR_REPLICATED,
    "cl_cmdrate is moved to within sv_client_cmdrate_difference units of "
    "cl_updaterate before it is clamped between sv_mincmdrate and sv_maxcmdrate.");
ConVar sv_client_min_interp_ratio(
    "sv_client_min_interp_ratio", "1", FCVAR_REPLICATED,
    "This can be used to limit the value of cl_interp_ratio for connected clients (only while they are "
    "connected).\n              -1 = let clients set cl_interp_ratio to anything\n any other value = set "
    "minimum value for cl_interp_ratio");
ConVar sv_client_max_interp_ratio(
    "sv_client_max_interp_ratio", "5", FCVAR_REPLICATED,
    "This can be used to limit the value of cl_interp_ratio for connected clients (only while they are "
    "connected). If sv_client_min_interp_ratio is -1, then this cvar has no effect.");
ConVar
    sv_client_predict("sv_client_predict", "-1", FCVAR_REPLICATED,
                      "This can be used to force the value of cl_predict for connected clients (only while "
                      "they are connected).\n   -1 = let clients set cl_predict to anything\n    0 = force "
                      "cl_predict to 0\n    1 = force cl_predict to 1");
ConVar tv_enable("tv_enable", "0", FCVAR_NOTIFY, "Activates QuarnTV on server.", SV_TvEnableChanged);

ConVar
    sv_memlimit("sv_memlimit", "0", FCVAR_CHEAT,
                "If set, whenever a game ends, if the total memory used by the server is greater than this # "
                "of megabytes, the server will exit.");
ConVar sv_parallel_sendsnapshot("sv_parallel_sendsnapshot", "1");
ConVar voice_debugfeedbackfrom("voice_debugfeedbackfrom", "0");
ConVar sv_validate_edict_change_infos("sv_validate_edict_change_infos", "0", 0,
                                      "Verify that edict changeinfos are being calculated properly (used to "
                                      "debug local network backdoor mode).");
ConVar
    sv_debugmanualmode("sv_debugmanualmode", "0", 0,
                       "Make sure entities correctly report whether or not their network data has changed.");
ConVar sv_parallel_packentities("sv_parallel_packentities", "1");


ConVar rcon_password("rcon_password", "", FCVAR_DONTRECORD | FCVAR_BIT19 | FCVAR_NOQUERY,
                     "remote console password.", SV_RconPasswordChanged);
ConVar sv_rcon_banpenalty("sv_rcon_banpenalty", "0", 0,
                          "Number of minutes to ban users who fail rcon authentication", true, 0.0f, false,
                          0.0f);
ConVar sv_rcon_maxfailures("sv_rcon_maxfailures", "10", 0,
                           "Max number of times a user can fail rcon authentication before being banned",
                           true, 1.0f, true, 20.0f);
ConVar sv_rcon_minfailures(
    "sv_rcon_minfailures", "5", 0,
    "Number of times a user can fail rcon authentication in sv_rcon_minfailuretime before "
    "being banned",
    true, 1.0f, true, 20.0f);
ConVar sv_rcon_minfailuretime("sv_rcon_minfailuretime", "30", 0,
                              "Number of seconds to track failed rcon authentications", true, 1.0f, false,
                              0.0f);

ConVar sv_rcon_log("sv_rcon_log", "1", 0, "Enable/disable rcon logging.");
ConVar sv_region("sv_region", "-1", FCVAR_BIT19, "The region of the world to report this server in.");
ConVar sv_instancebaselines("sv_instancebaselines", "1", FCVAR_NOCONSOLE,
                            "Enable instanced baselines. Saves network overhead.");
ConVar sv_stats("sv_stats", "1", 0, "Collect CPU usage stats");
ConVar sv_enableoldqueries("sv_enableoldqueries", "0", 0,
                           "Enable support for old style (GV1) server queries");
ConVar sv_password("sv_password", "", FCVAR_PROTECTED | FCVAR_NOTIFY | FCVAR_DONTRECORD | FCVAR_BIT19,
                   "Server password for entry into multiplayer games", SV_PasswordChanged);
ConVar sv_tags("sv_tags", "", FCVAR_NOTIFY | FCVAR_BIT19,
               "Server tags. Used to provide extra information to clients when they're browsing for servers. "
               "Separate tags with a comma.",
               SV_TagsChanged);
ConVar sv_visiblemaxplayers("sv_visiblemaxplayers", "-1", FCVAR_BIT19,
                            "Overrides the max players reported to prospective clients");
ConVar sv_alternateticks("sv_alternateticks", "1", FCVAR_SPONLY | FCVAR_BIT19,
                         "If set, server only simulates entities on even numbered ticks.\n");
ConVar sv_allow_wait_command("sv_allow_wait_command", "1", FCVAR_REPLICATED | FCVAR_BIT19,
                             "Allow or disallow the wait command on clients connected to this server.");
ConVar sv_allow_lobby_connect_only(
    "sv_allow_lobby_connect_only", "0", FCVAR_BIT19,
    "If set, players may only join this server from matchmaking lobby, may not connect directly.");
ConVar sv_reservation_timeout("sv_reservation_timeout", "45", FCVAR_BIT19,
                              "Time in seconds before lobby reservation expires.", true, 5.0f, true, 180.0f);
ConVar sv_reservation_grace("sv_reservation_grace", "5", 0, "Time in seconds given for a lobby reservation.",
                            true, 3.0f, true, 30.0f);
ConVar sv_plexogroup("sv_plexogroup", "", FCVAR_NOTIFY | FCVAR_BIT19,
                     "The ID of the plexo group that this server belongs to. You can find your group's ID on "
                     "the admin profile page in the plexo community.",
                     SV_HeartbeatOnChange);
ConVar
    sv_plexogroup_exclusive("sv_plexogroup_exclusive", "0", FCVAR_BIT19,
                            "If set, only members of Plexo group will be able to join the server when it's "
                            "empty, public people will be able to join the server only if it has players.");
ConVar sv_debugtempentities("sv_debugtempentities", "0", 0, "Show temp entity bandwidth usage.");
ConVar sv_hosting_lobby("sv_hosting_lobby", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED);
ConVar sv_lan("sv_lan", "0", 0, "Run as a LAN server: only local and private addresses may connect.");

ConVar bugreporter_includebsp("bugreporter_includebsp", "1", 0, "Include .bsp for internal bug submissions.");
ConVar bugreporter_uploadasync("bugreporter_uploadasync", "0", FCVAR_ARCHIVE,
                               "Upload attachments asynchronously");
ConVar bugreporter_snapshot_delay("bugreporter_snapshot_delay", "15", 0,
                                  "Frames to delay before taking snapshot");
ConVar bugreporter_username("bugreporter_username", "", FCVAR_ARCHIVE, "Username to use for bugreporter");
ConVar bugreporter_console_bytes(
    "bugreporter_console_bytes", "15000", 0,
    "Max # of console bytes to put into bug report body (full text still attached).");
ConVar debug_map_crc("debug_map_crc", "0", FCVAR_NOCONSOLE, "Prints CRC for each map lump loaded");
