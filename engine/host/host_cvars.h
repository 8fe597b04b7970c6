// The host's console variables: frame timing and threading, skill and game
// mode, developer output, server identity and push-to-talk. Each is read by
// the host frame and start-up and by the readers named beside it.
#pragma once

#include "basis1/convar.h"

// Host frame, threading and diagnostics.
extern ConVar host_showcachemiss;
extern ConVar mem_dumpstats;
extern ConVar host_ShowIPCCallCount;
extern ConVar mprof_server_spike_threshold;
extern ConVar mprof_server_thread;
extern ConVar host_thread_mode;
extern ConVar host_threaded_sound; // also the audio core
extern ConVar threadpool_affinity;
extern ConVar threadpool_reserve;
extern ConVar host_profile;
extern ConVar skill;          // also save/restore, the game server and the client state
extern ConVar host_timescale; // also the game server, the audio core and the tools
extern ConVar host_limitlocal;
extern ConVar host_framerate; // also the client state and the demo tools
extern ConVar host_speeds;
extern ConVar developer;
extern ConVar deathmatch; // also the game server and save/restore
extern ConVar coop;       // likewise
extern ConVar r_ForceRestore;
extern ConVar host_runframe_input_parcelremainder;
extern ConVar mem_periodicdumps;
extern ConVar host_sleep;
extern ConVar host_print_frame_times;
extern ConVar fs_enable_stats;

// Server identity (hostname also the game server, host_map also voice chat).
extern ConVar hostname;
extern ConVar host_map;
// Registered for the console only; nothing in the engine reads them.
extern ConVar voice_recordtofile;
extern ConVar voice_inputfromfile;

// Push-to-talk: 0 while talking, otherwise the time of release; set by the
// voice-record commands (host_commands.cpp), read by the host.
extern ConVar voice_ptt;

// Change callbacks whose work belongs to systems not built yet; defined in
// seams/host_cvars_seam.cpp until they land.
// "threadpool_affinity": hands the switch to the thread pool's affinity
// control (with the thread commands).
void ThreadPoolAffinityChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "threadpool_reserve": redoes the thread-pool reservation (with the thread
// commands).
void ThreadPoolReserveChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
// "hostname": fires "hostname_changed" while a server runs (with the game
// server's event manager).
void HostnameChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
