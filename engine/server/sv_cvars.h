// The game server's console variables: connection and rate limits, query
// limits, the server log, hibernation and pausing, pure-server mode and
// cheats, client limits, the remote console, server information and lobby
// reservations, and the black box and bug reporter. The game server reads
// nearly all of them; the values, bounds and callbacks are fixed in
// sv_cvars.cpp.
#pragma once

#include "basis1/convar.h"

// Connections, rates and snapshots (the rate limits also the client state).
extern ConVar sv_timeout;
extern ConVar sv_maxrate; // 0..30000
extern ConVar sv_minrate; // 0..30000
extern ConVar sv_maxupdaterate;
extern ConVar sv_minupdaterate;
extern ConVar sv_stressbots;
extern ConVar sv_allowdownload;
extern ConVar sv_allowupload;
extern ConVar sv_sendtables;
extern ConVar ss_voice_hearpartner;
extern ConVar net_showreliablesounds;
extern ConVar sv_maxclientframes;
extern ConVar sv_extra_client_connect_time;
extern ConVar sv_sound_discardextraunreliable;
extern ConVar sv_deltatime;  // registered only
extern ConVar sv_deltaprint; // registered only
extern ConVar sv_filterban;

// Snapshots and query limits.
extern ConVar sv_max_queries_sec;
extern ConVar sv_max_queries_window;
extern ConVar sv_max_queries_sec_global;
extern ConVar sv_logblocks;

// Server log.
extern ConVar sv_logsdir;
extern ConVar sv_logfile;
extern ConVar sv_logflush;
extern ConVar sv_logecho;
extern ConVar sv_log_onefile;
extern ConVar sv_logbans;

// Hibernation and pausing.
extern ConVar sv_hibernate_when_empty;
extern ConVar sv_hibernate_ms;
extern ConVar sv_hibernate_ms_mgui;
extern ConVar sv_hibernate_postgame_delay;
extern ConVar host_flush_threshold; // registered only
extern ConVar sv_pausable_dev;
extern ConVar sv_pausable_dev_ds;

// Pure server, cheats, voice, downloads and client limits.
extern ConVar sv_pure_kick_clients;
extern ConVar sv_pure_trace;
extern ConVar sv_cheats; // read throughout the engine
extern ConVar sv_pausable;
extern ConVar sv_contact;          // registered only
extern ConVar sv_cacheencodedents; // registered only
extern ConVar sv_voicecodec;       // also voice chat
extern ConVar sv_voiceenable;
extern ConVar sv_downloadurl; // file downloads
extern ConVar sv_consistency; // the client state
extern ConVar sv_maxreplay;   // 0..15
extern ConVar sv_mincmdrate;
extern ConVar sv_maxcmdrate;
extern ConVar sv_client_cmdrate_difference;
extern ConVar sv_client_min_interp_ratio; // registered only
extern ConVar sv_client_max_interp_ratio;
extern ConVar sv_client_predict; // registered only
extern ConVar tv_enable;

// Memory limit, shutdown, master servers and entity checks.
extern ConVar sv_memlimit; // registered only
extern ConVar sv_parallel_sendsnapshot;
extern ConVar voice_debugfeedbackfrom;
extern ConVar sv_validate_edict_change_infos;
extern ConVar sv_debugmanualmode;
extern ConVar sv_parallel_packentities;

// Remote console.
extern ConVar rcon_password; // acts only through its change callback
extern ConVar sv_rcon_banpenalty;
extern ConVar sv_rcon_maxfailures;
extern ConVar sv_rcon_minfailures;
extern ConVar sv_rcon_minfailuretime;

// Statistics and server information ("sv_alternateticks" also the host frame).
extern ConVar sv_rcon_log;
extern ConVar sv_region;
extern ConVar sv_instancebaselines;
extern ConVar sv_stats;
extern ConVar sv_enableoldqueries;
extern ConVar sv_password;
extern ConVar sv_tags;
extern ConVar sv_visiblemaxplayers;
extern ConVar sv_alternateticks;
extern ConVar sv_allow_wait_command;       // registered only
extern ConVar sv_allow_lobby_connect_only; // registered only
extern ConVar sv_reservation_timeout;      // 5..180
extern ConVar sv_reservation_grace;        // 3..30
extern ConVar sv_plexogroup;
extern ConVar sv_plexogroup_exclusive;
extern ConVar sv_debugtempentities;
extern ConVar sv_hosting_lobby;
extern ConVar sv_lan; // LAN mode: only local and private addresses may use the server
extern ConVar blackbox;

// Black box and bug reporter ("debug_map_crc" the map loading).
extern ConVar bugreporter_includebsp;
extern ConVar bugreporter_uploadasync;
extern ConVar bugreporter_snapshot_delay;
extern ConVar bugreporter_username;
extern ConVar bugreporter_console_bytes;
extern ConVar debug_map_crc;
