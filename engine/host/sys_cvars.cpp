// The system layer's console variables and commands (see sys_cvars.h).
#include "sys_cvars.h"

#include "basis1/ccommand.h"
#include "console/cmd.h"
#include "console/cmd_notbuilt.h"
#include "server/server.h"
#include "server/sv_cvarcallbacks.h"
#include "sys.h"

#include <cstdlib>

namespace {

void WarningCallStacksEnableChanged(IConVar *pVar, const char *, float) {
  _Warning_AlwaysSpewCallStack_Enable(ConVarRef(pVar).GetInt() != 0);
}
void WarningCallStacksLengthChanged(IConVar *pVar, const char *, float) {
  _Warning_AlwaysSpewCallStack_Length(ConVarRef(pVar).GetInt());
}
void ErrorCallStacksEnableChanged(IConVar *pVar, const char *, float) {
  _Error_AlwaysSpewCallStack_Enable(ConVarRef(pVar).GetInt() != 0);
}
void ErrorCallStacksLengthChanged(IConVar *pVar, const char *, float) {
  _Error_AlwaysSpewCallStack_Length(ConVarRef(pVar).GetInt());
}

// The blank frames themselves come with the video mode.
void RenderBlanks_f(const CCommand &args) { RenderBlanks_FrameCount(args); }

ConCommand star_memory("star_memory", Sys_PrintMemoryStatus, "Dump memory stats");
ConCommand editor_toggle("editor_toggle", Cmd_NotBuilt_f,
                         "Disables the simulation and returns focus to the editor", FCVAR_CHEAT);
ConCommand reload_jobhub("reload_jobhub", Cmd_NotBuilt_f, "reload jobhub module");
ConCommand render_blanks("render_blanks", RenderBlanks_f, "render N blank frames");

} // namespace

ConVar sv_master_legacy_mode("sv_master_legacy_mode", "1", 0,
                             "Use (outside-of-Plexo) code to communicate with master servers.");
ConVar sv_search_key(
    "sv_search_key", "", FCVAR_BIT19,
    "When searching for a dedicated server from lobby, restrict search to only dedicated servers "
    "having the same sv_search_key.",
    SV_HeartbeatOnChange);
ConVar xlsp_force_dc_name("xlsp_force_dc_name", "", 0, "Restrict to xlsp datacenter by name.");
ConVar mm_heartbeat_timeout("mm_heartbeat_timeout", "10");
ConVar mm_heartbeat_seconds("mm_heartbeat_seconds", "300");
ConVar mm_heartbeat_seconds_xlsp("mm_heartbeat_seconds_xlsp", "60");
ConVar mm_heartbeat_timeout_legacy("mm_heartbeat_timeout_legacy", "15");

ConVar mem_min_heapsize("mem_min_heapsize", "48", 0,
                        "Minimum amount of memory to dedicate to engine hunk and assetcache (in mb)");
ConVar mem_max_heapsize("mem_max_heapsize", "256", 0,
                        "Maximum amount of memory to dedicate to engine hunk and assetcache (in mb)");
ConVar mem_max_heapsize_dedicated("mem_max_heapsize_dedicated", "64", 0,
                                  "Maximum amount of memory to dedicate to engine hunk and assetcache, for "
                                  "dedicated server (in mb)");
ConVar sys_minidumpspewlines("sys_minidumpspewlines", "500", FCVAR_BIT19,
                             "Lines of crash dump console spew to keep.");
ConVar warningcallstacks_enable("warningcallstacks_enable", "0", FCVAR_NOCONSOLE,
                                "All Warning()/DevWarning()/... calls will attach a callstack",
                                WarningCallStacksEnableChanged);
ConVar warningcallstacks_length("warningcallstacks_length", "5", FCVAR_NOCONSOLE,
                                "Length of automatic warning callstacks", WarningCallStacksLengthChanged);
ConVar errorcallstacks_enable("errorcallstacks_enable", "0", FCVAR_NOCONSOLE,
                              "All Error() calls will attach a callstack", ErrorCallStacksEnableChanged);
ConVar errorcallstacks_length("errorcallstacks_length", "20", FCVAR_NOCONSOLE,
                              "Length of automatic error callstacks", ErrorCallStacksLengthChanged);

ConVar sys_minidumpexpandedspew("sys_minidumpexpandedspew", "0");
ConVar async_serialize("async_serialize", "0", 0, "Force async reads to serialize for profiling");
ConVar mx_do_not_throttle_events("mx_do_not_throttle_events", "0");

int RenderBlanks_FrameCount(const CCommand &args) {
  constexpr int kDefaultFrames = 10;
  constexpr int kMaxFrames = 1000;
  // Read wide so that a huge or negative count falls back to the default
  // instead of overflowing.
  const long long requested = args.ArgC() > 1 ? strtoll(args[1], nullptr, 10) : 0;
  if (requested <= 0 || requested > kMaxFrames) {
    Msg("Clamping to %d frames", kDefaultFrames);
    return kDefaultFrames;
  }
  return int(requested);
}
