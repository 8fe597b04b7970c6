// The host's console variables (see host_cvars.h).
#include "host_cvars.h"

ConVar host_showcachemiss("host_showcachemiss", "0", 0,
                          "Print a debug message when the client or server cache is missed.");
ConVar
    mem_dumpstats("mem_dumpstats", "0", 0,
                  "Dump current and max heap usage info to console at end of frame ( set to 2 for continuous "
                  "output )\n");
ConVar
    host_ShowIPCCallCount("host_ShowIPCCallCount", "0", 0,
                          "Print # of IPC calls this number of times per second. If set to -1, the # of IPC "
                          "calls is shown every frame.");
ConVar mprof_server_spike_threshold("mprof_server_spike_threshold", "999.0");
ConVar mprof_server_thread("mprof_server_thread", "0");
ConVar host_thread_mode("host_thread_mode", "0", FCVAR_NOCONSOLE,
                        "Run the host in threaded mode, (0 == off, 1 == if multicore, 2 == force)");
ConVar host_threaded_sound("host_threaded_sound", "0", 0, "Run the sound on a thread (independent of mix)");
ConVar threadpool_affinity("threadpool_affinity", "1", 0, "Enable setting affinity",
                           ThreadPoolAffinityChanged);
ConVar threadpool_reserve("threadpool_reserve", "0", 0,
                          "Consume the specified number of threads in the thread pool",
                          ThreadPoolReserveChanged);
ConVar host_profile("host_profile", "0");
ConVar skill("skill", "1", FCVAR_ARCHIVE, "Game skill level (1-3).", true, 1.0f, true, 3.0f);
ConVar host_timescale("host_timescale", "1.0", FCVAR_REPLICATED | FCVAR_CHEAT,
                      "Prescale the clock by this amount.");
ConVar host_limitlocal("host_limitlocal", "0", 0,
                       "Apply cl_cmdrate and cl_updaterate to loopback connection");
ConVar host_framerate("host_framerate", "0", 0, "Set to lock per-frame time elapse.");
ConVar host_speeds("host_speeds", "0", 0, "Show general system running times.");
ConVar developer("developer", "0", 0, "Set developer message level");
ConVar deathmatch("deathmatch", "0", FCVAR_NOTIFY, "Running a deathmatch server.");
ConVar coop("coop", "0", FCVAR_NOTIFY, "Cooperative play.");
ConVar r_ForceRestore("r_ForceRestore", "0");
ConVar host_runframe_input_parcelremainder("host_runframe_input_parcelremainder", "1");
ConVar mem_periodicdumps("mem_periodicdumps", "0", 0, "Write periodic memstats dumps every n seconds.");
ConVar host_sleep("host_sleep", "0", FCVAR_CHEAT,
                  "Force the host to sleep a certain number of milliseconds each frame.");
ConVar host_print_frame_times("host_print_frame_times", "0");
ConVar fs_enable_stats("fs_enable_stats", "0");

ConVar hostname("hostname", "", FCVAR_BIT19, "Hostname for server.", HostnameChanged);
ConVar host_map("host_map", "", FCVAR_BIT19, "Current map name.");
ConVar voice_recordtofile("voice_recordtofile", "0", FCVAR_BIT19,
                          "Record mic data and decompressed voice data into 'voice_micdata.wav' and "
                          "'voice_decompressed.wav'");
ConVar voice_inputfromfile("voice_inputfromfile", "0", FCVAR_BIT19,
                           "Get voice input from 'voice_input.wav' rather than from the microphone.");
