// The system layer's console variables: master-server and matchmaking
// heartbeats, memory limits, crash-dump spew and the call stacks attached to
// warnings and errors, and the engine API's commands.
#pragma once

#include "basis1/convar.h"

class CCommand;

// Read by the game server's master-server code.
extern ConVar sv_master_legacy_mode;
extern ConVar sv_search_key;
extern ConVar xlsp_force_dc_name; // registered only
extern ConVar mm_heartbeat_timeout;
extern ConVar mm_heartbeat_seconds;
extern ConVar mm_heartbeat_seconds_xlsp; // registered only
extern ConVar mm_heartbeat_timeout_legacy;

// Read by the system layer.
extern ConVar mem_min_heapsize;
extern ConVar mem_max_heapsize;
extern ConVar mem_max_heapsize_dedicated;
extern ConVar sys_minidumpspewlines;
extern ConVar sys_minidumpexpandedspew; // registered only
extern ConVar async_serialize;
extern ConVar mx_do_not_throttle_events; // registered only

// Act only through their change callbacks, which set basis0's switches.
extern ConVar warningcallstacks_enable;
extern ConVar warningcallstacks_length;
extern ConVar errorcallstacks_enable;
extern ConVar errorcallstacks_length;

// The frame count "render_blanks" renders: its argument, or 10 (saying so)
// when the argument is missing, 0 or above 1000.
int RenderBlanks_FrameCount(const CCommand &args);
